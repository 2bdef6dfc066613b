/*
 * Runs the level checks in a fixed order over a document it never changes, and gathers their
 * findings into one list. Each check reads the document, plus the tileset list or the start-event
 * settings where it needs them. It appends through Findings, which sets severity, check name and
 * message, and sets layer, cell or tile slot only through the add variant used. Event words from
 * the event map and from tile slots both pass through checkEventWord, which picks the location
 * fields from an EventPlace. Findings come out in the order the checks run.
 */
#include "level/LevelChecks.h"

#include "level/LevelCellText.h"
#include "level/LevelCheckSettings.h"
#include "level/LevelDocument.h"
#include "level/LevelStorageLimits.h"
#include "level/ParallaxLayout.h"
#include "platform/Latin1Text.h"
#include "tileset/TilesetList.h"

#include <algorithm>

namespace tsl {

namespace {

// Each add variant goes through push and then fills only the location fields of its case, so a
// finding about the whole level leaves layer, x, y and tile empty.
class Findings {
public:
    void add(FindingSeverity severity, const char* check, std::string message)
    {
        push(severity, check, std::move(message));
    }
    void addAt(FindingSeverity severity, const char* check, int layer, std::uint32_t x, std::uint32_t y,
               std::string message)
    {
        LevelFinding& f = push(severity, check, std::move(message));
        f.layer = layer;
        f.x = x;
        f.y = y;
    }
    void addForTile(FindingSeverity severity, const char* check, std::uint32_t tile, std::string message)
    {
        push(severity, check, std::move(message)).tile = tile;
    }
    void addOnLayer(FindingSeverity severity, const char* check, int layer, std::string message)
    {
        push(severity, check, std::move(message)).layer = layer;
    }
    // Moves the list out; checkLevel calls it once, after the last check.
    std::vector<LevelFinding> take() { return std::move(list_); }

private:
    LevelFinding& push(FindingSeverity severity, const char* check, std::string message)
    {
        // The reference is filled at once by the caller, because a later emplace_back may move the
        // vector's storage and leave it dangling.
        LevelFinding& f = list_.emplace_back();
        f.severity = severity;
        f.check = check;
        f.message = std::move(message);
        return f;
    }

