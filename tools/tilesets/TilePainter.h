#pragma once
// The small drawing kit of the sample tileset sources: colour ramps placed in
// an 8-bit palette, a sheet of 32 x 32 tiles ten to a row (the 320-pixel
// width the tileset compiler reads), and a handful of shapes and textures.
// Everything is a pure function of its arguments, so the build draws the
// same bytes every time.
#include "ImageWrite.h"

#include <cstdint>

namespace tsl::content {

constexpr int TileSide = 32;
constexpr int SheetColumns = 10;
constexpr std::uint8_t Clear = 0; // the index the compiler treats as transparent

struct Rgb {
    int r, g, b;
};

// A run of palette entries from dark to light through a middle colour.
class Ramp {
public:
    Ramp() = default;
    Ramp(int first, int count) : first_(first), count_(count) {}
    // Shade 0 is the darkest; shades outside the ramp are clamped.
    std::uint8_t operator()(int shade) const;
    int count() const { return count_; }

private:
    int first_ = 0;
    int count_ = 1;
};

// Hands out palette entries from index 16 upward (the range the compiler
// keeps as it is and flags as the tileset's own colours).
class PaletteBuilder {
public:
    explicit PaletteBuilder(imagewrite::Picture& picture) : picture_(picture) {}
    Ramp addRamp(Rgb dark, Rgb middle, Rgb light, int count);

private:
    imagewrite::Picture& picture_;
    int next_ = 16;
};

// A deterministic 32-bit hash of a position and a seed, for textures.
std::uint32_t noise(int x, int y, std::uint32_t seed);
// 0..3 from the 4 x 4 ordered dither matrix scaled to `levels` steps, for
// smooth gradients in few shades.
int dither(int x, int y, int value256, int levels);

// One tile of a sheet: coordinates are tile-local, writes outside are dropped.
class Tile {
public:
    Tile(imagewrite::Picture& picture, int number) : picture_(picture), number_(number) {}
    void set(int x, int y, std::uint8_t index);
    std::uint8_t get(int x, int y) const;
    void fill(std::uint8_t index);
    void rect(int x0, int y0, int x1, int y1, std::uint8_t index); // inclusive corners
    // A disc; `shade(dx, dy)` gives the index for an offset from the centre.
    template <typename ShadeFn>
    void disc(double cx, double cy, double radius, ShadeFn shade)
    {
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius)
                    set(x, y, shade(dx, dy));
            }
    }
    // Noise texture over the whole tile: shade base + (0..spread) per pixel.
    void texture(const Ramp& ramp, int base, int spread, std::uint32_t seed);
    // Copies another tile of the same sheet.
    void copyFrom(int number);
    int number() const { return number_; }

private:
    imagewrite::Picture& picture_;
    int number_;
};

// A blank sheet of `rows` rows of tiles, palette all black.
imagewrite::Picture makeSheet(int rows);

} // namespace tsl::content
