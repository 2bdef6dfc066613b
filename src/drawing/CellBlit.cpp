/*
 * Copies square 32-bit cells into a 32-bit or 16-bit frame surface and fills rectangles, clipping
 * each to the frame. A cell's pixels are written either as they are or with their colour bits
 * inverted. For a 16-bit frame, each pixel is first packed from 32 to 15 bits.
 */
#include "drawing/CellBlit.h"

#include "drawing/DibSurface.h"

#include <algorithm>

namespace tsl {

namespace {

struct Span {
    int left, top, right, bottom; // clipped, right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

Span clip(const DibSurface& frame, int x, int y, int width, int height)
{
    return {std::max(x, 0), std::max(y, 0), std::min(x + width, frame.width()), std::min(y + height, frame.height())};
}

std::uint16_t to555(std::uint32_t p)
{
    // Keeps the top five bits of each of the three low bytes, with the highest byte in the highest
    // field; the top byte is dropped.
    return std::uint16_t(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
}

} // namespace

void blitCell(const DibSurface& cell, int size, DibSurface& frame, int x, int y, RasterOp op)
{
    // The cell must be 32-bit and at least size by size. Any other frame depth than 32 is written
    // as 16-bit rows.
    if (!cell.valid() || !frame.valid() || cell.depth() != 32 || size > cell.width() || size > cell.height())
        return;
    const Span s = clip(frame, x, y, size, size);
    if (s.empty())
        return;
    const bool invert = op == RasterOp::Invert;
    for (int fy = s.top; fy < s.bottom; ++fy) {
        // The cell is read at the frame position minus (x, y), so clipping at the frame's edges
        // skips the same cell pixels.
        const std::uint32_t* from = cell.row32(fy - y);
        if (frame.depth() == 32) {
            std::uint32_t* to = frame.row32(fy);
            for (int fx = s.left; fx < s.right; ++fx)
                to[fx] = invert ? from[fx - x] ^ 0xFFFFFFu : from[fx - x];
        } else {
            std::uint16_t* to = frame.row16(fy);
            for (int fx = s.left; fx < s.right; ++fx)
                to[fx] = std::uint16_t(invert ? to555(from[fx - x]) ^ 0x7FFFu : to555(from[fx - x]));
        }
    }
}

void fillRect(DibSurface& frame, int x, int y, int width, int height, Rgb colour)
{
    if (!frame.valid())
        return;
    const Span s = clip(frame, x, y, width, height);
    if (s.empty())
        return;
    for (int fy = s.top; fy < s.bottom; ++fy) {
        if (frame.depth() == 32)
            std::fill(frame.row32(fy) + s.left, frame.row32(fy) + s.right, pixel32(colour));
        else
            std::fill(frame.row16(fy) + s.left, frame.row16(fy) + s.right, pixel16(colour));
    }
}

} // namespace tsl