    std::vector<LevelFinding> list_;
};

// Names held as Latin-1 are turned into UTF-8 before they go into a message.
std::string quoted(const std::string& latin1)
{
    return "\"" + latin1ToUtf8(latin1) + "\"";
}

void checkTileset(const LevelDocument& doc, const TilesetList& tilesets, Findings& out)
{
    const std::string& name = doc.properties.tilesetName;
    // Both of these cases return early and leave the tile count at 0. The tile and frame checks
    // then skip themselves instead of flagging every cell.
    if (name.empty()) {
        out.add(FindingSeverity::Warning, "no-tileset", "the level has no tileset");
        return;
    }
    if (doc.tilesetMissing()) {
        out.add(FindingSeverity::Error, "tileset-missing",
                "the tileset " + quoted(name) + " is missing or cannot be read");
        return;
    }
    // The editor finds a file whose name differs only in case; the game on a
    // system that tells case apart does not.
    // (The list holds every tileset file of the program folder; one read from
    // beside the level is not in it, and the case of its name goes unchecked.)
    const TilesetEntry* entry = tilesets.findByFileName(name);
    // A hit whose spelling differs shows the lookup matched without regard to case. An exact
    // match, or no entry at all, adds nothing.
    if (entry && entry->fileName != name)
        out.add(FindingSeverity::Warning, "tileset-name-case",
                "the level names the tileset " + quoted(name) + " but the tileset list has "
                    + quoted(entry->fileName) + ": a system that tells case apart will not find it");
}

void checkUnknownTiles(const LevelDocument& doc, Findings& out)
{
    // Without a tileset nothing tells a real tile from an unknown one (the
    // tileset check has said why there is none).
    const std::uint32_t tiles = doc.tileset.tileCount;
    if (tiles == 0)
        return;
    const std::uint32_t anims = std::uint32_t(doc.animTileCount());
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& layer = doc.layer(i);
        const std::size_t count = layer.countUnknownTiles(tiles, anims);
        if (count == 0)
            continue;
        // The first unknown cell is found in row order to give a location. With width 10, index 23
        // gives x 3, y 2, shown as (4,3).
        const auto first = std::find_if(layer.tiles().begin(), layer.tiles().end(),
                                        [&](TileWord w) { return Layer::isUnknownTile(w, tiles, anims); });
        const std::size_t at = std::size_t(first - layer.tiles().begin());
        const std::uint32_t x = std::uint32_t(at % layer.width()), y = std::uint32_t(at / layer.width());
        out.addAt(FindingSeverity::Error, "unknown-tiles", i, x, y,
                  std::to_string(count) + (count == 1 ? " cell references" : " cells reference")
                      + " unknown tiles (the tileset has " + std::to_string(tiles) + " tiles, the level "
                      + std::to_string(anims) + " animated tiles), the first at " + cellText(x, y) + ": tile "
                      + tileWordText(*first));
    }
}

// Event id 0 is the empty cell, never illegal (as in the save check).
void checkMultiplayerEvents(const LevelDocument& doc, Findings& out)
{
    // Single-player levels have no event restriction, so the whole check is skipped.
    if (!doc.properties.multiplayer)
        return;
    const Layer& sprite = doc.layer(SpriteLayerIndex);
    for (std::uint32_t y = 0; y < sprite.height(); ++y)
        for (std::uint32_t x = 0; x < sprite.width(); ++x) {
            const EventWord e = sprite.event(x, y);
            // Each offending cell gets its own finding, so a level with many such cells reports
            // each of them.
            if (e != 0 && !doc.eventDefinitions.definition(eventId(e)).multiplayerAllowed)
                out.addAt(FindingSeverity::Error, "multiplayer-event", SpriteLayerIndex, x, y,
                          eventWordText(doc.eventDefinitions, e) + " at " + cellText(x, y)
                              + " is not allowed in a multiplayer level");
        }
}

void checkAnimTiles(const LevelDocument& doc, Findings& out)
{
    const std::uint32_t tiles = doc.tileset.tileCount;
    for (int slot = 0; slot < AnimTileCount; ++slot) {
        const AnimTile& anim = doc.animTile(slot);
        if (!anim.inUse)
            continue;
        const std::string name = "animated tile " + std::to_string(slot + 1);
        // An animation without frames gets this error only; its frames are not looked at.
        if (anim.frameCount() <= 0) {
            out.add(FindingSeverity::Error, "animation-without-frames", name + " has no frames");
            continue;
        }
        // With no tileset loaded nothing can tell a real frame from an unknown one, so frames go
        // unchecked here, just as in the unknown-tile check.
        if (tiles == 0)
            continue;
        for (int f = 0; f < anim.frameCount(); ++f) {
            const std::uint32_t word = anim.frame(f);
            // The rule of the unknown-tile check, so the checker and the save agree.
            if (word > 0xFFFF || Layer::isUnknownTile(TileWord(word), tiles, std::uint32_t(doc.animTileCount())))
                out.add(FindingSeverity::Error, "animation-frame-unknown",
                        name + " frame " + std::to_string(f + 1) + " is tile " + tileWordText(word)
                            + ", which the tileset (" + std::to_string(tiles) + " tiles) does not have");
        }
    }
}

// Where an event word stands: a cell of the event map, or a tile slot's
// default event (the event a brush of that tile paints).
struct EventPlace {
    // A cell place sets x and y; a tile-slot place sets only tile. The add lambda below depends on
    // exactly one of these being set.
    std::optional<std::uint32_t> x, y, tile;
    std::string text; // "at (3,2)", "of tile 12"
};

void checkEventWord(const EventDefinitionTable& events, EventWord e, const EventPlace& place, Findings& out)
{
    const auto add = [&](FindingSeverity severity, const char* check, std::string message) {
        // Without a tile, x and y are dereferenced, so every caller that leaves tile empty must
        // fill both.
        if (place.tile)
            out.addForTile(severity, check, *place.tile, std::move(message));
        else
            out.addAt(severity, check, SpriteLayerIndex, *place.x, *place.y, std::move(message));
    };
    const std::uint32_t id = eventId(e);
    // An undefined id ends the checks for this word: without a definition there are no parameter
    // ranges, and the generator check would mean nothing.
    if (events.definition(id).name.empty()) {
        add(FindingSeverity::Warning, "undefined-event",
            "the event " + std::to_string(id) + " " + place.text + " is not defined in QMP.ini");
        return;
    }
    if (undescribedEventBits(events, e) != 0)
        add(FindingSeverity::Warning, "event-parameters",
            eventWordText(events, e) + " " + place.text + " has bits set outside its parameters' ranges");
    // A generator keeps the id of the event it makes in the 8 bits that start at
    // FirstEventParameterBit. A value of 0, or one with no definition, is an error rather than a
    // warning.
    if (id == GeneratorEventId) {
        const std::uint32_t generated = (e >> FirstEventParameterBit) & 0xFF;
        if (generated == 0 || events.definition(generated).name.empty())
            add(FindingSeverity::Error, "generator-without-event",
                "the generator " + place.text + " generates "
                    + (generated == 0 ? std::string("no event")
                                      : "event " + std::to_string(generated) + ", which is not defined"));
    }
}

void checkEventWords(const LevelDocument& doc, Findings& out)
{
    const Layer& sprite = doc.layer(SpriteLayerIndex);
    for (std::uint32_t y = 0; y < sprite.height(); ++y)
        for (std::uint32_t x = 0; x < sprite.width(); ++x)
            if (const EventWord e = sprite.event(x, y))
                checkEventWord(doc.eventDefinitions, e, {x, y, std::nullopt, "at " + cellText(x, y)}, out);
    // Tile-slot default events are checked as well. Their place names the slot counted from 0,
    // while cells are counted from 1.
    for (std::uint32_t tile = 0; tile < doc.tileset.slots.size(); ++tile)
        if (const EventWord e = doc.tileset.slots[tile].tileEvent)
            checkEventWord(doc.eventDefinitions, e,
                           {std::nullopt, std::nullopt, tile, "of tile " + std::to_string(tile)}, out);
}

void checkStartEvent(const LevelDocument& doc, const LevelCheckSettings& settings, Findings& out)
{
    // The list is chosen by the level's multiplayer flag; an empty list means the setting was
    // missing, and the check is off.
    const std::vector<std::uint32_t>& wanted =
        doc.properties.multiplayer ? settings.multiplayerStartEvents : settings.startEvents;
    if (wanted.empty())
        return;
    const EventCells& events = doc.layer(SpriteLayerIndex).events();
    // Any nonzero event in the map whose id is in the list is enough to pass.
    const bool found = std::any_of(events.begin(), events.end(), [&](EventWord e) {
        return e != 0 && std::find(wanted.begin(), wanted.end(), eventId(e)) != wanted.end();
    });
    if (found)
        return;
    std::string names;
    for (std::uint32_t id : wanted) {
        // The ids are joined with " or ", and an id without a name falls back to "event N". With
        // the list {21,22} and 22 undefined, the text reads "<name of 21> or event 22".
        const std::string name = latin1ToUtf8(doc.eventDefinitions.definition(id).name);
        names += (names.empty() ? "" : " or ") + (name.empty() ? "event " + std::to_string(id) : name);
    }
    out.addOnLayer(FindingSeverity::Error, "no-start-position", SpriteLayerIndex,
                   std::string(doc.properties.multiplayer ? "the multiplayer level" : "the level")
                       + " has no start position: no " + names + " in the event map");
}

// With the sprite layer scrolled to its far corner every other layer stands
// at its speed's share of that place; a layer that does not repeat must
// reach that far, or the player sees past its edge.
void checkLayerReach(const LevelDocument& doc, Findings& out)
{
    const Layer& sprite = doc.layer(SpriteLayerIndex);
    // The far corner in 16.16 pixels: a sprite layer 100 cells wide at 32 pixels per cell is 3200
    // pixels, passed as 3200 << 16.
    const ParallaxOffsets offsets = parallaxOffsets(doc, SpriteLayerIndex, std::int64_t(sprite.width()) * 32 << 16,
                                                    std::int64_t(sprite.height()) * 32 << 16);
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& layer = doc.layer(i);
        if (i == SpriteLayerIndex || !layer.hasContent())
            continue;
        const LayerOffset& reach = offsets[std::size_t(i)];
        // Rounds up to whole 32-pixel cells, so an offset of 33 pixels needs 2 cells. The sign is
        // dropped, so a negative speed needs the same reach.
        const auto cellsNeeded = [](std::int64_t offset) {
            const std::int64_t pixels = offset < 0 ? -offset : offset;
            return (pixels + (std::int64_t(32) << 16) - 1) / (std::int64_t(32) << 16);
        };
        // A nonzero tileWidth or tileHeight is treated as repeating on that axis, so the axis
        // needs no cells.
        const std::int64_t needX = layer.tileWidth ? 0 : cellsNeeded(reach.x);
        const std::int64_t needY = layer.tileHeight ? 0 : cellsNeeded(reach.y);
        // The message reports the larger of the needed and present size on each axis, so an axis
        // that already reaches far enough shows its own size.
        if (needX <= std::int64_t(layer.width()) && needY <= std::int64_t(layer.height()))
            continue;
        out.addOnLayer(FindingSeverity::Warning, "layer-too-small", i,
                       "layer " + std::to_string(i + 1) + " is " + std::to_string(layer.width()) + " x "
                           + std::to_string(layer.height()) + " cells but at speed " + fixedPointText(layer.speedX)
                           + " x " + fixedPointText(layer.speedY) + " it needs "
                           + std::to_string(std::max<std::int64_t>(needX, layer.width())) + " x "
                           + std::to_string(std::max<std::int64_t>(needY, layer.height()))
                           + " to cover the sprite layer (or to repeat)");
    }
}

