// Fuzz target: a level document made from the bytes (layer sizes, flags and
// speeds, cells, events, animated tiles, tile types and events, properties,
// password) is written, read back and compared field by field, and the level
// read back is written again: those bytes must equal the first file's. A save
// that changes what a cell means, or any stored field, is a finding.
//
// The document stays inside what the editor can hold: animated tiles used
// from slot 0 without gaps, tile words with only the index, mirror and
// animated bits, animated indices below 128, text fields without NUL bytes
// and no longer than their fields, the star background only on the outermost
// layer (the reader keeps it there alone). Two savings of the writer are
// expected, as the format has them: a cell naming an animated tile that is not
// stored reads back empty, and texture fields are stored only in texture mode.
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "level/PasswordHash.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace tsl;

constexpr const char* Password = "fuzz";
// The round trip writes at the zlib level autosave uses. The saved files'
// level 9 gives the same format and takes the same paths through the writer
// and reader; only zlib, which is not under test here, works longer: its
// search through the mostly empty 34,029-byte level block cost over half of
// each input's time, while a user saving a level does not notice its
// millisecond.
constexpr int CompressionLevel = 1;
// Cells per layer, so one input stays quick; the sides still reach 1,023.
constexpr std::uint32_t MaxCellsPerLayer = 1 << 10;

class FuzzPrompter : public Prompter {
public:
    void message(const std::string&, PromptIcon) override {}
    PromptAnswer ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::No; }
    std::optional<std::string> askPassword() override { return std::string(Password); }
};

[[noreturn]] void finding(const char* what, long a = 0, long b = 0)
{
    std::fprintf(stderr, "level round trip: %s (%ld, %ld)\n", what, a, b);
    std::abort();
}

void expect(bool ok, const char* what, long a = 0, long b = 0)
{
    if (!ok)
        finding(what, a, b);
}

LevelDocument& document()
{
    static FuzzPrompter prompter;
    static NullStatusSink status;
    static LevelDocument doc(prompter, status);
    return doc;
}

// What deleteContents does for the fields that neither the generator below
// nor the reader sets in full. deleteContents itself also brings every layer
// to its default size and repaints the whole tile cache, which would cost
// more than the round trip.
void empty(LevelDocument& doc)
{
    for (int a = 0; a < AnimTileCount; ++a)
        doc.animTile(a).clear();
    for (TileRecord& slot : doc.tileset.slots) {
        slot.tileType = 0;
        slot.tileEvent = 0;
    }
    doc.restorePassword(NoPassword);
    doc.properties = LevelProperties();
    doc.frame = FrameMirror();
    for (int i = 0; i < LayerCount; ++i) {
        Layer& layer = doc.layer(i);
        layer.tileWidth = layer.tileHeight = layer.limitVisibleRegion = layer.textureMode = false;
        layer.starBackground = false;
        layer.depth = layer.speedX = layer.speedY = layer.autoSpeedX = layer.autoSpeedY = 0;
        layer.textureType = 0;
        layer.textureParams = {};
        layer.spare1 = layer.spare2 = 0;
    }
}

std::string text(FuzzedDataProvider& in, std::size_t size)
{
    std::string s = in.ConsumeRandomLengthString(size);
    std::replace(s.begin(), s.end(), '\0', ' ');
    return s.substr(0, size);
}

// A tile word the editor can hold.
TileWord tileWord(std::uint16_t raw)
{
    const bool animated = raw & TileAnimated;
    std::uint32_t index = raw & TileIndexMask;
    if (animated)
        index %= AnimTileCount;
    return makeTileWord(index, raw & TileMirrored, animated);
}

