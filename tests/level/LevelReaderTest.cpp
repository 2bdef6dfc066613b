// What the level reader makes of passwords, old versions and bad files.
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "LevelFileParts.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tsl {
namespace {

using test::DocHarness;
using test::LevelFileParts;
using namespace levelfile;

const char* const Corrupted = "The file \"test.qmp\" is corrupted, it cannot be loaded";
const char* const NotALevel = "The file \"test.qmp\" is not a level file, it cannot be loaded";

bool readInto(DocHarness& h, const std::vector<std::uint8_t>& bytes)
{
    h.doc->deleteContents();
    return LevelSerializer::read(*h.doc, bytes, "test.qmp");
}

// A small level with something in every stream.
std::vector<std::uint8_t> sampleLevel(PasswordHash password = NoPassword)
{
    DocHarness h;
    LevelDocument& doc = *h.doc;
    doc.layer(SpriteLayerIndex).setTile(5, 5, makeTileWord(9, true));
    doc.layer(SpriteLayerIndex).setEvent(5, 5, 0x3041);
    doc.layer(1).setTile(1, 1, makeTileWord(0, false, true));
    doc.animTile(0).insertFrame(0, makeTileWord(4), h.prompter);
    doc.properties.tilesetName = "Castle.qmt";
    doc.properties.b1Filename = "castle.lev";
    doc.frame = {5, 640, 320};
    doc.setPassword(password);
    return *LevelSerializer::write(doc);
}

// The document after an early end is the emptied level: nothing of the file.
void expectEmptiedLevel(const LevelDocument& doc)
{
    EXPECT_EQ(doc.passwordHash(), NoPassword);
    EXPECT_EQ(doc.layer(SpriteLayerIndex).width(), 256u);
    EXPECT_EQ(doc.layer(SpriteLayerIndex).tile(5, 5), 0);
    EXPECT_EQ(doc.layer(SpriteLayerIndex).event(5, 5), 0u);
    EXPECT_EQ(doc.animTileCount(), 0);
    EXPECT_TRUE(doc.properties.tilesetName.empty());
    EXPECT_EQ(doc.frame.currentLayer, 3u);
}

TEST(LevelReaderTest, PasswordAskedUntilRightOrCancelled)
{
    const PasswordHash hash = passwordHashOf("opensesame");
    const auto bytes = sampleLevel(hash);

    DocHarness h;
    h.prompter.passwords = {std::string("wrong"), std::string("Opensesame"), std::string("opensesame")};
    ASSERT_TRUE(readInto(h, bytes));
    EXPECT_EQ(h.prompter.passwordRequests, 3);
    const std::string incorrect = "The password you entered is incorrect. You must provide the correct password to "
                                  "load this level.\n\nPlease type the exact password and retry.";
    EXPECT_EQ(h.prompter.texts(), (std::vector<std::string>{incorrect, incorrect}));
    EXPECT_EQ(h.prompter.shown[0].icon, PromptIcon::Stop);
    EXPECT_EQ(h.doc->passwordHash(), hash);
    // The markers are stripped from the stored position and layer.
    EXPECT_EQ(h.doc->frame.scrollX, 640u);
    EXPECT_EQ(h.doc->frame.scrollY, 320u);
    EXPECT_EQ(h.doc->frame.currentLayer, 5u);
    EXPECT_EQ(h.doc->layer(SpriteLayerIndex).event(5, 5), 0x3041u);

    DocHarness cancelled;
    cancelled.prompter.passwords = {std::string("nope"), std::nullopt};
    EXPECT_FALSE(readInto(cancelled, bytes));
    EXPECT_EQ(cancelled.prompter.shown.size(), 1u); // the wrong entry only; cancel is silent
    expectEmptiedLevel(*cancelled.doc);
    EXPECT_EQ(cancelled.status.texts.back(), "");
}

TEST(LevelReaderTest, MarkersWithoutPasswordAreADamagedEnvelope)
{
    auto bytes = sampleLevel(passwordHashOf("x"));
    bytes[184] = 0x00; // the header before the CRC'd tail
    bytes[185] = 0xBA;
    bytes[186] = 0xBE;
    DocHarness h;
    EXPECT_FALSE(readInto(h, bytes));
    EXPECT_EQ(h.prompter.passwordRequests, 0);
    EXPECT_EQ(h.prompter.last(), "The security envelope of this level has been damaged.\n\nThis level cannot be loaded");
    expectEmptiedLevel(*h.doc);
}

TEST(LevelReaderTest, Version201ReadsBlockFromOffset8)
{
    LevelFileParts parts = LevelFileParts::split(sampleLevel());
    parts.setHeaderU16(header::Version, 0x0201);
    parts.streams[0].erase(parts.streams[0].begin(), parts.streams[0].begin() + 8); // no scroll fields
    DocHarness h;
    ASSERT_TRUE(readInto(h, parts.join())) << h.prompter.last();
    EXPECT_EQ(h.doc->frame.scrollX, 0u);
    EXPECT_EQ(h.doc->frame.scrollY, 0u);
    EXPECT_EQ(h.doc->frame.currentLayer, 5u);
    EXPECT_EQ(h.doc->properties.tilesetName, "Castle.qmt");
    EXPECT_EQ(h.doc->layer(SpriteLayerIndex).tile(5, 5), makeTileWord(9, true));
    // Saving it again writes version 2.02.
    EXPECT_EQ(LevelFileParts::split(*LevelSerializer::write(*h.doc)).headerU16(header::Version), 0x0202);
}

TEST(LevelReaderTest, ChangedTailByteIsCorrupted)
{
    const auto good = sampleLevel();
    for (std::size_t at : {std::size_t(262), good.size() / 2, good.size() - 1}) {
        auto bytes = good;
        bytes[at] ^= 0x01;
        DocHarness h;
        EXPECT_FALSE(readInto(h, bytes)) << at;
        EXPECT_EQ(h.prompter.last(), Corrupted) << at;
        expectEmptiedLevel(*h.doc);
    }
}

// Each bad file gets exactly one message and leaves the emptied level.
TEST(LevelReaderTest, BadFilesAreRefusedWithTheirMessage)
{
    const auto good = sampleLevel();
    using Edit = std::function<std::vector<std::uint8_t>()>;
    auto edited = [&](std::function<void(LevelFileParts&)> change, std::array<long, 4> declared = {-1, -1, -1, -1}) {
        return Edit([=] {
            LevelFileParts parts = LevelFileParts::split(good);
            change(parts);
            return parts.join(declared);
        });
    };
    struct Case { const char* what; Edit make; std::string message; };
    const std::vector<Case> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>(); }, NotALevel},
        {"shorter than note and magic", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 187); },
         NotALevel},
        {"truncated header", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 200); }, Corrupted},
        {"truncated streams", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 10); }, Corrupted},
        {"trailing bytes", [&] { auto b = good; b.push_back(0); return b; }, Corrupted},
        {"wrong magic", [&] { auto b = good; b[181] = 'X'; return b; }, NotALevel},
        {"wrong note", [&] { auto b = good; b[3] = 'x'; return b; }, NotALevel},
        {"version 3.00", edited([](auto& p) { p.setHeaderU16(header::Version, 0x0300); }),
         "Unsupported level file version 3.00, this level cannot be loaded"},
        {"version 2.0A", edited([](auto& p) { p.setHeaderU16(header::Version, 0x020A); }),
         "Unsupported level file version 2.0A, this level cannot be loaded"},
        {"block inflates short", edited([](auto&) {}, {34030, -1, -1, -1}), Corrupted},
        {"event map size is not the sprite layer's",
         edited([](auto& p) { p.streams[1].resize(p.streams[1].size() - 4); }), Corrupted},
        {"event map inflates to another size", edited([](auto&) {}, {-1, 256 * 64 * 4 + 4, -1, -1}), Corrupted},
        {"layer wider than 1023", edited([](auto& p) { p.setInfoU32(info::Width + 4 * 2, 1024); }), Corrupted},
        {"layer height 0", edited([](auto& p) { p.setInfoU32(info::Height + 4 * 6, 0); }), Corrupted},
        {"stored width over 1023", edited([](auto& p) { p.setInfoU32(info::StoredWidth + 4 * 1, 1024); }), Corrupted},
        {"sprite layer resized without its events",
         edited([](auto& p) { p.setInfoU32(info::Width + 4 * SpriteLayerIndex, 100); }), Corrupted},
        {"map index past the dictionary", edited([](auto& p) { FieldWriter(p.streams[3]).u16(0, 200); }), Corrupted},
        {"map shorter than the layers need", edited([](auto& p) { p.streams[3].resize(p.streams[3].size() - 2); }),
         Corrupted},
        {"dictionary not whole quads", edited([](auto& p) { p.streams[2].resize(p.streams[2].size() - 2); }),
         Corrupted},
        {"129 animated tiles", edited([](auto& p) { p.setInfoU16(info::AnimCount, 129); }), Corrupted},
        {"65 frames", edited([](auto& p) { p.setInfoU8(info::AnimTiles + anim::FrameCount, 65); }), Corrupted},
        {"current layer 9", edited([](auto& p) { p.setInfoU8(info::CurrentLayer, 9); }), Corrupted},
        {"animOffset below 896", edited([](auto& p) { p.setInfoU16(info::AnimOffset, 100); }), Corrupted},
        {"file size field", edited([](auto& p) {}), Corrupted}, // patched below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = c.make();
        if (std::string(c.what) == "file size field")
            FieldWriter(bytes).u32(HeaderOffset + header::FileSize, static_cast<std::uint32_t>(bytes.size() + 1));
        DocHarness h;
        EXPECT_FALSE(readInto(h, bytes));
        ASSERT_EQ(h.prompter.shown.size(), 1u) << (h.prompter.shown.empty() ? "" : h.prompter.last());
        EXPECT_EQ(h.prompter.last(), c.message);
        expectEmptiedLevel(*h.doc);
        EXPECT_EQ(h.status.texts.back(), "");
    }
}