// The two warnings of the level writer, found before a save shows them.
void checkStorageLimits(const LevelDocument& doc, Findings& out)
{
    // The highest plain tile is taken only over layers with content, and it feeds the slot count
    // below.
    std::uint32_t highest = 0;
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& layer = doc.layer(i);
        if (!layer.hasContent())
            continue;
        highest = std::max(highest, layer.highestPlainTile());
        // Only horizontally repeating layers are checked, and this is only a warning.
        if (layer.tileWidth && !repeatingStoredWidth(layer.width()))
            out.addOnLayer(FindingSeverity::Warning, "layer-cannot-repeat", i,
                           "layer " + std::to_string(i + 1) + " repeats horizontally, but at a width of "
                               + std::to_string(layer.width())
                               + " it is too wide to be stored repeating: make the width a multiple of 4");
    }
    // The slots in use come from the tileset's count and the highest tile placed. Together with
    // the animated tiles they must fit within TileSlotCount, or the game cannot play the level.
    const std::uint32_t tiles = plainTileSlotsInUse(doc.tileset.tileCount, highest);
    const std::uint32_t anims = std::uint32_t(doc.animTileCount());
    if (!tileSlotsFit(tiles, anims))
        out.add(FindingSeverity::Error, "too-many-tiles",
                std::to_string(tiles) + " tiles and " + std::to_string(anims)
                    + " animated tiles pass the game's limit of " + std::to_string(TileSlotCount)
                    + ": the level can be saved but not played");
}

} // namespace

std::vector<LevelFinding> checkLevel(const LevelDocument& doc, const TilesetList& tilesets,
                                     const LevelCheckSettings& settings)
{
    // The tileset check runs first. Its early returns leave the tile count 0 for the two tile
    // checks that follow, which then stay silent.
    Findings out;
    checkTileset(doc, tilesets, out);
    checkUnknownTiles(doc, out);
    checkAnimTiles(doc, out);
    checkMultiplayerEvents(doc, out);
    checkEventWords(doc, out);
    checkStartEvent(doc, settings, out);
    checkLayerReach(doc, out);
    checkStorageLimits(doc, out);
    return out.take();
}

// Every severity other than Error reads as "warning".
const char* severityName(FindingSeverity severity)
{
    return severity == FindingSeverity::Error ? "error" : "warning";
}

} // namespace tsl
