#include "drawing/TileDrawing.h"

#include "drawing/DibSurface.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

// An averaging pair read as one 64-bit word: B in bits 0-15, G in 16-31,
// R in 32-47 once summed. One addition adds all three components.
inline std::uint64_t packedPair(const ColourTables& tables, std::uint8_t index)
{
    std::uint64_t v;
    static_assert(sizeof(AveragingPair) == sizeof v);
    std::memcpy(&v, &tables.averaging()[index], sizeof v);
    return v;
}

// The mean colour of a block of 4^level pairs as a screen pixel.
struct Pixel32 {
    using Type = std::uint32_t;
    static Type fromSum(std::uint64_t sum, int level)
    {
        sum >>= 2 * level;
        return std::uint32_t((sum >> 16 & 0xFF0000) | (sum >> 8 & 0xFF00) | (sum & 0xFF));
    }
    static constexpr Type empty = EmptyTilePixel;
};

struct Pixel16 {
    using Type = std::uint16_t;
    static Type fromSum(std::uint64_t sum, int level)
    {
        sum >>= 2 * level;
        return std::uint16_t((sum >> 25 & 0x7C00) | (sum >> 14 & 0x3E0) | (sum >> 3 & 0x1F));
    }
    static constexpr Type empty = EmptyTilePixel16;
};

template <typename Format>
void writeSquare(const std::uint64_t* sums, int level, std::uint8_t* plain, std::uint8_t* mirrored,
                 std::ptrdiff_t stride)
{
    using P = typename Format::Type;
    const int n = tileEdgeAt(level);
    for (int y = 0; y < n; ++y) {
        P* p = plain ? reinterpret_cast<P*>(plain + y * stride) : nullptr;
        P* m = mirrored ? reinterpret_cast<P*>(mirrored + y * stride) : nullptr;
        for (int x = 0; x < n; ++x) {
            const P v = Format::fromSum(sums[y * n + x], level);
            if (p)
                p[x] = v;
            if (m)
                m[n - 1 - x] = v;
        }
    }
}

template <typename Format>
void fillSquare(int level, std::uint8_t* destination, std::ptrdiff_t stride)
{
    using P = typename Format::Type;
    const int n = tileEdgeAt(level);
    for (int y = 0; y < n; ++y) {
        P* row = reinterpret_cast<P*>(destination + y * stride);
        std::fill(row, row + n, Format::empty);
    }
}

// Sums 2 x 2 blocks of a (2n x 2n) grid of sums into an n x n grid.
void sumQuads(const std::uint64_t* from, int n, std::uint64_t* to)
{
    const int w = 2 * n;
    for (int y = 0; y < n; ++y) {
        const std::uint64_t* r0 = from + 2 * y * w;
        const std::uint64_t* r1 = r0 + w;
        for (int x = 0; x < n; ++x)
            to[y * n + x] = r0[2 * x] + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1];
    }
}

template <typename Format>
void drawLevels(const TileRecord& tile, const ColourTables& tables, const ReducedTargets& t)
{
    int deepest = -1;
    for (int z = 0; z < ZoomLevelCount; ++z)
        if (t.plain[z] || t.mirrored[z])
            deepest = z;
    if (deepest < 0)
        return;
    if (!tile.present()) {
        for (int z = 0; z <= deepest; ++z) {
            if (t.plain[z])
                fillSquare<Format>(z, t.plain[z], t.stride[z]);
            if (t.mirrored[z])
                fillSquare<Format>(z, t.mirrored[z], t.stride[z]);
        }
        return;
    }
    // Level 0 sums are the pairs themselves; each deeper level adds four
    // sums of the level above. Integer sums are exact, so this equals adding
    // the whole 2^z x 2^z block at once.
    std::uint64_t level0[32 * 32];
    std::uint64_t level1[16 * 16];
    std::uint64_t level2[8 * 8];
    std::uint64_t level3[4 * 4];
    const std::uint64_t* sums[ZoomLevelCount] = {level0, level1, level2, level3};
    for (int i = 0; i < TileSize * TileSize; ++i)
        level0[i] = packedPair(tables, tile.image[i]);
    if (deepest >= 1)
        sumQuads(level0, 16, level1);
    if (deepest >= 2)
        sumQuads(level1, 8, level2);
    if (deepest >= 3)
        sumQuads(level2, 4, level3);
    for (int z = 0; z <= deepest; ++z)
        if (t.plain[z] || t.mirrored[z])
            writeSquare<Format>(sums[z], z, t.plain[z], t.mirrored[z], t.stride[z]);
}

bool isCell(const DibSurface& s)
{
    return s.valid() && s.depth() == 32 && s.width() >= TileSize && s.height() >= TileSize;
}

} // namespace

