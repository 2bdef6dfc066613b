/*
 * Holds 32 strip surfaces, eight per zoom level, each 128 squares wide and two squares high. The
 * upper row holds the plain squares and the lower row the mirrored ones. createStrips must succeed
 * before anything is drawn, and buildTileCache renders every slot into both rows through
 * drawReducedLevels. copyCached then copies one clipped square into a frame of the same depth,
 * either as it is or inverted. Every reset or build bumps the revision, even one whose strips
 * could not be created.
 */
#include "drawing/TileCache.h"

#include "platform/StatusSink.h"
#include "tileset/Tileset.h"
#include "drawing/ColourTables.h"
#include "drawing/TileDrawing.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

// Row copies of a size known at compile time become a few wide moves, which
// is what keeps a frame of 4-pixel cells cheap to compose.
template <std::size_t RowBytes>
void copyRows(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
              std::ptrdiff_t dstStride, int rows)
{
    for (int y = 0; y < rows; ++y, src += srcStride, dst += dstStride)
        std::memcpy(dst, src, RowBytes);
}

void copyRowsAnySize(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                     std::ptrdiff_t dstStride, int rows, std::size_t rowBytes)
{
    // Full squares give 16, 32, 64 or 128 byte rows at 32 bits, and 16 to 64 at 16 bits. A 4-pixel
    // 16-bit square and any clipped square take the general loop.
    switch (rowBytes) {
    case 16: return copyRows<16>(src, srcStride, dst, dstStride, rows);
    case 32: return copyRows<32>(src, srcStride, dst, dstStride, rows);
    case 64: return copyRows<64>(src, srcStride, dst, dstStride, rows);
    case 128: return copyRows<128>(src, srcStride, dst, dstStride, rows);
    default:
        for (int y = 0; y < rows; ++y, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, rowBytes);
    }
}

// Inverting touches only the colour bits, so the pixels stay in the
// surface's format (0x00RRGGBB, or 5-5-5 with the top bit clear).
template <typename Pixel, Pixel ColourBits>
void invertRows(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                std::ptrdiff_t dstStride, int rows, int pixels)
{
    for (int y = 0; y < rows; ++y, src += srcStride, dst += dstStride) {
        const auto* s = reinterpret_cast<const Pixel*>(src);
        auto* d = reinterpret_cast<Pixel*>(dst);
        for (int x = 0; x < pixels; ++x)
            d[x] = Pixel(s[x] ^ ColourBits);
    }
}

} // namespace

// The surfaces exist from here on, but hold no pixels until createStrips.
TileCache::TileCache(Prompter& prompter, int screenDepth) : screenDepth_(screenDepth)
{
    for (auto& level : strips_)
        for (auto& strip : level)
            strip = std::make_unique<DibSurface>(prompter);
}

bool TileCache::createStrips()
{
    // One refusal is reported; the strips after it are left empty rather
    // than asking again 31 times.
    for (int z = 0; z < ZoomLevels; ++z) {
        const int s = tileEdgeAt(z);
        for (int k = 0; k < StripsPerLevel; ++k) {
            // Level 0 strips are 4096 x 64 pixels and level 3 strips 512 x 8.
            if (!stripOf(z, k).create(SlotsPerStrip * s, 2 * s, stripDepth())) {
                // A failure releases every strip, the ones already made too. copyCached then
                // returns false because its source is not valid.
                for (auto& level : strips_)
                    for (auto& strip : level)
                        strip->release();
                return false;
            }
        }
    }
    return true;
}

void TileCache::resetTileCache()
{
    ++revision_;
    // The tables are reset before the strips are recreated, so they are cleared even when creation
    // fails.
    tables_ = ColourTables();
    if (!createStrips())
        return;
    for (auto& level : strips_)
        for (auto& strip : level)
            strip->fill(EmptyTileColour);
}

void TileCache::buildTileCache(const Tileset& tileset, StatusSink& status)
{
    status.setStatus("Creating Tile cache");
    ++revision_;
    if (!createStrips())
        return;
    ColourTables& tables = tables_;
    tables.build(tileset.palette, 4);
    const int depth = stripDepth();
    const int bytesPerPixel = depth / 8;
    for (int t = 0; t < TileSlotCount; ++t) {
        ReducedTargets targets;
        targets.depth = depth;
        for (int z = 0; z < ZoomLevels; ++z) {
            const int s = tileEdgeAt(z);
            DibSurface& strip = stripOf(z, t / SlotsPerStrip);
            // Slot 300 at level 1 (s = 16) lands in strip 2 at pixel column 44 * 16 = 704.
            std::uint8_t* square = strip.bits() + (t % SlotsPerStrip) * s * bytesPerPixel;
            targets.plain[z] = square;
            // The mirrored square sits s rows below the plain one in the same strip.
            targets.mirrored[z] = square + s * strip.stride();
            targets.stride[z] = strip.stride();
        }
        drawReducedLevels(tileset.slots[std::size_t(t)], tables, targets);
    }
}

bool TileCache::copyCached(int slot, int level, bool flip, DibSurface& frame, int x, int y,
                           RasterOp op) const
{
    if (slot < 0 || slot >= TileSlotCount || level < 0 || level >= ZoomLevels)
        return false;
    const DibSurface& source = strip(level, slot / SlotsPerStrip);
    if (!source.valid() || !frame.valid() || frame.depth() != source.depth())
        return false;
    const int s = tileEdgeAt(level);
    // The part of the square inside the frame. Squares wholly outside go
    // first, so x + s cannot overflow for a position far away.
    if (x <= -s || y <= -s || x >= frame.width() || y >= frame.height())
        return true;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + s, frame.width());
    const int bottom = std::min(y + s, frame.height());
    const int bytesPerPixel = source.depth() / 8;
    // A square partly off the left edge starts left - x pixels into its strip square; at x = -3 it
    // skips 3 columns.
    const int sourceX = (slot % SlotsPerStrip) * s + (left - x);
    // flip reads from the lower, mirrored row of squares.
    const int sourceY = (flip ? s : 0) + (top - y);
    const std::uint8_t* src = source.bits() + sourceY * source.stride() + sourceX * bytesPerPixel;
    std::uint8_t* dst = frame.bits() + top * frame.stride() + left * bytesPerPixel;
    const int rows = bottom - top;
    const int pixels = right - left;
    // The invert path picks the pixel width from the depth and flips only the colour bits.
    if (op == RasterOp::Copy)
        copyRowsAnySize(src, source.stride(), dst, frame.stride(), rows, std::size_t(pixels) * bytesPerPixel);
    else if (bytesPerPixel == 4)
        invertRows<std::uint32_t, 0x00FFFFFFu>(src, source.stride(), dst, frame.stride(), rows, pixels);
    else
        invertRows<std::uint16_t, 0x7FFF>(src, source.stride(), dst, frame.stride(), rows, pixels);
    return true;
}

} // namespace tsl
