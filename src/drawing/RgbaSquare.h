#pragma once
// A composed 32 x 32 cell as a picture with an alpha channel, for pictures
// that are laid over others (a rendered layer): the view's cell pixels plus
// which of them are covered, reduced to the zoom's size by a box filter in
// which the uncovered pixels count as transparent.
#include "drawing/TileDrawing.h"

#include <cstdint>
#include <vector>

namespace tsl {

class DibSurface;

// Pixels as R, G, B, A bytes in this order, rows of `edge` pixels.
struct RgbaSquare {
    int edge = 0;
    std::vector<std::uint8_t> rgba;
};

// `covered`: bit x of word y set where the cell's pixel (x, y) is opaque.
// The colour of a reduced pixel is the mean of its covered pixels, its alpha
// the covered share; a square with no covered pixel is all transparent.
RgbaSquare rgbaSquare(const DibSurface& cell, const std::uint32_t (&covered)[TileSize], int level);

// The covered pixels of a tile as drawn: every pixel not of palette index 0,
// mirrored with the tile. The empty tile covers nothing.
void tileCoverage(const TileRecord& tile, bool flip, std::uint32_t (&covered)[TileSize]);

} // namespace tsl
