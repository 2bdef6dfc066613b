/*
 * Lists the differences between two documents as text lines. Properties come first, then each
 * layer's cells, the event map, tile slots and animated tiles, in that order. Changed cells are
 * grouped by changedCellRects into rectangles that share one old and one new word. Properties and
 * animated tiles compare the label and value lines from the property-line functions, position by
 * position.
 */
#include "level/LevelDiff.h"

#include "level/ChangedCellRects.h"
#include "level/LevelCellText.h"
#include "level/LevelDocument.h"
#include "level/LevelPropertyLines.h"

namespace tsl {

namespace {

const char* const Arrow = " \xE2\x86\x92 "; // " → "

void propertyDifferences(const std::vector<PropertyLine>& a, const std::vector<PropertyLine>& b,
                         std::vector<std::string>& out)
{
    // Both lists come from the same function with the same labels in order.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].value != b[i].value)
            out.push_back(a[i].label + ": " + a[i].value + Arrow + b[i].value);
}

std::string whereText(const CellChangeRect& r)
{
    // A one-cell rectangle is named by its one cell; a larger one by both corners, each counted
    // from 1.
    if (r.cells() == 1)
        return "1 cell at " + cellText(r.x0, r.y0);
    return std::to_string(r.cells()) + " cells in " + cellText(r.x0, r.y0) + "-" + cellText(r.x1, r.y1);
}

void cellDifferences(const Layer& a, const Layer& b, std::vector<std::string>& out)
{
    // Layers are numbered from 1 in the text, although index() counts from 0.
    const std::string name = "layer " + std::to_string(a.index() + 1);
    for (const CellChangeRect& r : changedCellRects<TileWord>(a.tiles(), a.width(), a.height(), b.tiles(),
                                                             b.width(), b.height()))
        out.push_back(name + ": " + whereText(r) + ": tile " + tileWordText(r.oldWord) + Arrow
                      + tileWordText(r.newWord));
}

void eventDifferences(const LevelDocument& a, const LevelDocument& b, std::vector<std::string>& out)
{
    const Layer& la = a.layer(SpriteLayerIndex);
    const Layer& lb = b.layer(SpriteLayerIndex);
    for (const CellChangeRect& r : changedCellRects<EventWord>(la.events(), la.width(), la.height(), lb.events(),
                                                              lb.width(), lb.height()))
        out.push_back("events: " + whereText(r) + ": " + eventWordText(a.eventDefinitions, r.oldWord) + Arrow
                      + eventWordText(a.eventDefinitions, r.newWord));
}

void tileSlotDifferences(const LevelDocument& a, const LevelDocument& b, std::vector<std::string>& out)
{
    // Slots are compared up to the smaller slot list, and numbered from 0 as in the checker.
    for (std::size_t i = 0; i < a.tileset.slots.size() && i < b.tileset.slots.size(); ++i) {
        const TileRecord& sa = a.tileset.slots[i];
        const TileRecord& sb = b.tileset.slots[i];
        if (sa.tileType != sb.tileType)
            out.push_back("tile " + std::to_string(i) + " type: " + std::to_string(sa.tileType) + Arrow
                          + std::to_string(sb.tileType));
        if (sa.tileEvent != sb.tileEvent)
            out.push_back("tile " + std::to_string(i) + " event: " + eventWordText(a.eventDefinitions, sa.tileEvent)
                          + Arrow + eventWordText(a.eventDefinitions, sb.tileEvent));
    }
}

void animTileDifferences(const LevelDocument& a, const LevelDocument& b, std::vector<std::string>& out)
{
    for (int slot = 0; slot < AnimTileCount; ++slot) {
        const AnimTile& aa = a.animTile(slot);
        const AnimTile& ab = b.animTile(slot);
        const std::string name = "animated tile " + std::to_string(slot + 1);
        if (!aa.inUse && !ab.inUse)
            continue;
        // An animation present on one side only is shown on one line from that side's property
        // lines. Each label loses its "animated tile N " prefix, so "animated tile 3 speed"
        // becomes "speed", and pop_back drops the last comma.
        if (aa.inUse != ab.inUse) {
            const std::vector<PropertyLine> lines = animTileLines(aa.inUse ? aa : ab, slot);
            std::string text = name + (aa.inUse ? " removed:" : " added:");
            for (const PropertyLine& line : lines)
                text += " " + line.label.substr(name.size() + 1) + " " + line.value + ",";
            text.pop_back();
            out.push_back(text);
            continue;
        }
        // When both sides use the slot, each of its property lines is compared like the level's
        // properties.
        propertyDifferences(animTileLines(aa, slot), animTileLines(ab, slot), out);
    }
}

} // namespace

std::vector<std::string> levelDifferences(const LevelDocument& a, const LevelDocument& b)
{
    std::vector<std::string> out;
    // Property lines come first, so size and speed changes appear before the cell changes that may
    // follow from them.
    propertyDifferences(levelPropertyLines(a), levelPropertyLines(b), out);
    for (int i = 0; i < LayerCount; ++i)
        cellDifferences(a.layer(i), b.layer(i), out);
    eventDifferences(a, b, out);
    tileSlotDifferences(a, b, out);
    animTileDifferences(a, b, out);
    return out;
}

} // namespace tsl
