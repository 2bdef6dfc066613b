// The grassland terrain: sky, grass-edged ground, brick, stone and wooden
// platforms, and the pond.
#include "GrasslandArt.h"

#include <algorithm>
#include <cmath>

namespace tsl::content::grassland_art {

namespace {

// Grass surface height at column x (blades stick up to four pixels above 6).
int grassTop(int x, std::uint32_t seed)
{
    return 6 - static_cast<int>(noise(x, 0, seed) % 5) + ((x & 1) ? 1 : 0);
}

// Grass over the dirt from `surface` down: a bright lip, the turf, and a
// ragged dark fringe where the roots hang into the earth.
void paintGrassColumn(Tile t, const Colours& c, int x, int surface, std::uint32_t seed)
{
    const int fringe = surface + 9 + static_cast<int>(noise(x, 5, seed) % 4);
    for (int y = 0; y < TileSide; ++y) {
        if (y < surface)
            t.set(x, y, Clear);
        else if (y < surface + 2)
            t.set(x, y, c.grass(10 + (y - surface) % 2));
        else if (y < fringe - 2)
            t.set(x, y, c.grass(6 + static_cast<int>(noise(x, y, seed) % 3) - (y - surface) / 4));
        else if (y < fringe)
            t.set(x, y, c.grass(2));
        else if (y == fringe)
            t.set(x, y, c.dirt(2));
    }
}

} // namespace

Colours makePalette(imagewrite::Picture& sheet)
{
    PaletteBuilder p(sheet);
    Colours c;
    c.sky = p.addRamp({38, 70, 160}, {92, 152, 232}, {206, 232, 255}, 16);
    c.grass = p.addRamp({14, 64, 18}, {66, 160, 40}, {180, 236, 96}, 12);
    c.dirt = p.addRamp({44, 24, 12}, {128, 78, 40}, {206, 156, 96}, 12);
    c.stone = p.addRamp({36, 38, 48}, {118, 120, 132}, {214, 216, 226}, 12);
    c.brick = p.addRamp({64, 18, 14}, {168, 72, 46}, {238, 156, 112}, 12);
    c.water = p.addRamp({6, 26, 84}, {30, 104, 196}, {180, 226, 255}, 12);
    c.wood = p.addRamp({54, 30, 12}, {142, 92, 44}, {218, 174, 104}, 12);
    c.fire = p.addRamp({120, 16, 0}, {244, 140, 0}, {255, 252, 190}, 12);
    c.leaf = p.addRamp({8, 40, 24}, {38, 112, 50}, {126, 196, 92}, 12);
    c.flower = p.addRamp({90, 0, 34}, {222, 40, 84}, {255, 186, 206}, 10);
    c.cloud = p.addRamp({146, 160, 196}, {212, 218, 238}, {255, 255, 255}, 10);
    c.hill = p.addRamp({34, 78, 72}, {80, 142, 104}, {156, 206, 152}, 12);
    c.mountain = p.addRamp({54, 56, 98}, {104, 106, 156}, {244, 244, 255}, 12);
    c.gold = p.addRamp({100, 66, 0}, {224, 182, 22}, {255, 250, 172}, 10);
    c.sand = p.addRamp({112, 90, 50}, {202, 180, 112}, {252, 238, 184}, 10);
    return c;
}


// The sky gradient runs over the five band tiles, 160 pixels from dark to light.
void paintSkyBand(Tile t, const Ramp& sky, int band)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            t.set(x, y, sky(dither(x, y, (band * TileSide + y) * 256 / 160, sky.count())));
}

// Ground under the grass: brown earth with darker clods and pale pebbles.
void paintDirt(Tile t, const Colours& c, std::uint32_t seed)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            const std::uint32_t n = noise(x, y, seed);
            int shade = 4 + static_cast<int>(n % 3);
            if ((noise(x / 3, y / 3, seed + 7) & 15) == 0)
                shade -= 2; // clods
            t.set(x, y, c.dirt(shade));
        }
    for (int i = 0; i < 5; ++i) { // pebbles with a lit top
        const int px = 2 + static_cast<int>(noise(i, 1, seed) % 27), py = 2 + static_cast<int>(noise(i, 2, seed) % 27);
        t.set(px, py, c.dirt(9));
        t.set(px + 1, py, c.dirt(8));
        t.set(px, py + 1, c.dirt(3));
        t.set(px + 1, py + 1, c.dirt(2));
    }
}