// Files that store fewer groups than the layers hold: the rest reads as empty.
TEST(LevelReaderTest, CellsNotStoredReadAsEmpty)
{
    LevelFileParts parts = LevelFileParts::split(sampleLevel());
    // The sprite layer without stored groups still has its events.
    parts.setInfoU8(info::HasContent + SpriteLayerIndex, 0);
    // Layer 2 (index 1), the only other layer with content, stores only its
    // first 8 columns: two groups per row.
    parts.setInfoU32(info::StoredWidth + 4 * 1, 8);
    parts.streams[3].assign(2 * 144 * 2, 0);
    FieldWriter(parts.streams[3]).u16(2 * 2, 1); // row 1, group 0: entry 1, the animated tile at (1, 1)
    DocHarness h;
    ASSERT_TRUE(readInto(h, parts.join())) << h.prompter.last();
    const Layer& sprite = h.doc->layer(SpriteLayerIndex);
    EXPECT_EQ(sprite.tile(5, 5), 0);
    EXPECT_EQ(sprite.event(5, 5), 0x3041u);
    const Layer& layer2 = h.doc->layer(1);
    EXPECT_EQ(layer2.width(), 576u);
    EXPECT_EQ(layer2.tile(1, 1), makeTileWord(0, false, true));
    std::size_t nonEmpty = 0;
    for (TileWord w : layer2.tiles())
        nonEmpty += w != 0;
    EXPECT_EQ(nonEmpty, 1u);
}

