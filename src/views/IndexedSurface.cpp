#include "views/IndexedSurface.h"

#include "platform/Prompter.h"

#include <cstring>
#include <new>

namespace tsl {

namespace {

// A tile row is 32 bytes: two 16-byte vectors. The compiler turns these
// into plain SIMD loads, compares and masks on every target.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

struct Row32 {
    Bytes16 lo, hi;
};

inline Bytes16 load16(const std::uint8_t* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store16(std::uint8_t* p, Bytes16 v) { std::memcpy(p, &v, sizeof v); }

inline Bytes16 reversed(Bytes16 v)
{
#if defined(__clang__)
    return __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
#else
    return __builtin_shuffle(v, Bytes16{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
#endif
}

// Source row y of a tile as it lands in the cell: with flip, source column
// x goes to column 31 - x.
template <bool Flip>
inline Row32 tileRow(const TileRecord& tile, int y)
{
    const std::uint8_t* src = tile.image.data() + y * TileSize;
    if constexpr (Flip)
        return {reversed(load16(src + 16)), reversed(load16(src))};
    else
        return {load16(src), load16(src + 16)};
}

inline void storeRow(std::uint8_t* dst, const Row32& r)
{
    store16(dst, r.lo);
    store16(dst + 16, r.hi);
}

// Writes the source bytes where `write` is all ones, keeps the canvas elsewhere.
inline void storeSelected(std::uint8_t* dst, const Row32& r, Bytes16 writeLo, Bytes16 writeHi)
{
    store16(dst, (load16(dst) & ~writeLo) | (r.lo & writeLo));
    store16(dst + 16, (load16(dst + 16) & ~writeHi) | (r.hi & writeHi));
}

inline Bytes16 nonZero(Bytes16 v) { return reinterpret_cast<Bytes16>(v != 0); }

template <bool Flip>
void opaqueCell(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    for (int y = 0; y < TileSize; ++y)
        storeRow(rows[y] + x, tileRow<Flip>(tile, y));
}

template <bool Flip>
void transparentCell(std::uint8_t* const* rows, int x, const TileRecord& tile)
{
    const std::uint32_t opaque = tile.opaqueRows;
    for (int y = 0; y < TileSize; ++y) {
        const Row32 r = tileRow<Flip>(tile, y);
        if (opaque >> y & 1u)
            storeRow(rows[y] + x, r);
        else
            storeSelected(rows[y] + x, r, nonZero(r.lo), nonZero(r.hi));
    }
}

template <bool Flip>
void checkerboardCell(std::uint8_t* const* rows, int x, const TileRecord& tile, int phase)
{
    // Cell columns c with (c + y + phase) even are considered in row y. The
    // pattern is fixed to the cell, not to the source, so flipped and plain
    // neighbours form one seamless checkerboard; the phase follows the
    // layer's scroll position so the pattern stays put on the screen.
    constexpr Bytes16 evenColumns = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    constexpr Bytes16 oddColumns = ~evenColumns;
    for (int y = 0; y < TileSize; ++y) {
        const Row32 r = tileRow<Flip>(tile, y);
        const Bytes16 pattern = ((y + phase) & 1) ? oddColumns : evenColumns;
        storeSelected(rows[y] + x, r, nonZero(r.lo) & pattern, nonZero(r.hi) & pattern);
    }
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
    flip ? opaqueCell<true>(rows, x, tile) : opaqueCell<false>(rows, x, tile);
}

void IndexedSurface::blitTransparent(const TileRecord& tile, int x, int y, bool flip)
{
    if (!holdsCell(x, y))
        return;
    std::uint8_t* const* rows = rows_.data() + y;
    flip ? transparentCell<true>(rows, x, tile) : transparentCell<false>(rows, x, tile);
}

void IndexedSurface::blitCheckerboard(const TileRecord& tile, int x, int y, bool flip, int phase)
{
    if (!holdsCell(x, y))
        return;
    std::uint8_t* const* rows = rows_.data() + y;
    phase &= 1;
    flip ? checkerboardCell<true>(rows, x, tile, phase) : checkerboardCell<false>(rows, x, tile, phase);
}

void IndexedSurface::blitLayerTile(const TileRecord& tile, int x, int y, bool flip, int phase)
{
    if (tile.tileType == 1)
        blitCheckerboard(tile, x, y, flip, phase);
    else
        blitTransparent(tile, x, y, flip);
}

} // namespace tsl
