/*
 * Implements the drawing kit: PaletteBuilder writes colour ramps into a picture's palette and
 * returns Ramp handles that turn shades into palette indices, while Tile maps tile-local
 * coordinates onto a sheet from makeSheet through its tile number's row and column. The noise and
 * dither helpers give repeatable per-pixel variation.
 */
#include "TilePainter.h"

#include <algorithm>

namespace tsl::content {

std::uint8_t Ramp::operator()(int shade) const
{
    // With first 16 and count 5, shade 7 clamps to 4 and gives index 20.
    return static_cast<std::uint8_t>(first_ + std::clamp(shade, 0, count_ - 1));
}

Ramp PaletteBuilder::addRamp(Rgb dark, Rgb middle, Rgb light, int count)
{
    const Ramp ramp(next_, count);
    for (int i = 0; i < count; ++i) {
        // Dark is reached at t 0, middle at 0.5 and light at 1. With count 5 the entries are dark,
        // halfway to middle, middle, halfway to light, light.
        const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        const Rgb& from = t < 0.5 ? dark : middle;
        const Rgb& to = t < 0.5 ? middle : light;
        const double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
        // Adding 0.5 rounds the blended channel to the nearest value.
        auto mix = [u](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * u + 0.5); };
        picture_.palette[(next_ + i) * 3] = mix(from.r, to.r);
        picture_.palette[(next_ + i) * 3 + 1] = mix(from.g, to.g);
        picture_.palette[(next_ + i) * 3 + 2] = mix(from.b, to.b);
    }
    next_ += count;
    return ramp;
}

std::uint32_t noise(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
        + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

int dither(int x, int y, int value256, int levels)
{
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // With value256 128 and levels 4: scaled 384, whole 1, part 8, so pixels whose matrix entry is
    // below 8 (half of them) get 2 and the rest 1.
    const int scaled = value256 * (levels - 1); // in 1/256 steps of a level
    const int whole = scaled / 256;
    const int part = (scaled % 256) / 16;
    return whole + (part > bayer[y & 3][x & 3] ? 1 : 0);
}

void Tile::set(int x, int y, std::uint8_t index)
{
    if (x < 0 || y < 0 || x >= TileSide || y >= TileSide)
        return;
    // Tile 23 sits in column 3, row 2, so its pixel (x, y) lands at (96 + x, 64 + y).
    const int px = (number_ % SheetColumns) * TileSide + x;
    const int py = (number_ / SheetColumns) * TileSide + y;
    picture_.pixels[static_cast<std::size_t>(py) * picture_.width + px] = index;
}

std::uint8_t Tile::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= TileSide || y >= TileSide)
        return Clear;
    return picture_.at((number_ % SheetColumns) * TileSide + x, (number_ / SheetColumns) * TileSide + y);
}

void Tile::fill(std::uint8_t index)
{
    rect(0, 0, TileSide - 1, TileSide - 1, index);
}

void Tile::rect(int x0, int y0, int x1, int y1, std::uint8_t index)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            set(x, y, index);
}

void Tile::texture(const Ramp& ramp, int base, int spread, std::uint32_t seed)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            set(x, y, ramp(base + static_cast<int>(noise(x, y, seed) % (spread + 1))));
}

void Tile::copyFrom(int number)
{
    const Tile other(picture_, number);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            set(x, y, other.get(x, y));
}

imagewrite::Picture makeSheet(int rows)
{
    imagewrite::Picture picture;
    picture.width = SheetColumns * TileSide;
    picture.height = rows * TileSide;
    // Every tile starts as Clear, so tiles never drawn stay transparent.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, Clear);
    return picture;
}

} // namespace tsl::content
