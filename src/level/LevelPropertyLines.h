#pragma once
// Every level-wide and per-layer property as a labelled text, in a fixed
// order: the dump writes them one per line and the diff compares them label
// by label, so both speak of a property in the same words. The editor's view
// position (current layer, scroll) travels in the file but is not level
// content: neither lists it, so scrolling around and saving changes nothing.
#include <string>
#include <vector>

namespace tsl {

class AnimTile;
class LevelDocument;

struct PropertyLine {
    std::string label; // "tileset", "layer 5 size", ...
    std::string value; // "\"Grassland.qmt\"", "171 x 43", ...
};

// The same labels in the same order for every level.
std::vector<PropertyLine> levelPropertyLines(const LevelDocument& doc);

// The frames and timing of a used animated-tile slot (slot counted from 0,
// shown from 1).
std::vector<PropertyLine> animTileLines(const AnimTile& anim, int slot);

} // namespace tsl
