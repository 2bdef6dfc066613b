#pragma once
// A true-colour off-screen surface: one plain top-down pixel buffer with no
// row padding, 32 bits per pixel (0x00RRGGBB) or 16 bits per pixel (5-5-5).
// The views compose cells on one, the tile cache keeps its strips in them,
// and the UI wraps the buffer in an image without copying it.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tsl {

class Prompter;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

constexpr std::uint32_t pixel32(Rgb c)
{
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

// 5-5-5 with the top bit clear.
constexpr std::uint16_t pixel16(Rgb c)
{
    return std::uint16_t((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
}

// Half brightness of a whole 32-bit pixel; the mask stops each component's
// low bit from borrowing into its neighbour.
constexpr std::uint32_t halve32(std::uint32_t p) { return (p >> 1) & 0x7F7F7Fu; }

class DibSurface {
public:
    // Beyond this many bytes a surface is refused as an allocation failure.
    // The largest real user (a full-screen frame) needs a few tens of MiB;
    // the limit keeps a corrupt size from asking the system for terabytes.
    static constexpr std::size_t DefaultByteLimit = std::size_t(1) << 30;

    explicit DibSurface(Prompter& prompter, std::size_t byteLimit = DefaultByteLimit);
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Makes a width x height surface of 16 or 32 bits per pixel (contents
    // undefined). Nothing happens when all three values are unchanged. On
    // failure the user is told, the surface is left with no pixels, and the
    // caller goes on; the result says whether pixels exist.
    bool create(int width, int height, int depth);
    // Frees the pixels; the surface is as new.
    void release();

    // Every pixel becomes the colour.
    void fill(Rgb colour);
    // Every pixel at half brightness.
    void darken();
    // On a 16-bit screen a 32-bit surface is turned into a 16-bit one of the
    // same size; otherwise nothing happens.
    void convertForDisplay(int screenDepth);

    bool valid() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    std::ptrdiff_t stride() const { return std::ptrdiff_t(width_) * (depth_ / 8); }
    std::size_t byteCount() const { return std::size_t(stride()) * std::size_t(height_); }

    std::uint8_t* bits() { return pixels_.get(); }
    const std::uint8_t* bits() const { return pixels_.get(); }
    std::uint32_t* row32(int y) { return reinterpret_cast<std::uint32_t*>(bits() + y * stride()); }
    const std::uint32_t* row32(int y) const { return reinterpret_cast<const std::uint32_t*>(bits() + y * stride()); }
    std::uint16_t* row16(int y) { return reinterpret_cast<std::uint16_t*>(bits() + y * stride()); }
    const std::uint16_t* row16(int y) const { return reinterpret_cast<const std::uint16_t*>(bits() + y * stride()); }

private:
    struct AlignedDelete {
        void operator()(std::uint8_t* p) const;
    };
    using Buffer = std::unique_ptr<std::uint8_t[], AlignedDelete>;
    static Buffer allocate(std::size_t bytes);

    Prompter& prompter_;
    std::size_t byteLimit_;
    Buffer pixels_;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
};

} // namespace tsl