void makeProperties(LevelDocument& doc, FuzzedDataProvider& in)
{
    LevelProperties& p = doc.properties;
    p.tilesetName = text(in, LevelTextFieldSize);
    p.startPosition = text(in, LevelTextFieldSize);
    p.nextLevel = text(in, LevelTextFieldSize);
    p.waterHeight = text(in, LevelTextFieldSize);
    p.musicFile = text(in, LevelTextFieldSize);
    doc.setB1Filename(text(in, LevelTextFieldSize), false);
    for (std::string& help : p.helpStrings)
        help = in.ConsumeBool() ? text(in, HelpStringSize) : std::string();
    p.hideInList = in.ConsumeBool();
    p.multiplayer = in.ConsumeBool();
    p.splitScreen = in.ConsumeIntegral<std::uint8_t>();
    p.ambientMin = in.ConsumeIntegral<std::uint8_t>();
    p.ambientStart = in.ConsumeIntegral<std::uint8_t>();
    doc.frame.currentLayer = in.ConsumeIntegralInRange<std::uint32_t>(0, LayerCount - 1);
    doc.frame.scrollX = in.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFFFF);
    doc.frame.scrollY = in.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFFFF);
    doc.restorePassword(in.ConsumeBool() ? passwordHashOf(Password) : NoPassword);
    doc.tileset.tileCount = in.ConsumeIntegralInRange<std::uint32_t>(0, TileSlotCount);
    for (int picks = in.ConsumeIntegralInRange(0, 8); picks > 0; --picks) {
        TileRecord& slot = doc.tileset.slots[in.ConsumeIntegralInRange(0, TileSlotCount - 1)];
        slot.tileType = in.ConsumeIntegral<std::uint8_t>();
        slot.tileEvent = in.ConsumeIntegral<std::uint32_t>();
    }
}

int makeAnimTiles(LevelDocument& doc, FuzzedDataProvider& in)
{
    // The first few slots from the input, the others copies of them, and
    // frames as a start and a step: the bytes must be left for the layers.
    constexpr int describedSlots = 4;
    const int count = in.ConsumeIntegralInRange(0, AnimTileCount);
    for (int a = 0; a < count; ++a) {
        AnimTile& anim = doc.animTile(a);
        if (a >= describedSlots) {
            anim = doc.animTile(a % describedSlots);
            continue;
        }
        anim.inUse = true;
        anim.wait = in.ConsumeIntegral<std::uint16_t>();
        anim.randomAdder = in.ConsumeIntegral<std::uint16_t>();
        anim.pingPongWait = in.ConsumeIntegral<std::uint16_t>();
        anim.pingPong = in.ConsumeBool();
        anim.speed = in.ConsumeIntegral<std::uint8_t>();
        anim.numFrames = in.ConsumeIntegralInRange(0, MaxAnimFrames);
        const std::uint16_t first = in.ConsumeIntegral<std::uint16_t>();
        const std::uint16_t step = in.ConsumeIntegral<std::uint8_t>();
        for (int f = 0; f < anim.numFrames; ++f)
            anim.frames[f] = static_cast<std::uint16_t>(first + f * step);
    }
    return count;
}

void makeLayer(Layer& layer, FuzzedDataProvider& in, int animCount)
{
    std::uint32_t width = in.ConsumeIntegralInRange<std::uint32_t>(1, MaxLayerSize);
    std::uint32_t height = in.ConsumeIntegralInRange<std::uint32_t>(1, MaxLayerSize);
    height = std::max<std::uint32_t>(1, std::min(height, MaxCellsPerLayer / width));
    layer.resizeUnfilled(width, height); // every cell is written below
    layer.tileWidth = in.ConsumeBool();
    layer.tileHeight = in.ConsumeBool();
    layer.limitVisibleRegion = in.ConsumeBool();
    layer.textureMode = in.ConsumeBool();
    layer.starBackground = layer.index() == LayerCount - 1 && in.ConsumeBool();
    layer.depth = in.ConsumeIntegral<std::int32_t>();
    layer.speedX = in.ConsumeIntegral<std::int32_t>();
    layer.speedY = in.ConsumeIntegral<std::int32_t>();
    layer.autoSpeedX = in.ConsumeIntegral<std::int32_t>();
    layer.autoSpeedY = in.ConsumeIntegral<std::int32_t>();
    layer.textureType = in.ConsumeIntegral<std::uint8_t>();
    for (std::uint8_t& parameter : layer.textureParams)
        parameter = in.ConsumeIntegral<std::uint8_t>();
    layer.spare1 = in.ConsumeIntegral<std::uint8_t>();
    layer.spare2 = in.ConsumeIntegral<std::uint8_t>();

    // A few words, then one byte per cell choosing among them (low half the
    // tile, high half the event): big layers from small inputs, with repeats
    // and edges the group dictionary must tell apart.
    const int kinds = in.ConsumeIntegralInRange(1, 8);
    std::vector<TileWord> words;
    std::vector<EventWord> events;
    for (int k = 0; k < kinds; ++k) {
        words.push_back(tileWord(in.ConsumeIntegral<std::uint16_t>()));
        events.push_back(layer.isSpriteLayer() ? in.ConsumeIntegral<std::uint32_t>() : 0);
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
            layer.setTile(x, y, words[(pick & 0x0F) % kinds]);
            if (layer.isSpriteLayer())
                layer.setEvent(x, y, events[(pick >> 4) % kinds]);
        }
    }
}

