/*
 * Turns a level document into text that diffs well. levelDump writes the property lines first,
 * then each layer's cell runs in layer order, then the sprite layer's events, then the tile slots
 * that have a type or an event, then the fields of each animated tile in use. Every section walks
 * rows top to bottom and columns left to right, so the order of the lines depends only on the
 * level's contents.
 */
#include "level/LevelDump.h"

#include "level/LevelCellText.h"
#include "level/LevelDocument.h"
#include "level/LevelPropertyLines.h"

#include <algorithm>

namespace tsl {

namespace {

void appendLines(const std::vector<PropertyLine>& lines, std::string& out)
{
    for (const PropertyLine& line : lines)
        out += line.label + ": " + line.value + "\n";
}

// Empty cells (word 0) print nothing. A run ends at the next empty cell or at the next multiple of
// DumpRunColumns, and each run gets its own line, named with its first and last cell.
void appendCellRuns(const Layer& layer, std::string& out)
{
    const std::string name = "layer " + std::to_string(layer.index() + 1) + " ";
    for (std::uint32_t y = 0; y < layer.height(); ++y) {
        const TileWord* row = layer.tileRow(y);
        std::uint32_t x = 0;
        while (x < layer.width()) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const std::uint32_t start = x;
            // With a width of 100 and cells 30 to 40 filled, chunkEnd is min(100, 32) = 32. That
            // gives one line for 30-31 and a second for 32-40, whose chunkEnd is 64.
            const std::uint32_t chunkEnd = std::min(layer.width(), (x / DumpRunColumns + 1) * DumpRunColumns);
            std::string words;
            while (x < chunkEnd && row[x] != 0)
                words += " " + tileWordText(row[x++]);
            out += name + cellText(start, y) + "-" + cellText(x - 1, y) + ":" + words + "\n";
        }
    }
}

// Only the sprite layer's events are listed: one line for each cell whose event word is non-zero.
void appendEvents(const LevelDocument& doc, std::string& out)
{
    const Layer& sprite = doc.layer(SpriteLayerIndex);
    for (std::uint32_t y = 0; y < sprite.height(); ++y)
        for (std::uint32_t x = 0; x < sprite.width(); ++x)
            if (const EventWord e = sprite.event(x, y))
                out += "event " + cellText(x, y) + ": " + eventWordText(doc.eventDefinitions, e) + "\n";
}

void appendTileSlots(const LevelDocument& doc, std::string& out)
{
    for (std::size_t i = 0; i < doc.tileset.slots.size(); ++i) {
        const TileRecord& slot = doc.tileset.slots[i];
        if (slot.tileType != 0)
            out += "tile " + std::to_string(i) + " type: " + std::to_string(slot.tileType) + "\n";
        if (slot.tileEvent != 0)
            out += "tile " + std::to_string(i) + " event: " + eventWordText(doc.eventDefinitions, slot.tileEvent)
                   + "\n";
    }
}

} // namespace

std::string levelDump(const LevelDocument& doc)
{
    std::string out;
    appendLines(levelPropertyLines(doc), out);
    for (int i = 0; i < LayerCount; ++i)
        appendCellRuns(doc.layer(i), out);
    appendEvents(doc, out);
    appendTileSlots(doc, out);
    for (int slot = 0; slot < AnimTileCount; ++slot)
        if (doc.animTile(slot).inUse)
            appendLines(animTileLines(doc.animTile(slot), slot), out);
    return out;
}

} // namespace tsl