void paintGrassTop(Tile t, const Colours& c, std::uint32_t seed, bool flowers)
{
    paintDirt(t, c, seed);
    for (int x = 0; x < TileSide; ++x)
        paintGrassColumn(t, c, x, grassTop(x, seed), seed);
    if (!flowers)
        return;
    for (int i = 0; i < 4; ++i) {
        const int fx = 3 + i * 8 + static_cast<int>(noise(i, 3, seed) % 3);
        const int fy = 5 + static_cast<int>(noise(i, 4, seed) % 3);
        const Ramp& petals = i % 2 ? c.gold : c.flower;
        t.set(fx, fy - 1, petals(7));
        t.set(fx - 1, fy, petals(6));
        t.set(fx + 1, fy, petals(5));
        t.set(fx, fy + 1, petals(4));
        t.set(fx, fy, c.gold(9));
    }
}

// Ground whose left (or right) side is exposed: a rounded corner of turf and
// a dark earth rim.
void paintGroundEdge(Tile t, const Colours& c, std::uint32_t seed, bool left, bool grass)
{
    if (grass)
        paintGrassTop(t, c, seed, false);
    else
        paintDirt(t, c, seed);
    for (int y = 0; y < TileSide; ++y) {
        const int wobble = static_cast<int>(noise(0, y / 4, seed) % 2);
        int edge = 3 + wobble; // columns before the earth begins
        if (grass && y < 10)
            edge = std::max(edge, 10 - y);
        for (int i = 0; i < TileSide; ++i) {
            const int x = left ? i : TileSide - 1 - i;
            if (i < edge)
                t.set(x, y, Clear);
            else if (i < edge + 2 && t.get(x, y) != Clear)
                t.set(x, y, grass && y < 12 ? c.grass(3) : c.dirt(1 + (left ? 1 : 0)));
        }
    }
}

void paintSlope(Tile t, const Colours& c, std::uint32_t seed, bool up)
{
    paintDirt(t, c, seed);
    for (int i = 0; i < TileSide; ++i) {
        const int x = up ? i : TileSide - 1 - i;
        const int surface = TileSide - 1 - i - 4 + static_cast<int>(noise(i, 0, seed) % 3);
        paintGrassColumn(t, c, x, std::max(surface, 0) , seed);
        for (int y = 0; y < std::max(surface, 0); ++y)
            t.set(x, y, Clear);
    }
}

// Bricks of 16 x 8 in staggered courses with mortar, each brick lit at its
// top-left and shaded at its bottom-right; the rounded ends are bevelled.
// `darken` takes shades off for bricks in shadow.
void paintBricks(Tile t, const Ramp& brick, const Ramp& mortar, std::uint32_t seed, bool roundLeft,
                 bool roundRight, int darken)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            const int course = y / 8;
            const int bx = x + (course % 2 ? 8 : 0);
            const int cellX = bx % 16, cellY = y % 8;
            const std::uint32_t brickId = noise(bx / 16, course, seed);
            int shade = 6 + static_cast<int>(brickId % 3) - darken;
            if (cellY == 7 || cellX == 15) {
                t.set(x, y, mortar(3 - darken / 2));
                continue;
            }
            if (cellY == 0 || cellX == 0)
                shade += 3;
            else if (cellY == 6 || cellX == 14)
                shade -= 2;
            shade += (noise(x, y, seed) % 5 == 0) ? -1 : 0;
            t.set(x, y, brick(shade));
        }
    auto bevel = [&](bool leftSide) {
        for (int y = 0; y < TileSide; ++y) {
            const int cut = y < 4 ? 4 - y : (y > 27 ? y - 27 : 0);
            for (int i = 0; i < TileSide && i <= cut + 1; ++i) {
                const int x = leftSide ? i : TileSide - 1 - i;
                t.set(x, y, i < cut ? Clear : brick(leftSide ? 9 : 2));
            }
        }
    };
    if (roundLeft)
        bevel(true);
    if (roundRight)
        bevel(false);
}

// A square stone block with a raised bevel.
void paintStoneBlock(Tile t, const Colours& c, std::uint32_t seed, bool cracked)
{
    t.texture(c.stone, 5, 2, seed);
    for (int i = 0; i < TileSide; ++i) {
        for (int w = 0; w < 3; ++w) {
            t.set(i, w, c.stone(10 - w));
            t.set(w, i, c.stone(9 - w));
            t.set(i, TileSide - 1 - w, c.stone(1 + w));
            t.set(TileSide - 1 - w, i, c.stone(2 + w));
        }
    }
    if (!cracked)
        return;
    int x = 20;
    for (int y = 3; y < 28; ++y) { // a zigzag crack with a lit lower lip
        x += (noise(0, y, seed) % 3) - 1;
        t.set(x, y, c.stone(0));
        t.set(x + 1, y, c.stone(8));
        if (y == 14)
            for (int b = 0; b < 7; ++b)
                t.set(x - b, y + b / 2, c.stone(0));
    }
}

