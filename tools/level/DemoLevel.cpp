// The demo level, drawn cell by cell. The sprite layer (4) is 80 x 20 tiles:
// a meadow with a slope, a pond under a plank bridge, brick and stone
// platforms, a spiked pit, crates and a flag at the end. Behind it: hills
// and trees (layer 5), clouds (layer 6), the sun (layer 7) and the sky with
// far mountains as the repeating layer 8.
#include "DemoLevel.h"

#include "SampleTilesets.h"
#include "events/EventDefinitionTable.h"
#include "level/LevelDocument.h"
#include "platform/PrivateProfile.h"

#include <cstdlib>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace tsl::content {

namespace {

using namespace grassland;

constexpr std::uint32_t LevelWidth = 80;
constexpr std::uint32_t LevelHeight = 20;
constexpr std::uint32_t GroundRow = 15; // the grass row of the meadow

enum Anim : std::uint32_t { WaterAnim, TorchAnim, GlintAnim };

TileWord anim(Anim a) { return makeTileWord(a, false, true); }

class Painter {
public:
    explicit Painter(Layer& layer) : layer_(layer) {}
    void put(std::uint32_t x, std::uint32_t y, TileWord word)
    {
        if (x < layer_.width() && y < layer_.height())
            layer_.setTile(x, y, word);
    }
    void put(std::uint32_t x, std::uint32_t y, int tile) { put(x, y, makeTileWord(static_cast<std::uint32_t>(tile))); }
    void row(std::uint32_t x0, std::uint32_t x1, std::uint32_t y, int tile)
    {
        for (std::uint32_t x = x0; x <= x1; ++x)
            put(x, y, tile);
    }
    void block(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1, int tile)
    {
        for (std::uint32_t y = y0; y <= y1; ++y)
            row(x0, x1, y, tile);
    }
    // Ground from x0 to x1 with its grass on row `top`: turf, varied earth
    // below, and open sides at the ends when asked.
    void ground(std::uint32_t x0, std::uint32_t x1, std::uint32_t top, bool openLeft, bool openRight)
    {
        for (std::uint32_t x = x0; x <= x1; ++x) {
            put(x, top, x % 7 == 3 ? GrassFlowers : GrassTop);
            for (std::uint32_t y = top + 1; y < layer_.height(); ++y)
                put(x, y, (x * 3 + y * 5) % 11 == 0 ? DirtStones : Dirt);
        }
        if (openLeft) {
            put(x0, top, GrassLeft);
            for (std::uint32_t y = top + 1; y < layer_.height(); ++y)
                put(x0, y, DirtLeft);
        }
        if (openRight) {
            put(x1, top, GrassRight);
            for (std::uint32_t y = top + 1; y < layer_.height(); ++y)
                put(x1, y, DirtRight);
        }
    }
    // A platform of a left end, middles and a right end.
    void platform(std::uint32_t x0, std::uint32_t x1, std::uint32_t y, int left, int middle, int right)
    {
        row(x0, x1, y, middle);
        put(x0, y, left);
        put(x1, y, right);
    }

private:
    Layer& layer_;
};

class EventPlacer {
public:
    EventPlacer(Layer& sprite, const EventDefinitionTable& table) : sprite_(sprite), table_(table) {}

    // The word of the named event with the named parameters set; records
    // what is missing from the table.
    EventWord word(const std::string& name, std::initializer_list<std::pair<const char*, int>> params = {},
                   Difficulty difficulty = Difficulty::All)
    {
        const std::uint32_t id = idOf(name);
        EventWord word = withDifficulty(id, difficulty);
        for (const auto& [param, value] : params) {
            const std::size_t slot = slotOf(id, param);
            if (slot == MaxEventParameters)
                missing_ += "parameter \"" + std::string(param) + "\" of \"" + name + "\"\n";
            else
                word = table_.encodeParameter(word, id, slot, value);
        }
        return word;
    }
    void place(std::uint32_t x, std::uint32_t y, const std::string& name,
               std::initializer_list<std::pair<const char*, int>> params = {}, Difficulty difficulty = Difficulty::All)
    {
        sprite_.setEvent(x, y, word(name, params, difficulty));
    }
    std::uint32_t idOf(const std::string& name)
    {
        for (std::uint32_t id = 1; id < 256; ++id)
            if (table_.definition(id).name == name)
                return id;
        missing_ += "event \"" + name + "\"\n";
        return 0;
    }
    const std::string& missing() const { return missing_; }
    void noteMissing(const std::string& what) { missing_ += what; }

private:
    std::size_t slotOf(std::uint32_t id, const char* param) const
    {
        for (std::size_t slot = 0; slot < table_.definition(id).parameterCount; ++slot)
            if (table_.parameter(id, slot).name == param)
                return slot;
        return MaxEventParameters;
    }