void drawOpaque(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                std::ptrdiff_t stride, bool flip)
{
    const auto& direct = tables.direct();
    for (int y = 0; y < TileSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(destination + y * stride);
        if (!tile.present()) {
            std::fill(row, row + TileSize, EmptyTilePixel);
            continue;
        }
        const std::uint8_t* src = tile.image.data() + y * TileSize;
        if (flip)
            for (int x = 0; x < TileSize; ++x)
                row[TileSize - 1 - x] = direct[src[x]];
        else
            for (int x = 0; x < TileSize; ++x)
                row[x] = direct[src[x]];
    }
}

void drawReducedLevels(const TileRecord& tile, const ColourTables& tables, const ReducedTargets& targets)
{
    if (targets.depth == 16)
        drawLevels<Pixel16>(tile, tables, targets);
    else if (targets.depth == 32)
        drawLevels<Pixel32>(tile, tables, targets);
}

namespace {
// One zoom level, plain, at the given depth.
void drawOneReducedLevel(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                         std::ptrdiff_t stride, int level, int depth)
{
    if (level < 0 || level >= ZoomLevelCount)
        return;
    ReducedTargets t;
    t.depth = depth;
    t.plain[level] = destination;
    t.stride[level] = stride;
    drawReducedLevels(tile, tables, t);
}
} // namespace

void drawReduced(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                 std::ptrdiff_t stride, int level)
{
    drawOneReducedLevel(tile, tables, destination, stride, level, 32);
}

void drawReduced16(const TileRecord& tile, const ColourTables& tables, std::uint8_t* destination,
                   std::ptrdiff_t stride, int level)
{
    drawOneReducedLevel(tile, tables, destination, stride, level, 16);
}

void blendOver(const TileRecord& tile, const ColourTables& tables, DibSurface& cell, bool flip)
{
    if (!isCell(cell))
        return;
    const auto& threeQuarter = tables.threeQuarter();
    for (int y = 0; y < TileSize; ++y) {
        std::uint32_t* row = cell.row32(y);
        const std::uint8_t* src = tile.image.data() + y * TileSize;
        for (int x = 0; x < TileSize; ++x) {
            std::uint32_t& d = row[flip ? TileSize - 1 - x : x];
            const std::uint32_t background = tile.present() ? d : halve32(d);
            d = ((background >> 2) & 0x3F3F3Fu) + threeQuarter[src[x]];
        }
    }
}

void drawMask(const TileRecord& tile, DibSurface& cell, bool flip)
{
    if (!isCell(cell))
        return;
    for (int y = 0; y < TileSize; ++y) {
        std::uint32_t* row = cell.row32(y);
        const std::uint32_t bits = tile.mask[y];
        for (int x = 0; x < TileSize; ++x) {
            const bool solid = (bits >> x) & 1u;
            row[flip ? TileSize - 1 - x : x] = solid ? 0u : EmptyTilePixel;
        }
    }
}

void drawGeneratorMarker(DibSurface& cell, std::uint32_t colour)
{
    // k black outline, c the colour, s its half, '.' left alone.
    static constexpr const char* rows[] = {
        "kkkkkkkkk",
        "kcccccsk.",
        "kccccsk..",
        "kcccsk...",
        "kccsk....",
        "kcsk.....",
        "ksk......",
        "kk.......",
        "k........",
    };
    constexpr int size = 9;
    if (!cell.valid() || cell.depth() != 32 || cell.width() < size || cell.height() < size)
        return;
    const std::uint32_t shade = halve32(colour);
    for (int y = 0; y < size; ++y) {
        std::uint32_t* row = cell.row32(y);
        for (int x = 0; x < size; ++x) {
            switch (rows[y][x]) {
            case 'k': row[x] = 0; break;
            case 'c': row[x] = colour; break;
            case 's': row[x] = shade; break;
            default: break;
            }
        }
    }
}

void reduceInPlace(DibSurface& cell, int factor)
{
    if (!isCell(cell) || (factor != 2 && factor != 4 && factor != 8))
        return;
    // Each output pixel lands at or before the first pixel of its own block,
    // and after every block already read, so working in place is safe.
    // Quartering (factor 2) or taking a sixteenth (4, 8) of each sample
    // before adding keeps every component in its own byte.
    const int n = TileSize / factor;
    const int shift = factor == 2 ? 2 : 4;
    const std::uint32_t mask = factor == 2 ? 0x3F3F3Fu : 0x0F0F0Fu;
    // At factor 8 only 16 of the 64 pixels are taken: columns 0 and 4.
    const int columnStep = factor == 8 ? 4 : 1;
    for (int oy = 0; oy < n; ++oy) {
        for (int ox = 0; ox < n; ++ox) {
            std::uint32_t sum = 0;
            for (int y = 0; y < factor; ++y) {
                const std::uint32_t* row = cell.row32(oy * factor + y) + ox * factor;
                for (int x = 0; x < factor; x += columnStep)
                    sum += (row[x] >> shift) & mask;
            }
            cell.row32(oy)[ox] = sum;
        }
    }
}

} // namespace tsl