// Group words without a memory form (bits 11, 12 or 14 set, as another
// writer stores a mirrored animation it has no record for) cost only their
// cells: the level opens, those cells are empty and one note counts them.
TEST(LevelReaderTest, GroupWordsWithoutAMemoryFormReadAsEmptyCells)
{
    LevelFileParts parts = LevelFileParts::split(sampleLevel());
    // Entry 1 is layer 2's group at row 1, columns 0..3: 0, the animated tile, 0, 0.
    FieldWriter dictionary(parts.streams[2]);
    dictionary.u16(8 + 0, 0x0805);
    dictionary.u16(8 + 4, 0x1001);
    dictionary.u16(8 + 6, 0x4002);
    // Layer 2 is 575 wide here, so of its last group (columns 572..575) only
    // three words land in the layer.
    parts.setInfoU32(info::Width + 4 * 1, 575);
    FieldWriter map(parts.streams[3]);
    constexpr std::size_t groupsPerRow = 576 / 4;
    map.u16(2 * (2 * groupsPerRow), 1);                      // row 2, columns 0..3
    map.u16(2 * (3 * groupsPerRow + groupsPerRow - 1), 1);   // row 3, columns 572..575
    DocHarness h;
    ASSERT_TRUE(readInto(h, parts.join())) << h.prompter.last();
    EXPECT_TRUE(h.prompter.shown.empty()) << h.prompter.last();
    EXPECT_EQ(h.prompter.notes, std::vector<std::string>{"The file \"test.qmp\" holds 8 cells whose tile words this "
                                                         "editor cannot use; they were read as empty cells."});
    const Layer& layer2 = h.doc->layer(1);
    const TileWord animated = makeTileWord(0, false, true);
    for (std::uint32_t y : {1u, 2u}) {
        EXPECT_EQ(layer2.tile(0, y), 0);
        EXPECT_EQ(layer2.tile(1, y), animated);
        EXPECT_EQ(layer2.tile(2, y), 0);
        EXPECT_EQ(layer2.tile(3, y), 0);
    }
    EXPECT_EQ(layer2.tile(573, 3), animated);
    EXPECT_EQ(h.doc->layer(SpriteLayerIndex).tile(5, 5), makeTileWord(9, true)); // other entries untouched

    DocHarness clean;
    ASSERT_TRUE(readInto(clean, sampleLevel()));
    EXPECT_TRUE(clean.prompter.notes.empty());
}

TEST(LevelReaderTest, StatusTextsInOrder)
{
    DocHarness h;
    ASSERT_TRUE(readInto(h, sampleLevel()));
    EXPECT_EQ(h.status.texts, (std::vector<std::string>{"Verifying Security Envelope", "Reading Level Header",
                                                         "Checking File Integrity", "Reading General Level Information",
                                                         ""}));
    // Opening the file through the document then loads the tileset and
    // builds the tile cache, with their own progress texts.
}

} // namespace
} // namespace tsl
