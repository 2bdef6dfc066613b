#pragma once
// The small picture a file manager shows for a level: the part of the world
// the sprite layer fills (its filled cells and events; the whole layer when
// it has none), every layer laid over each other as the game shows them at
// scroll 0, scaled to fit a square. A cell is drawn in the mean colour of its
// tile's visible pixels, so the picture costs one pass over the cells and
// needs no tile cache; a level whose tileset is not loaded still shows where
// its tiles are, in a neutral grey.
#include <cstdint>
#include <vector>

namespace tsl {

class LevelDocument;

struct Thumbnail {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows top first, R, G, B, A
};

// The longer side is `size` pixels (size >= 1).
Thumbnail makeThumbnail(const LevelDocument& doc, int size);

} // namespace tsl
