#pragma once
// The operations that turn a tile slot into true-colour pixels: opaque copy,
// box-filtered reduction (32 or 16 bits per pixel), translucent overlay,
// mask picture, generator marker, and the reduction of a composed cell.
// All per-pixel work is integer and table driven (ColourTables).
#include "tileset/TileRecord.h"
#include "drawing/ColourTables.h"

#include <cstddef>
#include <cstdint>

namespace tsl {

class DibSurface;

constexpr int ZoomLevelCount = 4;

// Tile edge in pixels at zoom level 0..3: 32, 16, 8, 4.
constexpr int tileEdgeAt(int level) { return TileSize >> level; }

// 32 x 32 pixels of 32 bits at destination (rows `stride` bytes apart): the
// direct colour of every index, index 0 included; with flip source column x
// lands in column 31 - x. The empty tile is a flat EmptyTilePixel square.
void drawOpaque(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                std::ptrdiff_t stride, bool flip);

// The tile reduced to (32 >> level) pixels square, each pixel the mean of its
// 2^level x 2^level source block; 32 or 16 (5-5-5) bits per pixel.
void drawReduced(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                 std::ptrdiff_t stride, int level);
void drawReduced16(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                   std::ptrdiff_t stride, int level);

// Where one tile's reduced squares go, per zoom level: the plain square and
// optionally its mirror image (left to right). Null pointers skip a square.
struct ReducedTargets {
    int depth = 32; // 32 or 16
    std::uint8_t* plain[ZoomLevelCount] = {};
    std::uint8_t* mirrored[ZoomLevelCount] = {};
    std::ptrdiff_t stride[ZoomLevelCount] = {};
};

// All requested squares of a tile in one pass: the block sums of each level
// are made from the level above, so the deeper levels cost little. The
// result is exactly that of drawReduced / drawReduced16.
void drawReducedLevels(const TileRecord& tile, const ColourTables& tables, const ReducedTargets& targets);

// The operations below work on a 32-bit surface of at least 32 x 32 pixels
// (the one-cell surface of a view) and leave any other surface untouched.

// Translucent overlay: each pixel keeps a quarter of itself and gets three
// quarters of the tile's colour. The empty tile halves the cell first.
void blendOver(const TileRecord& tile, const ColourTables& tables, DibSurface& cell, bool flip);

// The collision mask as a picture: solid pixels black, the others
// EmptyTilePixel.
void drawMask(const TileRecord& tile, DibSurface& cell, bool flip);

// The generator marker: a small right triangle with a black outline in the
// top-left corner, filled with `colour` and shaded with its half.
void drawGeneratorMarker(DibSurface& cell, std::uint32_t colour);

// Reduces a composed 32 x 32 cell by factor 2, 4 or 8 into its top-left
// corner (rows stay 32 pixels apart). At factor 8 only block columns 0 and 4
// are sampled. Any other factor leaves the cell as it is.
void reduceInPlace(DibSurface& cell, int factor);

} // namespace tsl
