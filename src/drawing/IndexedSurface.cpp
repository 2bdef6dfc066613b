#include "drawing/IndexedSurface.h"

#include "platform/Prompter.h"

#include <cstring>
#include <new>

namespace tsl {

namespace {

// A tile row is 32 bytes: one 32-byte vector. The compiler turns the vector
// operations into SSE2 pairs, or single AVX2 instructions in the clones
// made for processors that have them.
using Row = std::uint8_t __attribute__((vector_size(32)));

// The row helpers are always inlined, so no 32-byte vector ever crosses a
// call and the ABI note about passing them does not apply.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define TSL_ALWAYS_INLINE inline __attribute__((always_inline))
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TSL_SIMD_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TSL_SIMD_CLONES
#endif

TSL_ALWAYS_INLINE Row loadRow(const std::uint8_t* p)
{
    Row v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TSL_ALWAYS_INLINE void storeRow(std::uint8_t* p, Row v) { std::memcpy(p, &v, sizeof v); }

// Source row y of a tile as it lands in the cell: with flip, source column
// x goes to column 31 - x.
template <bool Flip>
TSL_ALWAYS_INLINE Row tileRow(const TileRecord& tile, int y)
{
    const Row r = loadRow(tile.image.data() + y * TileSize);
    if constexpr (!Flip)
        return r;
#if defined(__clang__)
    return __builtin_shufflevector(r, r, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                   14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
#else
    return __builtin_shuffle(r, Row{31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                    13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
#endif
}

// Writes the source bytes where `write` is all ones, keeps the canvas elsewhere.
TSL_ALWAYS_INLINE void storeSelected(std::uint8_t* dst, Row r, Row write)
{
    storeRow(dst, (loadRow(dst) & ~write) | (r & write));
}

TSL_ALWAYS_INLINE Row nonZero(Row v) { return reinterpret_cast<Row>(v != 0); }

template <bool Flip>
TSL_ALWAYS_INLINE void opaqueCell(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    for (int y = 0; y < TileSize; ++y)
        storeRow(rows[y] + x, tileRow<Flip>(tile, y));
}

template <bool Flip>
TSL_ALWAYS_INLINE void transparentCell(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    const std::uint32_t opaque = tile.opaqueRows;
    if (opaque == 0xFFFFFFFFu)
        return opaqueCell<Flip>(rows, x, tile);
    // A row marked in opaqueRows is written whole; the mask does it without
    // a branch per row, which mixed tiles would mispredict.
    for (int y = 0; y < TileSize; ++y) {
        const Row r = tileRow<Flip>(tile, y);
        const std::uint8_t wholeRow = std::uint8_t(0u - (opaque >> y & 1u));
        storeSelected(rows[y] + x, r, nonZero(r) | wholeRow);
    }
}

template <bool Flip>
TSL_ALWAYS_INLINE void checkerboardCell(std::uint8_t* const* rows, int x, const TileRecord& tile, int phase)
{
    // Cell columns c with (c + y + phase) even are considered in row y. The
    // pattern is fixed to the cell, not to the source, so flipped and plain
    // neighbours form one seamless checkerboard; the phase follows the
    // layer's scroll position so the pattern stays put on the screen.
    constexpr Row evenColumns = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0,
                                 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    const Row first = phase ? ~evenColumns : evenColumns;
    for (int y = 0; y < TileSize; ++y) {
        const Row r = tileRow<Flip>(tile, y);
        storeSelected(rows[y] + x, r, nonZero(r) & ((y & 1) ? ~first : first));
    }
}

TSL_SIMD_CLONES void opaquePlain(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    opaqueCell<false>(rows, x, tile);
}
TSL_SIMD_CLONES void opaqueFlipped(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    opaqueCell<true>(rows, x, tile);
}
TSL_SIMD_CLONES void transparentPlain(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    transparentCell<false>(rows, x, tile);
}
TSL_SIMD_CLONES void transparentFlipped(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    transparentCell<true>(rows, x, tile);
}
TSL_SIMD_CLONES void checkerboardPlain(std::uint8_t* const* rows, int x, const TileRecord& tile, int phase)
{
    checkerboardCell<false>(rows, x, tile, phase);
}
TSL_SIMD_CLONES void checkerboardFlipped(std::uint8_t* const* rows, int x, const TileRecord& tile, int phase)
{
    checkerboardCell<true>(rows, x, tile, phase);
}

} // namespace

IndexedSurface::IndexedSurface(Prompter& prompter, std::size_t byteLimit)
    : prompter_(prompter), byteLimit_(byteLimit)
{
}

bool IndexedSurface::resize(int clientWidth, int clientHeight)
{
    if (pixels_ && clientWidth == clientWidth_ && clientHeight == clientHeight_)
        return true;
    pixels_.reset();
    rows_.clear();
    clientWidth_ = clientHeight_ = 0;
    stride_ = 0;
    const bool sane = clientWidth >= 0 && clientHeight >= 0 && clientWidth <= (1 << 24)
                      && clientHeight <= (1 << 24);
    // Width + 67 rounded down to a multiple of 4: the 64 margin pixels fit
    // and every row starts on a 4-byte boundary.
    const std::size_t stride = sane ? (std::size_t(clientWidth) + 67) & ~std::size_t(3) : 0;
    const std::size_t height = sane ? std::size_t(clientHeight) + 2 * Margin : 0;
    if (sane && height <= byteLimit_ / stride)
        pixels_.reset(new (std::nothrow) std::uint8_t[stride * height]);
    if (!pixels_) {
        prompter_.message("Internal Error: Could not create DIB (you might be out of memory)",
                          PromptIcon::Stop);
        return false;
    }
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    stride_ = std::ptrdiff_t(stride);
    rows_.resize(height);
    for (std::size_t y = 0; y < height; ++y)
        rows_[y] = pixels_.get() + y * stride;
    return true;
}

bool IndexedSurface::holdsCell(int x, int y) const
{
    return pixels_ && x >= 0 && y >= 0 && x <= width() - TileSize && y <= height() - TileSize;
}

void IndexedSurface::fillCell(int x, int y, std::uint8_t index)
{
    if (!holdsCell(x, y))
        return;
    for (int r = 0; r < TileSize; ++r)
        std::memset(rows_[std::size_t(y + r)] + x, index, TileSize);
}

void IndexedSurface::blitOpaque(const TileRecord& tile, int x, int y, bool flip)
{
    if (!holdsCell(x, y))
        return;
    std::uint8_t* const* rows = rows_.data() + y;
    flip ? opaqueFlipped(rows, x, tile) : opaquePlain(rows, x, tile);
}

void IndexedSurface::blitTransparent(const TileRecord& tile, int x, int y, bool flip)
{
    if (!holdsCell(x, y))
        return;
    std::uint8_t* const* rows = rows_.data() + y;
    flip ? transparentFlipped(rows, x, tile) : transparentPlain(rows, x, tile);
}

void IndexedSurface::blitCheckerboard(const TileRecord& tile, int x, int y, bool flip, int phase)
{
    if (!holdsCell(x, y))
        return;
    std::uint8_t* const* rows = rows_.data() + y;
    phase &= 1;
    flip ? checkerboardFlipped(rows, x, tile, phase) : checkerboardPlain(rows, x, tile, phase);
}

void IndexedSurface::blitLayerTile(const TileRecord& tile, int x, int y, bool flip, int phase)
{
    if (tile.tileType == 1)
        blitCheckerboard(tile, x, y, flip, phase);
    else
        blitTransparent(tile, x, y, flip);
}

} // namespace tsl
