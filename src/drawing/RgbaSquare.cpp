/*
 * Builds a coverage-weighted RGBA picture of a composed cell. tileCoverage turns a tile's palette
 * indices into one bitmask word per row, mirrored like the tile. rgbaSquare reads that mask with
 * the cell's 32-bit pixels and averages each block of 2^level pixels square.
 */
#include "drawing/RgbaSquare.h"

#include "drawing/DibSurface.h"


namespace tsl {

RgbaSquare rgbaSquare(const DibSurface& cell, const std::uint32_t (&covered)[TileSize], int level)
{
    RgbaSquare square;
    square.edge = tileEdgeAt(level);
    square.rgba.assign(std::size_t(square.edge) * square.edge * 4, 0);
    // Each output pixel covers block x block cell pixels; at level 1 the 16-pixel square averages
    // 2 x 2 blocks.
    const int block = 1 << level;
    for (int sy = 0; sy < square.edge; ++sy) {
        for (int sx = 0; sx < square.edge; ++sx) {
            std::uint32_t r = 0, g = 0, b = 0, count = 0;
            for (int y = sy * block; y < (sy + 1) * block; ++y) {
                const std::uint32_t* row = cell.row32(y);
                for (int x = sx * block; x < (sx + 1) * block; ++x) {
                    if (!(covered[y] >> x & 1))
                        continue;
                    r += row[x] >> 16 & 0xFF;
                    g += row[x] >> 8 & 0xFF;
                    b += row[x] & 0xFF;
                    ++count;
                }
            }
            // A block with nothing covered keeps the zero bytes from assign: transparent black.
            if (count == 0)
                continue;
            std::uint8_t* out = square.rgba.data() + (std::size_t(sy) * square.edge + sx) * 4;
            out[0] = std::uint8_t(r / count);
            out[1] = std::uint8_t(g / count);
            out[2] = std::uint8_t(b / count);
            // Alpha is the covered share of the block; at level 1 with 3 of 4 pixels covered it is
            // 3 * 255 / 4 = 191.
            out[3] = std::uint8_t(count * 255 / (std::uint32_t(block) * block));
        }
    }
    return square;
}

void tileCoverage(const TileRecord& tile, bool flip, std::uint32_t (&covered)[TileSize])
{
    for (int y = 0; y < TileSize; ++y) {
        std::uint32_t bits = 0;
        if (tile.present())
            for (int x = 0; x < TileSize; ++x)
                if (tile.image[y * TileSize + x] != 0)
                    bits |= 1u << (flip ? TileSize - 1 - x : x);
        covered[y] = bits;
    }
}

} // namespace tsl