    Layer& sprite_;
    const EventDefinitionTable& table_;
    std::string missing_;
};

void setUpAnimations(LevelDocument& doc)
{
    auto define = [&](Anim slot, std::initializer_list<int> frames, std::uint8_t speed) -> AnimTile& {
        AnimTile& a = doc.animTile(slot);
        a.clear();
        for (int frame : frames)
            a.insertFrame(a.frameCount(), makeTileWord(static_cast<std::uint32_t>(frame)), doc.prompter());
        a.inUse = true;
        a.speed = speed;
        return a;
    };
    define(WaterAnim, {WaterSurface0, WaterSurface1, WaterSurface2, WaterSurface3}, 6);
    define(TorchAnim, {Torch0, Torch1, Torch2, Torch3}, 10).randomAdder = 3;
    AnimTile& glint = define(GlintAnim, {DeepWaterGlint0, DeepWaterGlint1, DeepWaterGlint2}, 4);
    glint.pingPong = true;
    glint.wait = 6;
}

void paintSprite(Layer& layer)
{
    layer.resize(LevelWidth, LevelHeight);
    Painter p(layer);
    const std::uint32_t g = GroundRow;

    // The meadow, rising over a hillock.
    p.ground(0, 17, g, false, false);
    p.put(18, g - 1, SlopeUp);
    p.ground(18, 18, g, false, false);
    p.put(18, g, Dirt);
    p.ground(19, 26, g - 1, false, false);
    p.put(27, g - 1, SlopeDown);
    p.ground(27, 29, g, false, true);
    p.put(27, g, Dirt);
    for (auto [x, tile] : {std::pair{5, FlowerRed}, {8, Mushroom}, {11, BushLeft}, {12, BushRight}, {16, SignArrow},
                           {21, FlowerYellow}, {23, FlowerRed}})
        p.put(x, x >= 19 ? g - 2 : g - 1, tile);
    p.put(2, g - 1, anim(TorchAnim));

    // The pond, spanned by a plank bridge.
    p.row(30, 37, g, anim(WaterAnim));
    for (std::uint32_t y = g + 1; y < LevelHeight - 1; ++y)
        for (std::uint32_t x = 30; x <= 37; ++x)
            p.put(x, y, (x + y) % 5 == 0 ? anim(GlintAnim) : makeTileWord(x == 32 && y == LevelHeight - 2 ? DeepWaterWeed : DeepWater));
    p.row(30, 37, LevelHeight - 1, SandBed);
    p.platform(31, 36, g - 3, PlankLeft, PlankMiddle, PlankRight);

    // Brick platforms over the middle meadow, crates and a spring's launch.
    p.ground(38, 49, g, true, true);
    p.platform(40, 44, g - 4, BrickLeft, BrickMiddle, BrickRight);
    p.block(42, 42, g - 3, g - 1, BrickWall);
    p.put(41, g - 1, anim(TorchAnim));
    p.put(43, g - 1, anim(TorchAnim));
    p.put(46, g - 1, Crate);
    p.put(47, g - 1, Crate);
    p.put(46, g - 2, Crate);

    // The spiked pit with stepping stones.
    p.row(50, 53, LevelHeight - 1, Spikes);
    p.put(51, g - 2, StoneBlock);
    p.put(52, g - 2, StoneCracked);

    // The last stretch: a high platform with a vine, a ladder, a fence and the flag.
    p.ground(54, 79, g, true, false);
    p.platform(55, 60, g - 6, BrickLeft, BrickMiddle, BrickRight);
    p.put(58, g - 5, Vine);
    p.put(58, g - 4, Vine);
    p.put(62, g - 4, BonusBlock);
    p.platform(64, 68, g - 5, PlankLeft, PlankMiddle, PlankRight);
    for (std::uint32_t y = g - 4; y < g; ++y)
        p.put(66, y, Ladder);
    p.row(70, 72, g - 1, Fence);
    p.put(74, g - 1, anim(TorchAnim));
    p.put(76, g - 3, FlagTop);
    p.put(76, g - 2, FlagPole);
    p.put(76, g - 1, FlagPole);
    p.put(78, g - 1, FlowerYellow);
}

void placeEvents(EventPlacer& e)
{
    const std::uint32_t g = GroundRow;
    e.place(3, g - 1, "Player Start");
    e.place(6, g - 1, "Team Red Start", {}, Difficulty::MultiplayerOnly);
    e.place(72, g - 1, "Team Blue Start", {}, Difficulty::MultiplayerOnly);

    for (std::uint32_t x = 6; x <= 10; x += 2)
        e.place(x, g - 2, x == 8 ? "Cherry" : "Apple");
    e.place(14, g - 1, "Beetle");
    e.place(22, g - 2, "Snail");
    e.place(25, g - 3, "Green Gem");

    // Pond: a piranha jumping out, bubbles, orbs along the bridge.
    e.place(34, g + 2, "Piranha", {{"Jump", -3}});
    e.place(36, g + 3, "Bubble Vent", {{"Rate", 5}});
    for (std::uint32_t x = 32; x <= 35; ++x)
        e.place(x, g - 4, "Small Orb");

    // Middle: gems on the brick platform, a bat, a crate of gems, the spring.
    for (std::uint32_t x = 40; x <= 44; ++x)
        e.place(x, g - 5, x == 42 ? "Blue Gem" : "Red Gem");
    e.place(40, g - 1, "Checkpoint");
    e.place(45, g - 7, "Bat");
    e.place(47, g - 2, "Gem Crate", {{"Red", 2}, {"Green", 1}, {"Blue", 3}});
    e.place(49, g - 1, "Red Spring", {{"Strength", 5}});

    // Pit: spikes hurt, golden orbs over the stones.
    for (std::uint32_t x = 50; x <= 53; ++x)
        e.place(x, 19, "Spikes");
    for (std::uint32_t x = 50; x <= 53; ++x)
        e.place(x, g - 4 - (x == 51 || x == 52 ? 1 : 0), "Golden Orb");

    // Last stretch: the high platform's reward, a guard, a generator of
    // beetles and the end of the level.
    e.place(56, g - 7, "Extra Life");
    e.place(59, g - 7, "Violet Gem", {}, Difficulty::Easy);
    e.place(60, g - 1, "Spike Turtle", {{"Speed", 2}}, Difficulty::Hard);
    e.place(62, g - 5, "Wooden Crate", {{"Contents", static_cast<int>(e.idOf("Apple"))}, {"Amount", 3}});
    e.place(67, g - 6, "Rapid Fire");
    e.place(69, g - 1, "Generator", {{"Event", static_cast<int>(e.idOf("Beetle"))}, {"Delay", 8}, {"Random Start", 1}});
    e.place(76, g - 1, "Level End");
}

void paintHills(Layer& layer)
{
    layer.resize(60, 19);
    Painter p(layer);
    const std::uint32_t base = 10;
    p.row(0, 59, base, HillTop);
    p.block(0, 59, base + 1, 18, HillFill);
    for (auto [x0, x1] : {std::pair{4u, 9u}, {21u, 24u}, {38u, 45u}, {53u, 56u}}) {
        p.platform(x0, x1, base - 1, HillLeft, HillTop, HillRight);
        p.row(x0, x1, base, HillFill);
    }
    for (std::uint32_t x : {11u, 27u, 50u}) {
        p.put(x, base - 1, BushLeft);
        p.put(x + 1, base - 1, BushRight);
    }
    for (std::uint32_t x : {1u, 14u, 30u, 34u, 48u}) { // trees: a crown of four tiles standing on the hills
        p.put(x, base - 2, CrownTopLeft);
        p.put(x + 1, base - 2, CrownTopRight);
        p.put(x, base - 1, CrownBottomLeft);
        p.put(x + 1, base - 1, CrownBottomRight);
    }
}

void paintClouds(Layer& layer)
{
    layer.resize(47, 15);
    Painter p(layer);
    for (auto [x, y, length] : {std::tuple{2u, 2u, 2u}, {13u, 4u, 1u}, {22u, 1u, 3u}, {34u, 3u, 1u}, {41u, 5u, 2u}}) {
        p.put(x, y, CloudLeft);
        p.row(x + 1, x + length, y, CloudMiddle);
        p.put(x + length + 1, y, CloudRight);
    }
}

void paintSun(Layer& layer)
{
    layer.resize(38, 17);
    Painter(layer).put(9, 2, Sun);
}

// Layer 8 repeats in both directions: sky bands, the mountain range, and
// mountain rock down to the bottom, tall enough that the sky does not come
// round again on the screen.
void paintFarSky(Layer& layer)
{
    layer.resize(10, 16);
    layer.tileWidth = true;
    layer.tileHeight = true;
    Painter p(layer);
    for (std::uint32_t band = 0; band < 5; ++band)
        p.row(0, 9, band, SkyBand0 + static_cast<int>(band));
    static constexpr int range[10] = {MountainLeft, MountainRight, MountainPeak, SkyBand4, MountainLeft,
                                      MountainPeak, MountainRight, MountainPeak, SkyBand4, MountainPeak};
    for (std::uint32_t x = 0; x < 10; ++x)
        p.put(x, 5, range[x]);
    p.block(0, 9, 6, 15, MountainFill);
}

} // namespace

