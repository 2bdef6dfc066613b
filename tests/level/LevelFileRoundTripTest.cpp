// Level files written and read back, and the bytes the writer lays down.
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "LevelFileParts.h"
#include "LevelTestSupport.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace tsl {
namespace {

using test::DocHarness;
using test::LevelFileParts;
using namespace levelfile;

// A level that uses every field a file stores.
void fillSample(LevelDocument& doc, test::ScriptedPrompter& prompter)
{
    // Every group of fields a file stores is set to a distinctive value here; expectSameLevel
    // compares the same fields after a read.
    LevelProperties& p = doc.properties;
    p.tilesetName = "Jungle.qmt";
    p.b1Filename = "jungle1.lev";
    p.startPosition = "12,40";
    p.nextLevel = "jungle2.qmp";
    p.waterHeight = "300";
    p.musicFile = "boss.j2b";
    p.helpStrings[0] = "Press \xE9 to jump"; // Latin-1 bytes survive
    p.helpStrings[15] = std::string(512, 'h');  // a full field has no terminator
    p.hideInList = true;
    p.multiplayer = true;
    p.splitScreen = 1;
    p.ambientMin = 10;
    p.ambientStart = 33;
    // The members are currentLayer, scrollX and scrollY, in that order (see HeaderAndBlockLayout);
    // 0xABCDE needs more than 16 bits.
    doc.frame = {6, 1234, 0xABCDE};
    // 200 tiles matches the modulo 200 used for the sprite layer's tile indices below, so none of
    // them is an unknown tile.
    doc.tileset.tileCount = 200;
    doc.tileset.slots[7].tileType = 3;
    doc.tileset.slots[7].tileEvent = 0x12345;
    // Slot 1,023 is the last tile slot, and all 32 bits of its event are set.
    doc.tileset.slots[1023].tileEvent = 0xFFFFFFFF;

    // Each layer's values depend on its index, so a read that swapped two layers would fail the
    // comparison. With i = 7, autoSpeedX is -458,752.
    for (int i = 0; i < LayerCount; ++i) {
        Layer& layer = doc.layer(i);
        layer.spare1 = 10 + i;
        layer.spare2 = 200 + i;
        layer.autoSpeedX = -65536 * i;
        layer.autoSpeedY = 3 * i;
        layer.depth = -7 * i;
        // Only layer 2 limits its visible region.
        layer.limitVisibleRegion = i == 2;
    }
    Layer& textured = doc.layer(5);
    textured.textureMode = true;
    textured.textureType = 4;
    textured.textureParams = {1, 2, 250};
    // Layer 7 is the last layer, the one whose star flag the reader keeps (see
    // RoundTripKeepsEveryField).
    doc.layer(7).starBackground = true;

    Layer& sprite = doc.layer(SpriteLayerIndex);
    sprite.resize(37, 21); // not a multiple of 4
    for (std::uint32_t y = 0; y < 21; ++y)
        for (std::uint32_t x = 0; x < 37; ++x) {
            // Tile indices stay below 200; a cell is mirrored when (x + y) % 5 == 0; about a third
            // of the cells get the event 0x12000 + x.
            sprite.setTile(x, y, makeTileWord((x * 7 + y) % 200, (x + y) % 5 == 0));
            sprite.setEvent(x, y, (x * 31 + y * 17) % 3 == 0 ? 0x00012000u + x : 0u);
        }
    sprite.setTile(36, 20, makeTileWord(1, true, true)); // mirrored animated tile in the clipped last group
    // Animated index 1 refers to a stored animation, since animations 0 to 2 get frames below.
    doc.layer(0).setTile(0, 0, makeTileWord(1, false, true));
    // Layer 6 is 114 x 29 by default, so (75, 18) is inside it; 199 is the highest tile below
    // tileCount.
    doc.layer(6).setTile(75, 18, makeTileWord(199));

    for (int a = 0; a < 3; ++a) {
        AnimTile& anim = doc.animTile(a);
        // Animation a gets a * 20 + 1 frames (1, 21 and 41), and every odd frame is mirrored.
        for (int f = 0; f <= a * 20; ++f)
            anim.insertFrame(f, makeTileWord(10 + f, f % 2 == 1), prompter);
        anim.speed = static_cast<std::uint8_t>(5 + a);
        anim.wait = 100 * a;
        anim.randomAdder = 7;
        anim.pingPongWait = 65535;
        anim.pingPong = a == 1;
    }
    // Without a password, the scroll words and the layer byte carry no marker bits (see
    // HeaderAndBlockLayout).
    doc.restorePassword(NoPassword);
}

void expectSameLevel(const LevelDocument& a, const LevelDocument& b)
{
    // The comparison goes field by field, so a failure names the field that differs.
    const LevelProperties &p = a.properties, &q = b.properties;
    EXPECT_EQ(p.tilesetName, q.tilesetName);
    EXPECT_EQ(p.b1Filename, q.b1Filename);
    EXPECT_EQ(p.startPosition, q.startPosition);
    EXPECT_EQ(p.nextLevel, q.nextLevel);
    EXPECT_EQ(p.waterHeight, q.waterHeight);
    EXPECT_EQ(p.musicFile, q.musicFile);
    EXPECT_EQ(p.helpStrings, q.helpStrings);
    EXPECT_EQ(p.hideInList, q.hideInList);
    EXPECT_EQ(p.multiplayer, q.multiplayer);
    EXPECT_EQ(p.splitScreen, q.splitScreen);
    EXPECT_EQ(p.ambientMin, q.ambientMin);
    EXPECT_EQ(p.ambientStart, q.ambientStart);
    EXPECT_EQ(a.frame.currentLayer, b.frame.currentLayer);
    EXPECT_EQ(a.frame.scrollX, b.frame.scrollX);
    EXPECT_EQ(a.frame.scrollY, b.frame.scrollY);
    EXPECT_EQ(a.passwordHash(), b.passwordHash());
    for (int t = 0; t < TileSlotCount; ++t) {
        EXPECT_EQ(a.tileset.slots[t].tileType, b.tileset.slots[t].tileType) << t;
        EXPECT_EQ(a.tileset.slots[t].tileEvent, b.tileset.slots[t].tileEvent) << t;
    }
    for (int i = 0; i < LayerCount; ++i) {
        SCOPED_TRACE(i);
        const Layer &l = a.layer(i), &m = b.layer(i);
        EXPECT_EQ(l.width(), m.width());
        EXPECT_EQ(l.height(), m.height());
        EXPECT_EQ(l.tileWidth, m.tileWidth);
        EXPECT_EQ(l.tileHeight, m.tileHeight);
        EXPECT_EQ(l.limitVisibleRegion, m.limitVisibleRegion);
        EXPECT_EQ(l.textureMode, m.textureMode);
        EXPECT_EQ(l.textureType, m.textureType);
        EXPECT_EQ(l.textureParams, m.textureParams);
        EXPECT_EQ(l.starBackground, m.starBackground);
        EXPECT_EQ(l.depth, m.depth);
        EXPECT_EQ(l.speedX, m.speedX);
        EXPECT_EQ(l.speedY, m.speedY);
        EXPECT_EQ(l.autoSpeedX, m.autoSpeedX);
        EXPECT_EQ(l.autoSpeedY, m.autoSpeedY);
        EXPECT_EQ(l.spare1, m.spare1);
        EXPECT_EQ(l.spare2, m.spare2);
        EXPECT_TRUE(l.tiles() == m.tiles());
        EXPECT_TRUE(l.events() == m.events());
    }
    for (int s = 0; s < AnimTileCount; ++s) {
        const AnimTile &x = a.animTile(s), &y = b.animTile(s);
        // ASSERT returns from this function, so a slot whose use flag differs skips its frame
        // checks.
        ASSERT_EQ(x.inUse, y.inUse) << s;
        EXPECT_EQ(x.frameCount(), y.frameCount()) << s;
        // All MaxAnimFrames slots are compared, including those past frameCount, so unused slots
        // must match too.
        for (int f = 0; f < MaxAnimFrames; ++f)
            EXPECT_EQ(x.frame(f), y.frame(f)) << s << "/" << f;
        EXPECT_EQ(x.speed, y.speed);
        EXPECT_EQ(x.wait, y.wait);
        EXPECT_EQ(x.randomAdder, y.randomAdder);
        EXPECT_EQ(x.pingPongWait, y.pingPongWait);
        EXPECT_EQ(x.pingPong, y.pingPong);
    }
}

bool readInto(DocHarness& h, const std::vector<std::uint8_t>& bytes)
{
    // The document is emptied first, so nothing already in the harness can pass for data the
    // reader produced; "test.qmp" is only the name used in messages.
    h.doc->deleteContents();
    return LevelSerializer::read(*h.doc, bytes, "test.qmp");
}

TEST(LevelFileTest, RoundTripKeepsEveryField)
{
    DocHarness source;
    fillSample(*source.doc, source.prompter);
    source.doc->layer(SpriteLayerIndex).starBackground = true; // only a model set by hand has it here
    const auto bytes = LevelSerializer::write(*source.doc);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(source.prompter.shown.empty());
    // The writer reports its progress through the status bar and clears it at the end.
    EXPECT_EQ(source.status.texts.front(), "Gathering Level Info");
    EXPECT_EQ(source.status.texts.back(), "");

    DocHarness target;
    ASSERT_TRUE(readInto(target, *bytes)) << target.prompter.last();
    EXPECT_TRUE(target.prompter.shown.empty());
    // The reader shows the star field only on the outermost layer.
    EXPECT_FALSE(target.doc->layer(SpriteLayerIndex).starBackground);
    // The source is brought in line with the reader's rule, so the full comparison can pass.
    source.doc->layer(SpriteLayerIndex).starBackground = false;
    expectSameLevel(*source.doc, *target.doc);
    // readInto sets no path, so the title is the level name alone.
    EXPECT_EQ(target.doc->title(), "jungle1.lev");
    EXPECT_EQ(target.status.texts.back(), "");

    // Writing what was read gives the same bytes.
    EXPECT_EQ(*LevelSerializer::write(*target.doc), *LevelSerializer::write(*source.doc));
}

TEST(LevelFileTest, HeaderAndBlockLayout)
{
    DocHarness h;
    h.doc->properties.b1Filename = "abc";
    h.doc->frame = {2, 5, 6};
    const auto bytes = *LevelSerializer::write(*h.doc);
    // Layout: the note comes first, byte 179 is zero, "LEVL" fills bytes 180 to 183, and bytes 184
    // to 186 hold the password.
    EXPECT_TRUE(std::equal(Note.begin(), Note.end(), bytes.begin()));
    EXPECT_EQ(bytes[179], 0);
    EXPECT_EQ(std::string(bytes.begin() + 180, bytes.begin() + 184), "LEVL");
    // No password: 0x00 0xBA 0xBE and no marker bits in the block.
    EXPECT_EQ(bytes[184], 0x00);
    EXPECT_EQ(bytes[185], 0xBA);
    EXPECT_EQ(bytes[186], 0xBE);
    const LevelFileParts parts = LevelFileParts::split(bytes);
    EXPECT_EQ(parts.headerU16(header::Version), 0x0202);
    // The FileSize field counts the whole file, head included.
    EXPECT_EQ(parts.headerU32(header::FileSize), bytes.size());
    EXPECT_EQ(parts.streams[0].size(), InfoSize);
    EXPECT_EQ(parts.infoU32(info::ScrollX), 5u);
    EXPECT_EQ(parts.infoU32(info::ScrollY), 6u);
    EXPECT_EQ(parts.streams[0][info::CurrentLayer], 2);
    EXPECT_EQ(parts.infoU32(info::BlockSize), InfoSize);
    // With no stored animations the offset is 1,024; one animation makes it 1,023 in the tests
    // below.
    EXPECT_EQ(ByteView(parts.streams[0]).readU16(info::AnimOffset), 1024);
    // The default level: the sprite layer's events, and only empty groups.
    EXPECT_EQ(parts.streams[1].size(), 256u * 64 * 4);
    EXPECT_EQ(parts.streams[2].size(), 8u); // entry 0 alone
    // By default only the sprite layer has content: 256/4 = 64 groups per row, times 64 rows, 2
    // bytes per group index.
    EXPECT_EQ(parts.streams[3].size(), 64u * 64 * 2);

    h.doc->setPassword(passwordHashOf("pw"));
    const auto locked = LevelFileParts::split(*LevelSerializer::write(*h.doc));
    const PasswordHash hash = passwordHashOf("pw");
    // The 24-bit hash is stored high byte first in bytes 184 to 186.
    EXPECT_EQ(locked.head[184], hash >> 16);
    EXPECT_EQ(locked.head[185], (hash >> 8) & 0xFF);
    EXPECT_EQ(locked.head[186], hash & 0xFF);
    // A locked file puts 0xBA and 0xBE in the top bytes of the scroll words and 0xF0 in the layer
    // byte: layer 2 becomes 0xF2.
    EXPECT_EQ(locked.infoU32(info::ScrollX), 0xBA000005u);
    EXPECT_EQ(locked.infoU32(info::ScrollY), 0xBE000006u);
    EXPECT_EQ(locked.streams[0][info::CurrentLayer], 0xF2);
}

TEST(LevelFileTest, RepeatingLayerStoredWidth)
{
    struct Row { std::uint32_t width; std::uint32_t stored; bool message; };
    // The stored width is the smallest multiple of the width that is also a multiple of 4: 10
    // gives 20, 7 gives 28, 255 gives 1,020. For 333 that would be 1,332, which is over the limit,
    // so 333 is stored as it is, with a message.
    const Row rows[] = {{10, 20, false}, {12, 12, false}, {7, 28, false}, {333, 333, true}, {255, 1020, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        DocHarness h;
        Layer& layer = h.doc->layer(0);
        layer.resize(row.width, 3);
        // tileWidth turns on repetition along X.
        layer.tileWidth = true;
        // The last cell is filled so the layer has content and its groups are written.
        layer.setTile(row.width - 1, 2, makeTileWord(5));
        const auto bytes = *LevelSerializer::write(*h.doc);
        const LevelFileParts parts = LevelFileParts::split(bytes);
        EXPECT_EQ(parts.infoU32(info::StoredWidth), row.stored);
        EXPECT_EQ(parts.infoU32(info::Width), row.width);
        // Layer 0's groups come first in the map: three rows of stored/4 groups.
        EXPECT_EQ(parts.streams[3].size(), 2u * (3 * ((row.stored + 3) / 4) + 64 * 64));
        if (row.message) {
            ASSERT_EQ(h.prompter.shown.size(), 1u);
            // The message counts layers from 1, so index 0 is "Layer 1".
            EXPECT_EQ(h.prompter.last(), "Layer 1 cannot be X-Tiled because it is too large.\n\nIf you align the "
                                         "width of the layer on 4 tiles, it will be able to X-Tile");
        } else {
            EXPECT_TRUE(h.prompter.shown.empty());
        }
        // The repeated columns read back into the layer's own width.
        DocHarness back;
        ASSERT_TRUE(readInto(back, bytes));
        // The comparison is against the unrepeated layer, so the reader drops the repeated
        // columns.
        EXPECT_TRUE(back.doc->layer(0).tiles() == layer.tiles());
    }
}

TEST(LevelFileTest, AnimatedTileOverEventIsNeverShared)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    const TileWord anim = makeTileWord(0, false, true);
    // Cells 0, 4, 8 and 12 of row 0 are the first cells of the sprite layer's groups 0 to 3; group
    // 4 stays empty.
    for (std::uint32_t x : {0u, 4u, 8u, 12u})
        sprite.setTile(x, 0, anim);
    sprite.setEvent(4, 0, 5);           // positive event under an animated tile: own entry
    sprite.setEvent(8, 0, 0x80000001u); // negative as a signed value: shareable
    Layer& other = h.doc->layer(4);
    // Layer 4's group has the same quad as the sprite layer's group 0 and shares its entry, so the
    // count stays at three.
    other.setTile(0, 0, anim);          // events only count in the sprite layer
    // Animation 0 gets a frame, so index 0 refers to a stored animation.
    h.doc->animTile(0).insertFrame(0, 1, h.prompter);

    const LevelFileParts parts = LevelFileParts::split(*LevelSerializer::write(*h.doc));
    // Entries: empty, the animated quad, and the unshared copy over the event.
    EXPECT_EQ(parts.streams[2].size(), 3u * 8);
    const ByteView map(parts.streams[3]);
    // Groups 0, 2 and 3 share entry 1, group 1 over event 5 gets entry 2, and group 4 is the empty
    // entry 0.
    EXPECT_EQ(map.readU16(0), 1);
    EXPECT_EQ(map.readU16(2), 2);
    EXPECT_EQ(map.readU16(4), 1);
    EXPECT_EQ(map.readU16(6), 1);
    EXPECT_EQ(map.readU16(8), 0);
    // File form: animated index 0 + animOffset 1,023.
    EXPECT_EQ(ByteView(parts.streams[2]).readU16(8), 1023);

    // A later shareable copy of an unshared entry reuses that entry.
    DocHarness g;
    Layer& s2 = g.doc->layer(SpriteLayerIndex);
    s2.setTile(0, 0, anim);
    s2.setEvent(0, 0, 5);
    s2.setTile(4, 0, anim);
    g.doc->animTile(0).insertFrame(0, 1, g.prompter);
    // Cell (0, 0) carries event 5, so its group gets an unshared entry 1; the group at cell (4, 0)
    // has no event and reuses entry 1, leaving two entries in all.
    const LevelFileParts p2 = LevelFileParts::split(*LevelSerializer::write(*g.doc));
    EXPECT_EQ(p2.streams[2].size(), 2u * 8);
    EXPECT_EQ(ByteView(p2.streams[3]).readU16(2), 1);
}

TEST(LevelFileTest, MirroredUseMarksDirectAndAnimatedTiles)
{
    DocHarness h;
    h.doc->layer(1).setTile(0, 0, makeTileWord(12, true));
    h.doc->layer(2).setTile(0, 0, makeTileWord(0, true, true));
    h.doc->layer(3).setTile(0, 0, makeTileWord(13)); // not mirrored
    AnimTile& anim = h.doc->animTile(0);
    anim.insertFrame(0, makeTileWord(20), h.prompter);
    anim.insertFrame(1, makeTileWord(21, true), h.prompter);
    const LevelFileParts parts = LevelFileParts::split(*LevelSerializer::write(*h.doc));
    // 12 is used mirrored directly; 20 is marked only through the mirrored use of animation 0; 21
    // is also one of its frames.
    for (int t : {12, 20, 21})
        EXPECT_EQ(parts.streams[0][info::MirroredUse + t], 1) << t;
    // 13 is used unmirrored, and 0 and 22 are not used at all.
    for (int t : {0, 13, 22})
        EXPECT_EQ(parts.streams[0][info::MirroredUse + t], 0) << t;
}

TEST(LevelFileTest, TooManyTilesAndAnimTilesStillSaves)
{
    DocHarness h;
    // 1,000 tiles plus 24 animations reach exactly the limit of 1,024; the warning comes at the
    // limit, with an excess of 0.
    h.doc->tileset.tileCount = 1000;
    for (int a = 0; a < 24; ++a)
        h.doc->animTile(a).insertFrame(0, makeTileWord(static_cast<std::uint32_t>(a + 1)), h.prompter);
    h.doc->layer(4).setTile(3, 3, makeTileWord(23, true, true));
    h.doc->layer(4).setTile(4, 3, makeTileWord(999, true));
    const auto bytes = LevelSerializer::write(*h.doc);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(h.prompter.shown.size(), 1u);
    EXPECT_EQ(h.prompter.last(),
              "There are too many Tiles and AnimTiles in this level.\nReduce the amount of Tiles or AnimTiles and "
              "retry.\nThe level will be saved but will not be playable in Bounder2\n\nAmount of Tiles\t\t: 1000\n"
              "Amount of AnimTiles\t: 24\n\t\t\t: -------+\nTiles + AnimTiles\t\t: 1024\nTile limit\t\t\t: 1024\n"
              "\t\t\t: -------+\nAmount in excess\t\t: 0\n");
    // In this case the writer stores the animation offset as 0x8000.
    EXPECT_EQ(ByteView(LevelFileParts::split(*bytes).streams[0]).readU16(info::AnimOffset), 0x8000);
    DocHarness back;
    ASSERT_TRUE(readInto(back, *bytes));
    EXPECT_EQ(back.doc->animTileCount(), 24);
    // The last animation (index 23) and the last tile (999) both read back with their flag bits.
    EXPECT_EQ(back.doc->layer(4).tile(3, 3), makeTileWord(23, true, true));
    EXPECT_EQ(back.doc->layer(4).tile(4, 3), makeTileWord(999, true));
}

// A reference to an animation that is not stored (the user kept unknown
// references) cannot be written in file form; it is saved as an empty cell
// rather than as a word that would make the whole file unreadable.
TEST(LevelFileTest, ReferenceToAnAnimationNotStoredIsSavedEmpty)
{
    DocHarness h;
    h.doc->animTile(0).insertFrame(0, 1, h.prompter); // one stored animation: animOffset 1,023
    h.doc->layer(2).setTile(0, 0, makeTileWord(0, true, true));
    h.doc->layer(2).setTile(1, 0, makeTileWord(6, true, true)); // would be slot 1,029
    // Only animation 0 is stored, so animated index 1 has nothing to refer to either.
    h.doc->layer(2).setTile(2, 0, makeTileWord(1, false, true));
    const auto bytes = LevelSerializer::write(*h.doc);
    ASSERT_TRUE(bytes);
    DocHarness back;
    ASSERT_TRUE(readInto(back, *bytes)) << back.prompter.last();
    EXPECT_EQ(back.doc->layer(2).tile(0, 0), makeTileWord(0, true, true));
    // Both unstored references come back as 0, and the file still reads.
    EXPECT_EQ(back.doc->layer(2).tile(1, 0), 0);
    EXPECT_EQ(back.doc->layer(2).tile(2, 0), 0);
}

TEST(LevelFileTest, TooManyDistinctQuadsRefusesTheSave)
{
    DocHarness h;
    // 8 layers x 1023 x 1023 cells of distinct groups would be far more than
    // 65,536; a few big layers of varied tiles are enough.
    std::mt19937 random(7);
    // 400/4 = 100 groups per row times 400 rows gives 40,000 groups per layer, 120,000 in all;
    // random tiles make nearly all of them distinct, well over 65,536.
    for (int i = 0; i < 3; ++i) {
        Layer& layer = h.doc->layer(i);
        layer.resize(400, 400);
        for (TileWord& w : layer.tiles())
            w = static_cast<TileWord>(random() % 1000 + 1);
    }
    // The writer returns no bytes, shows the refusal text and clears the status bar.
    EXPECT_FALSE(LevelSerializer::write(*h.doc));
    EXPECT_EQ(h.prompter.last(), LevelSerializer::TooManyQuadsText);
    EXPECT_EQ(h.status.texts.back(), "");

    // Saving such a level leaves the file that was there.
    test::TempDir dir;
    const std::string path = dir.file("big.qmp");
    // A file is placed at the target path so the test can check that a failed save leaves it as it
    // was.
    writeFileSafely(path, std::vector<std::uint8_t>{'o', 'l', 'd'});
    h.doc->tileset.tileCount = 1001; // no unknown-tile question
    // The failed save keeps the old bytes and sets no path.
    EXPECT_FALSE(h.doc->saveLevel(path));
    EXPECT_EQ(readFileBytes(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(h.doc->pathName().empty());
}

TEST(LevelFileTest, ReaderScrollsTheLayerView)
{
    struct ScrollListener : NullDocumentListener {
        // The listener only records the scroll positions it receives.
        void scrollLayerViewTo(std::uint32_t x, std::uint32_t y) override { scrolls.push_back({x, y}); }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> scrolls;
    } listener;
    DocHarness source;
    // A scrollX of 0xFFFFFF checks that all 24 bits reach the listener.
    source.doc->frame = {1, 0xFFFFFF, 77};
    const auto bytes = *LevelSerializer::write(*source.doc);
    DocHarness h;
    h.doc->setListener(&listener);
    ASSERT_TRUE(readInto(h, bytes));
    EXPECT_EQ(listener.scrolls, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0xFFFFFF, 77}}));
    h.doc->setListener(nullptr);
}

} // namespace
} // namespace tsl
