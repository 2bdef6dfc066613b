/*
 * Owns one 64-byte-aligned pixel buffer and its size and depth. create allocates the buffer within
 * byteLimit_ and tells the user through the Prompter when that fails. fill and darken work per
 * pixel according to the depth. convertForDisplay swaps a 32-bit buffer for a new 5-5-5 one of the
 * same size.
 */
#include "drawing/DibSurface.h"

#include "platform/Prompter.h"

#include <algorithm>
#include <new>

namespace tsl {

namespace {
// Cache-line alignment lets the pixel loops use wide loads on any row start
// whose offset is a multiple of the vector size.
constexpr std::align_val_t PixelAlignment{64};
} // namespace

void DibSurface::AlignedDelete::operator()(std::uint8_t* p) const
{
    ::operator delete[](p, PixelAlignment);
}

DibSurface::Buffer DibSurface::allocate(std::size_t bytes)
{
    // The nothrow form yields null on failure, and create and convertForDisplay report that null.
    void* p = ::operator new[](bytes, PixelAlignment, std::nothrow);
    return Buffer(static_cast<std::uint8_t*>(p));
}

DibSurface::DibSurface(Prompter& prompter, std::size_t byteLimit)
    : prompter_(prompter), byteLimit_(byteLimit)
{
}

void DibSurface::release()
{
    pixels_.reset();
    width_ = height_ = depth_ = 0;
}

bool DibSurface::create(int width, int height, int depth)
{
    // An unchanged request returns early and keeps the existing pixels.
    if (width == width_ && height == height_ && depth == depth_ && pixels_)
        return true;
    // Any other request frees the old buffer first, so a failure leaves the surface empty.
    release();
    const bool sane = width > 0 && height > 0 && (depth == 16 || depth == 32);
    const std::size_t perRow = sane ? std::size_t(width) * std::size_t(depth / 8) : 0;
    // Comparing height with limit / perRow avoids overflowing perRow * height. For example, with
    // the default 1 GiB limit and a 32-bit width of 8192, perRow is 32768 and the height may be at
    // most 32768.
    const bool fits = sane && std::size_t(height) <= byteLimit_ / perRow;
    if (fits)
        pixels_ = allocate(perRow * std::size_t(height));
    // This covers both a size that was refused and an allocation that failed.
    if (!pixels_) {
        prompter_.message("Internal Error: Could not create DIB (you might be out of memory)",
                          PromptIcon::Stop);
        return false;
    }
    width_ = width;
    height_ = height;
    depth_ = depth;
    return true;
}

void DibSurface::fill(Rgb colour)
{
    if (!pixels_)
        return;
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    if (depth_ == 32) {
        auto* p = reinterpret_cast<std::uint32_t*>(bits());
        std::fill(p, p + count, pixel32(colour));
    } else {
        auto* p = reinterpret_cast<std::uint16_t*>(bits());
        std::fill(p, p + count, pixel16(colour));
    }
}

void DibSurface::darken()
{
    if (!pixels_)
        return;
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    if (depth_ == 32) {
        auto* p = reinterpret_cast<std::uint32_t*>(bits());
        for (std::size_t i = 0; i < count; ++i)
            p[i] = halve32(p[i]);
    } else {
        // The same halving on the three 5-bit components.
        auto* p = reinterpret_cast<std::uint16_t*>(bits());
        for (std::size_t i = 0; i < count; ++i)
            p[i] = std::uint16_t((p[i] >> 1) & 0x3DEF);
    }
}

void DibSurface::convertForDisplay(int screenDepth)
{
    if (screenDepth != 16 || depth_ != 32 || !pixels_)
        return;
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    Buffer converted = allocate(count * 2);
    if (!converted) {
        // The 32-bit pixels stay: still drawable, only slower to show.
        prompter_.message("Internal Error: Could not create DIB (you might be out of memory)",
                          PromptIcon::Stop);
        return;
    }
    const auto* from = reinterpret_cast<const std::uint32_t*>(bits());
    auto* to = reinterpret_cast<std::uint16_t*>(converted.get());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        // Takes the top five bits of each 8-bit component. For example, 0x00FF8040 gives 8 + 0x200
        // + 0x7C00 = 0x7E08.
        to[i] = std::uint16_t((p >> 3 & 0x1F) + (p >> 6 & 0x3E0) + (p >> 9 & 0x7C00));
    }
    // The 32-bit buffer is freed here. The depth change halves stride(), and with it the row
    // access.
    pixels_ = std::move(converted);
    depth_ = 16;
}

} // namespace tsl