std::string buildDemoLevel(LevelDocument& doc, const EventDefinitionTable& events, const PrivateProfile& config)
{
    LevelProperties& properties = doc.properties;
    properties.tilesetName = DemoTilesetFile;
    doc.setB1Filename("Demo", false);
    properties.startPosition = "Meadow gate";
    properties.nextLevel = "caverns.qmp";
    properties.musicFile = "meadow.mod";
    properties.helpStrings[0] = "Welcome to the meadow! Bounce on the red spring to reach the brick ledges.";
    properties.helpStrings[1] = "Piranhas live in the pond: cross it on the bridge.";

    setUpAnimations(doc);
    paintSprite(doc.layer(SpriteLayerIndex));
    paintHills(doc.layer(4));
    paintClouds(doc.layer(5));
    paintSun(doc.layer(6));
    paintFarSky(doc.layer(7));

    EventPlacer placer(doc.layer(SpriteLayerIndex), events);
    placeEvents(placer);

    // Level data of the tile slots: what the tiles are in the game.
    auto slot = [&](int tile) -> TileRecord& { return doc.tileset.slots[static_cast<std::size_t>(tile)]; };
    for (int tile : {PlankLeft, PlankMiddle, PlankRight})
        slot(tile).tileEvent = placer.word("One Way Floor");
    for (int tile : {Spikes})
        slot(tile).tileEvent = placer.word("Hurt Zone");
    auto typeNamed = [&](const std::string& name) -> std::uint8_t {
        for (const std::string& key : config.keys("Tiles"))
            if (config.readString("Tiles", key) == name)
                return static_cast<std::uint8_t>(std::atoi(key.c_str())); // keys are the type numbers
        placer.noteMissing("tile type \"" + name + "\"\n");
        return 0;
    };
    for (int tile = WaterSurface0; tile <= WaterSurface3; ++tile)
        slot(tile).tileType = typeNamed("Water Surface");
    slot(Spikes).tileType = typeNamed("Deadly");
    slot(Ladder).tileType = typeNamed("Ladder");

    doc.frame.currentLayer = SpriteLayerIndex;
    // Open on the ground rather than on the empty sky above it.
    doc.frame.scrollY = (LevelHeight - 12) * 32;
    return placer.missing();
}

} // namespace tsl::content