// A wooden plank platform at the top of the tile; the end pieces stand on a
// post with a diagonal strut.
void paintPlank(Tile t, const Colours& c, std::uint32_t seed, int end)
{
    for (int y = 2; y <= 13; ++y)
        for (int x = 0; x < TileSide; ++x) {
            int shade = 6 + static_cast<int>((noise(x / 6, y, seed) % 3)); // grain
            if (y == 2)
                shade = 10;
            else if (y == 13)
                shade = 1;
            else if (y == 8)
                shade = 3; // the gap between two boards
            if (x % 16 == 15)
                shade = 2;
            t.set(x, y, c.wood(shade));
        }
    for (int x : {4, 20}) { // nails
        t.set(x, 5, c.stone(9));
        t.set(x, 11, c.stone(9));
    }
    if (end == 0)
        return;
    const int post = end < 0 ? 6 : 22;
    t.rect(post, 14, post + 4, 31, c.wood(4));
    t.rect(post, 14, post, 31, c.wood(8));
    t.rect(post + 4, 14, post + 4, 31, c.wood(2));
    for (int i = 0; i < 14; ++i) { // strut from the post up under the boards
        const int x = end < 0 ? post + 5 + i : post - 1 - i;
        for (int w = 0; w < 3; ++w)
            t.set(x, 28 - i - w, c.wood(w == 0 ? 7 : 3));
    }
}

void paintCrate(Tile t, const Colours& c, std::uint32_t seed)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            t.set(x, y, c.wood(5 + static_cast<int>(noise(x / 8, y, seed) % 2) + (y % 8 == 0 ? 2 : 0)));
    for (int i = 0; i < TileSide; ++i) { // the frame and the cross brace
        for (int w = 0; w < 3; ++w) {
            t.set(i, w, c.wood(9));
            t.set(w, i, c.wood(8));
            t.set(i, TileSide - 1 - w, c.wood(2));
            t.set(TileSide - 1 - w, i, c.wood(3));
        }
        if (i > 2 && i < 29) {
            t.set(i, i, c.wood(9));
            t.set(i + 1, i, c.wood(2));
            t.set(i, 31 - i, c.wood(9));
            t.set(i + 1, 31 - i, c.wood(2));
        }
    }
}

// Water surface: a wave of period 32 pixels moving a quarter period each
// frame, a foam line, and the water below getting darker with depth.
void paintWaterSurface(Tile t, const Colours& c, int frame)
{
    for (int x = 0; x < TileSide; ++x) {
        const double phase = 2 * Pi * (x / 32.0 + frame / 4.0);
        const int surface = 8 + static_cast<int>(std::lround(2.5 * std::sin(phase) + std::sin(2 * phase + 1)));
        for (int y = 0; y < TileSide; ++y) {
            if (y < surface)
                t.set(x, y, Clear);
            else if (y == surface)
                t.set(x, y, c.water(11));
            else if (y == surface + 1)
                t.set(x, y, c.water(9));
            else
                t.set(x, y, c.water(dither(x, y, 200 - (y - surface) * 3, 8)));
        }
        if ((x + frame * 8) % 32 == 5) // a glint riding the crest
            t.set(x, surface + 3, c.water(10));
    }
}

// Deep water: the darker blue of the lower pond with faint light bands; the
// glint frames move the bands down a third of the tile each.
void paintDeepWater(Tile t, const Colours& c, int band)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            int shade = dither(x, y, 110, 8);
            if (band >= 0) {
                const double wave = std::sin(2 * Pi * (x / 32.0 + (y + band * 11) / 32.0)) + std::sin(2 * Pi * (2 * x / 32.0 - y / 32.0));
                if (wave > 1.3)
                    shade += 2;
            }
            t.set(x, y, c.water(shade));
        }
}

void paintSeaweed(Tile t, const Colours& c)
{
    for (int strand = 0; strand < 3; ++strand) {
        const int base = 6 + strand * 10;
        const int height = 14 + strand * 5;
        for (int i = 0; i < height; ++i) {
            const int x = base + static_cast<int>(std::lround(2 * std::sin(i / 4.0 + strand)));
            t.set(x, 31 - i, c.leaf(6 + (i % 3 == 0)));
            t.set(x + 1, 31 - i, c.leaf(3));
        }
    }
}

void paintSandBed(Tile t, const Colours& c)
{
    paintDeepWater(t, c, -1);
    for (int x = 0; x < TileSide; ++x) {
        const int top = 20 + static_cast<int>(std::lround(1.5 * std::sin(x / 5.0)));
        for (int y = top; y < TileSide; ++y)
            t.set(x, y, c.sand(y == top ? 8 : 4 + static_cast<int>(noise(x, y, 77) % 3)));
    }
    t.disc(9, 22, 2.5, [&](double dx, double dy) { return c.stone(dx + dy < 0 ? 9 : 5); }); // a pebble
}

} // namespace tsl::content::grassland_art