// What a document holds, kept to compare with what is read back.
struct Snapshot {
    LevelProperties properties;
    FrameMirror frame;
    PasswordHash password = NoPassword;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> slots; // tile type and event
    std::vector<AnimTile> anims;
    struct LayerCopy {
        bool tileWidth, tileHeight, limitVisible, textureMode, starBackground;
        std::int32_t depth, speedX, speedY, autoSpeedX, autoSpeedY;
        std::uint8_t textureType;
        std::array<std::uint8_t, 3> textureParams;
        std::uint32_t spare1, spare2, width, height;
        std::vector<TileWord> tiles;
        std::vector<EventWord> events;
    };
    std::vector<LayerCopy> layers;

    explicit Snapshot(const LevelDocument& doc)
        : properties(doc.properties), frame(doc.frame), password(doc.passwordHash())
    {
        for (const TileRecord& slot : doc.tileset.slots)
            slots.emplace_back(slot.tileType, slot.tileEvent);
        slots.reserve(TileSlotCount);
        for (int a = 0, count = doc.animTileCount(); a < count; ++a)
            anims.push_back(doc.animTile(a));
        for (int i = 0; i < LayerCount; ++i) {
            const Layer& l = doc.layer(i);
            layers.push_back({l.tileWidth, l.tileHeight, l.limitVisibleRegion, l.textureMode, l.starBackground,
                              l.depth, l.speedX, l.speedY, l.autoSpeedX, l.autoSpeedY, l.textureType,
                              l.textureParams, l.spare1, l.spare2, l.width(), l.height(),
                              std::vector<TileWord>(l.tiles().begin(), l.tiles().end()),
                              std::vector<EventWord>(l.events().begin(), l.events().end())});
        }
    }
};

// The cell the reader must give back for a cell the writer was given.
// tilesInUse: the tile count, or more when the layers name higher plain tiles.
TileWord expectedCell(TileWord w, int animCount, std::uint32_t tilesInUse)
{
    const bool animOffsetOverflows = tilesInUse + static_cast<std::uint32_t>(animCount) >= TileSlotCount;
    if (isAnimated(w) && !animOffsetOverflows && tileIndex(w) >= static_cast<std::uint32_t>(animCount))
        return 0; // an animated tile that is not stored has no file form
    return w;
}

