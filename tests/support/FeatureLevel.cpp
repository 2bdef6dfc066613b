/*
 * Builds and compares levels that set most level fields away from their defaults. fillFeatureLevel
 * writes non-default properties, frame settings, differently sized layers with patterned tiles,
 * events with parameter and flag bits, two animated tiles and a few tile-slot values into a
 * document. levelDifferences then walks two documents field by field and returns one line for each
 * field that differs, so that a failed comparison names the fields instead of only showing unequal
 * bytes. An empty result means every compared field matched.
 */
#include "support/FeatureLevel.h"

#include <sstream>

namespace tsl::test {

void fillFeatureLevel(LevelDocument& doc)
{
    LevelProperties& p = doc.properties;
    p.tilesetName = "Grassland.qmt";
    p.b1Filename = "Feature";
    p.startPosition = "Caf\xe9 door"; // Latin-1
    p.nextLevel = "next.qmp";
    p.waterHeight = "12";
    p.musicFile = "tune.mod";
    p.helpStrings[0] = "First hint";
    p.helpStrings[15] = "Last hint \xbf";
    p.hideInList = true;
    p.multiplayer = true;
    p.splitScreen = 1;
    p.ambientMin = 10;
    p.ambientStart = 50;
    doc.frame.currentLayer = 5;
    doc.frame.scrollX = 320;
    doc.frame.scrollY = 96;

    // Layer i gets size (7 + 3i) by (5 + i), so layer 0 is 7 by 5 and layer 2 is 13 by 7; no two
    // layers share a size, so mixed-up layers would show.
    for (int i = 0; i < LayerCount; ++i) {
        Layer& layer = doc.layer(i);
        layer.resize(7 + i * 3, 5 + i);
        // Cells where (x + y + i) % 3 is 0 stay empty. For layer 0, cell (0,0) stays empty, while
        // cell (1,0) gets tile 1 + 7 % 40 = 8, with a false second flag because (1 + 0) % 4 is not
        // 0.
        for (std::uint32_t y = 0; y < layer.height(); ++y)
            for (std::uint32_t x = 0; x < layer.width(); ++x)
                if ((x + y + i) % 3 != 0)
                    layer.setTile(x, y, makeTileWord(1 + (x * 7 + y * 3 + i) % 40, (x + i) % 4 == 0));
        // These two cells are overwritten after the pattern, so their values do not depend on the
        // loop.
        layer.setTile(1, 1, makeTileWord(0, false, true));
        layer.setTile(2, 1, makeTileWord(1, true, true));
    }
    // Layer 6 gets a non-default value for each of its settings, including negative speeds, so the
    // sign of every field is exercised.
    Layer& back = doc.layer(6);
    back.tileWidth = true;
    back.limitVisibleRegion = true;
    back.depth = 777;
    back.speedX = 12345;
    back.speedY = -7;
    // 65536 * 2 is 131072, a value above 16 bits.
    back.autoSpeedX = 65536 * 2;
    back.autoSpeedY = -32768;
    back.textureMode = true;
    back.textureType = 3;
    back.textureParams = {1, 2, 255};
    back.spare1 = 9;
    back.spare2 = 200;
    doc.layer(7).starBackground = true;

    Layer& sprites = doc.layer(SpriteLayerIndex);
    sprites.setEvent(0, 0, 20);                                     // Player Start
    sprites.setEvent(3, 2, 8 | (5u << 12) | (1u << 20) | (1u << 21)); // Warp Source with parameters
    sprites.setEvent(4, 2, withIlluminate(withDifficulty(25, Difficulty::Hard), true));
    sprites.setEvent(5, 3, GeneratorEventId | (26u << 12) | (7u << 20)); // generates a Big Orb
    sprites.setEvent(6, 4, 250 | 0x800u | 0xF0000000u);              // undefined id, stray bits

    // Two animated tiles differ in frame count, ping-pong and timing, so fields swapped between
    // tiles would show.
    AnimTile& spin = doc.animTile(0);
    spin.inUse = true;
    spin.numFrames = 3;
    spin.frames = {5, 6, makeTileWord(7, true)};
    spin.pingPong = true;
    spin.pingPongWait = 2;
    spin.wait = 1;
    spin.randomAdder = 4;
    spin.speed = 8;
    AnimTile& blink = doc.animTile(1);
    blink.inUse = true;
    blink.numFrames = 2;
    blink.frames = {9, 0};
    blink.speed = 3;

    // Only slots 3, 4 and 1023 are changed; every other slot keeps its default in both documents.
    doc.tileset.slots[3].tileType = 2;
    doc.tileset.slots[4].tileEvent = 1;
    doc.tileset.slots[1023].tileEvent = 0x80000000u | 16 | (3u << 12);
}

std::string levelDifferences(const LevelDocument& a, const LevelDocument& b)
{
    std::ostringstream out;
    // The generic lambda takes any two values comparable with ==, and it adds a line naming the
    // field only when they differ.
    auto check = [&](const char* what, auto x, auto y) {
        if (!(x == y))
            out << what << " differs\n";
    };
    const LevelProperties &p = a.properties, &q = b.properties;
    check("tileset", p.tilesetName, q.tilesetName);
    check("b1Filename", p.b1Filename, q.b1Filename);
    check("startPosition", p.startPosition, q.startPosition);
    check("nextLevel", p.nextLevel, q.nextLevel);
    check("waterHeight", p.waterHeight, q.waterHeight);
    check("musicFile", p.musicFile, q.musicFile);
    check("helpStrings", p.helpStrings, q.helpStrings);
    check("hideInList", p.hideInList, q.hideInList);
    check("multiplayer", p.multiplayer, q.multiplayer);
    check("splitScreen", p.splitScreen, q.splitScreen);
    check("ambientMin", p.ambientMin, q.ambientMin);
    check("ambientStart", p.ambientStart, q.ambientStart);
    check("currentLayer", a.frame.currentLayer, b.frame.currentLayer);
    check("scrollX", a.frame.scrollX, b.frame.scrollX);
    check("scrollY", a.frame.scrollY, b.frame.scrollY);
    check("passwordHash", a.passwordHash(), b.passwordHash());
    for (int i = 0; i < LayerCount; ++i) {
        const Layer &l = a.layer(i), &m = b.layer(i);
        // Each layer's lines are built in a lambda that is called at once and streamed out. Layer
        // numbers are printed counting from 1, so index 0 appears as "layer 1".
        out << [&] {
            std::ostringstream layer;
            auto field = [&](const char* what, auto x, auto y) {
                if (!(x == y))
                    layer << "layer " << i + 1 << " " << what << " differs\n";
            };
            field("width", l.width(), m.width());
            field("height", l.height(), m.height());
            field("tileWidth", l.tileWidth, m.tileWidth);
            field("tileHeight", l.tileHeight, m.tileHeight);
            field("limitVisibleRegion", l.limitVisibleRegion, m.limitVisibleRegion);
            field("depth", l.depth, m.depth);
            field("speedX", l.speedX, m.speedX);
            field("speedY", l.speedY, m.speedY);
            field("autoSpeedX", l.autoSpeedX, m.autoSpeedX);
            field("autoSpeedY", l.autoSpeedY, m.autoSpeedY);
            field("textureMode", l.textureMode, m.textureMode);
            field("textureType", l.textureType, m.textureType);
            field("textureParams", l.textureParams, m.textureParams);
            field("starBackground", l.starBackground, m.starBackground);
            field("spare1", l.spare1, m.spare1);
            field("spare2", l.spare2, m.spare2);
            // Tiles and events are compared as whole containers, so one differing cell is reported
            // as a single line for that layer.
            field("tiles", l.tiles() == m.tiles(), true);
            field("events", l.events() == m.events(), true);
            return layer.str();
        }();
    }
    for (int s = 0; s < TileSlotCount; ++s) {
        check("tile type", a.tileset.slots[s].tileType, b.tileset.slots[s].tileType);
        check("tile event", a.tileset.slots[s].tileEvent, b.tileset.slots[s].tileEvent);
    }
    for (int n = 0; n < AnimTileCount; ++n) {
        const AnimTile &x = a.animTile(n), &y = b.animTile(n);
        check("animated tile in use", x.inUse, y.inUse);
        check("animated tile frame count", x.frameCount(), y.frameCount());
        // Frames are walked up to the first document's frame count; a differing count is already
        // reported on the line above.
        for (int f = 0; f < x.frameCount(); ++f)
            check("animated tile frame", x.frame(f), y.frame(f));
        check("animated tile wait", x.wait, y.wait);
        check("animated tile randomAdder", x.randomAdder, y.randomAdder);
        check("animated tile pingPongWait", x.pingPongWait, y.pingPongWait);
        check("animated tile pingPong", x.pingPong, y.pingPong);
        // Speed is compared only when the first document's tile is in use.
        if (x.inUse)
            check("animated tile speed", x.speed, y.speed);
    }
    // The report is cut to 2000 characters, so a long list of differences stays readable in a
    // failure message.
    return out.str().substr(0, 2000);
}

} // namespace tsl::test