// Returns whether the save dropped cells (animated tiles it does not store).
bool compare(const Snapshot& before, const LevelDocument& doc, std::uint32_t tilesInUse)
{
    bool dropped = false;
    const LevelProperties& p = doc.properties;
    const LevelProperties& q = before.properties;
    expect(p.tilesetName == q.tilesetName && p.startPosition == q.startPosition && p.nextLevel == q.nextLevel
               && p.waterHeight == q.waterHeight && p.musicFile == q.musicFile && p.b1Filename == q.b1Filename,
           "a text field changed");
    expect(p.helpStrings == q.helpStrings, "a help string changed");
    expect(p.hideInList == q.hideInList && p.multiplayer == q.multiplayer && p.splitScreen == q.splitScreen
               && p.ambientMin == q.ambientMin && p.ambientStart == q.ambientStart,
           "a level flag or lighting value changed");
    expect(doc.frame.currentLayer == before.frame.currentLayer && doc.frame.scrollX == before.frame.scrollX
               && doc.frame.scrollY == before.frame.scrollY,
           "the current layer or the view position changed");
    expect(doc.passwordHash() == before.password, "the password changed");
    for (int t = 0; t < TileSlotCount; ++t)
        expect(doc.tileset.slots[t].tileType == before.slots[t].first
                   && doc.tileset.slots[t].tileEvent == before.slots[t].second,
               "a tile type or tile event changed", t);

    const int animCount = static_cast<int>(before.anims.size());
    expect(doc.animTileCount() == animCount, "the number of animated tiles changed", doc.animTileCount(), animCount);
    for (int a = 0; a < animCount; ++a) {
        const AnimTile& x = doc.animTile(a);
        const AnimTile& y = before.anims[a];
        expect(x.inUse && x.numFrames == y.numFrames && x.wait == y.wait && x.randomAdder == y.randomAdder
                   && x.pingPongWait == y.pingPongWait && x.pingPong == y.pingPong && x.speed == y.speed,
               "an animated tile's timing or frame count changed", a);
        expect(std::equal(x.frames.begin(), x.frames.begin() + x.numFrames, y.frames.begin()),
               "an animated tile's frames changed", a);
    }

    for (int i = 0; i < LayerCount; ++i) {
        const Layer& l = doc.layer(i);
        const Snapshot::LayerCopy& c = before.layers[i];
        expect(l.width() == c.width && l.height() == c.height, "a layer's size changed", i);
        expect(l.tileWidth == c.tileWidth && l.tileHeight == c.tileHeight && l.limitVisibleRegion == c.limitVisible
                   && l.textureMode == c.textureMode && l.starBackground == c.starBackground,
               "a layer flag changed", i);
        expect(l.depth == c.depth && l.speedX == c.speedX && l.speedY == c.speedY && l.autoSpeedX == c.autoSpeedX
                   && l.autoSpeedY == c.autoSpeedY && l.spare1 == c.spare1 && l.spare2 == c.spare2,
               "a layer's depth, speed or spare value changed", i);
        const std::uint8_t type = c.textureMode ? c.textureType : 0;
        const std::array<std::uint8_t, 3> params = c.textureMode ? c.textureParams : std::array<std::uint8_t, 3>{};
        expect(l.textureType == type && l.textureParams == params, "a layer's texture changed", i);
        for (std::size_t k = 0; k < c.tiles.size(); ++k) {
            const TileWord expected = expectedCell(c.tiles[k], animCount, tilesInUse);
            if (l.tiles()[k] != expected)
                finding("a save changed a cell's meaning (layer, cell)", i, static_cast<long>(k));
            dropped = dropped || expected != c.tiles[k];
        }
        expect(std::equal(c.events.begin(), c.events.end(), l.events().begin(), l.events().end()),
               "an event changed", i);
    }
    return dropped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    LevelDocument& doc = document();
    empty(doc);
    makeProperties(doc, in);
    const int animCount = makeAnimTiles(doc, in);
    for (int i = 0; i < LayerCount; ++i)
        makeLayer(doc.layer(i), in, animCount);

    const std::uint32_t tileCount = doc.tileset.tileCount;
    // Plain tiles the stored layers name must stay below animOffset, so they
    // count as tiles even past the tileset's (here missing) tile count.
    std::uint32_t tilesInUse = tileCount;
    for (int i = 0; i < LayerCount; ++i)
        if (doc.layer(i).hasContent() && doc.layer(i).highestPlainTile() > 0)
            tilesInUse = std::max(tilesInUse, doc.layer(i).highestPlainTile() + 1);
    const Snapshot before(doc);
    std::optional<std::vector<std::uint8_t>> first = LevelSerializer::write(doc, CompressionLevel);
    if (!first)
        finding("the writer refused a level that fits the format");

    // As the editor opens a level: emptied document, read, the tileset loaded
    // again (here only its tile count, which the writer's choices depend on).
    empty(doc);
    if (!LevelSerializer::read(doc, *first, "roundtrip.qmp"))
        finding("the reader refused the writer's file");
    doc.tileset.tileCount = tileCount;
    const bool dropped = compare(before, doc, tilesInUse);

    // A level the save dropped cells from is not the one read back (a layer
    // of such cells only is stored as a layer with content, all empty), so
    // only a save that kept every cell must be a fixed point.
    std::optional<std::vector<std::uint8_t>> second = LevelSerializer::write(doc, CompressionLevel);
    if (!second || (!dropped && *second != *first))
        finding("writing the level read back gave other bytes");
    return 0;
}
