// The grassland sheet: a sunny meadow with grass-edged ground, brick and
// stone platforms, wooden bridges, a pond, torches and a far mountain range.
// Light comes from the upper left everywhere.
#include "SampleTilesets.h"
#include "TilePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tsl::content {

namespace {

using namespace grassland;

struct Colours {
    Ramp sky, grass, dirt, stone, brick, water, wood, fire, leaf, flower, cloud, hill, mountain, gold, sand;
};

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

constexpr double Pi = std::numbers::pi;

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
// top-left and shaded at its bottom-right. `rounded` bevels the outer end.
void paintBricks(Tile t, const Ramp& brick, const Ramp& mortar, std::uint32_t seed, int roundLeft, int roundRight,
                 int darken)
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

// A wall torch: iron bracket, wooden handle, and a flame whose tip sways and
// whose height breathes from frame to frame.
void paintTorch(Tile t, const Colours& c, int frame)
{
    t.rect(14, 17, 17, 30, c.wood(5));
    t.rect(14, 17, 14, 30, c.wood(8));
    t.rect(17, 17, 17, 30, c.wood(2));
    t.rect(12, 16, 19, 18, c.stone(3)); // bracket
    t.rect(12, 16, 19, 16, c.stone(8));
    static constexpr double sway[4] = {0, 1.5, 0.5, -1.2};
    static constexpr double height[4] = {13, 15, 12, 14};
    for (int y = 0; y < 17; ++y)
        for (int x = 8; x < 24; ++x) {
            const double v = (16.5 - y) / height[frame]; // 0 at the wick, 1 at the tip
            if (v < 0 || v > 1)
                continue;
            const double centre = 16 + sway[frame] * v * v;
            const double halfWidth = 4.5 * std::sin(Pi * std::pow(1 - v, 0.7)) * (1 - v * 0.4);
            const double d = std::abs(x + 0.5 - centre) / std::max(halfWidth, 0.01);
            if (d > 1)
                continue;
            t.set(x, y, c.fire(static_cast<int>(11 - d * 6 - v * 5)));
        }
    t.set(15 + frame % 3, 1 + frame, c.fire(9)); // a spark
}

void paintFlower(Tile t, const Colours& c, const Ramp& petals)
{
    for (int y = 14; y < TileSide; ++y)
        t.set(16 + (y > 24 ? 1 : 0), y, c.leaf(5));
    for (int i = 0; i < 5; ++i) { // two leaves
        t.set(17 + i, 24 - i / 2, c.leaf(7));
        t.set(15 - i, 21 - i / 2, c.leaf(6));
    }
    for (int p = 0; p < 6; ++p) {
        const double a = p * Pi / 3;
        t.disc(16.5 + 4 * std::cos(a), 10.5 + 4 * std::sin(a), 2.8,
               [&](double dx, double dy) { return petals(dy < 0 ? 8 : 5); });
    }
    t.disc(16.5, 10.5, 2.5, [&](double dx, double dy) { return c.gold(dx + dy < 0 ? 9 : 6); });
}

// One half of a bush: overlapping leaf balls lit from the upper left.
void paintBush(Tile t, const Colours& c, bool left)
{
    const double cx = left ? 32 : 0;
    auto leafy = [&](double dx, double dy) {
        const double light = -(dx + dy) / 14;
        return c.leaf(5 + static_cast<int>(light * 4) + static_cast<int>(noise(static_cast<int>(dx + 40), static_cast<int>(dy + 40), 5) % 2));
    };
    t.disc(cx, 24, 14, leafy);
    t.disc(left ? 16 : 14, 24, 9, leafy);
    t.disc(left ? 24 : 8, 14, 9, leafy);
}

void paintMushroom(Tile t, const Colours& c)
{
    t.rect(13, 18, 19, 31, c.sand(8));
    t.rect(18, 18, 19, 31, c.sand(5));
    for (int y = 4; y < 19; ++y)
        for (int x = 3; x < 30; ++x) {
            const double dx = (x + 0.5 - 16.5) / 13, dy = (y + 0.5 - 18) / 14;
            if (dx * dx + dy * dy <= 1)
                t.set(x, y, c.flower(dx + dy < -0.6 ? 7 : (dx + dy < 0.3 ? 4 : 2)));
        }
    for (auto [x, y] : {std::pair{10, 11}, {18, 8}, {23, 13}, {14, 15}})
        t.disc(x, y, 1.8, [&](double, double) { return c.cloud(9); });
}

void paintSign(Tile t, const Colours& c)
{
    t.rect(14, 18, 17, 31, c.wood(4));
    t.rect(14, 18, 14, 31, c.wood(7));
    t.rect(3, 5, 28, 18, c.wood(7));
    t.rect(3, 5, 28, 5, c.wood(10));
    t.rect(3, 18, 28, 18, c.wood(2));
    t.rect(8, 11, 19, 12, c.brick(3)); // the arrow, painted on
    for (int i = 0; i < 5; ++i)
        t.rect(20 + i, 8 + i, 20 + i, 15 - i, c.brick(3));
}

// Distant hills for the background layer, in muted greens.
void paintHill(Tile t, const Colours& c, int kind, std::uint32_t seed)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            int top = 0;
            if (kind == 0)
                top = static_cast<int>(32 - std::sqrt(std::max(0.0, 1024.0 - (32 - x) * (32 - x)))); // rising
            else if (kind == 1)
                top = static_cast<int>(2 + 2 * std::cos(2 * Pi * x / 32.0 - Pi) + 2); // gentle top
            else if (kind == 2)
                top = static_cast<int>(32 - std::sqrt(std::max(0.0, 1024.0 - x * x)));
            if (y < top) {
                t.set(x, y, Clear);
                continue;
            }
            int shade = 5 + (noise(x / 2, y / 2, seed) % 4 == 0 ? 1 : 0);
            if (kind == 3 && (y + static_cast<int>(std::lround(2 * std::sin(x / 5.0)))) % 16 < 3)
                shade -= 1; // hedgerows between the far fields
            if (kind != 3 && y - top < 2)
                shade = 9; // the lit crest
            if ((noise(x / 4, y / 3, seed + 1) & 31) == 0)
                shade = 3; // far shrubs
            t.set(x, y, c.hill(shade));
        }
}

// A tree crown of four tiles: tile (qx, qy) is its quarter.
void paintCrown(Tile t, const Colours& c, int qx, int qy)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            const double gx = qx * 32 + x + 0.5 - 32, gy = qy * 32 + y + 0.5 - 30;
            const double bumps = 27 + 2.5 * std::sin(std::atan2(gy, gx) * 7);
            if (gx * gx + gy * gy > bumps * bumps)
                continue;
            const double light = -(gx + gy) / 40;
            const int clump = static_cast<int>(noise(static_cast<int>(gx + 64) / 5, static_cast<int>(gy + 64) / 5, 9) % 3);
            t.set(x, y, c.leaf(5 + static_cast<int>(light * 4) + clump - 1));
        }
    if (qy == 1) // the trunk leaving the crown
        for (int y = 22; y < TileSide; ++y)
            for (int x = 0; x < 6; ++x) {
                const int gx = qx ? x : 26 + x;
                t.set(gx, y, c.wood(qx ? 6 - x / 2 : 3 + x / 2));
            }
}

void paintTrunk(Tile t, const Colours& c)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 10; x < 22; ++x) {
            int shade = 7 - (x - 10) / 2;
            if ((noise(x, y / 5, 3) & 7) == 0)
                shade -= 2; // bark
            t.set(x, y, c.wood(shade));
        }
    for (int x = 6; x < 26; ++x) // roots spreading at the bottom
        if (std::abs(x - 16) < 10 - (31 - 26) && x > 7 && x < 25)
            t.rect(x, 28, x, 31, c.wood(4));
}

void paintFence(Tile t, const Colours& c)
{
    for (int post : {4, 20}) {
        t.rect(post, 6, post + 5, 31, c.wood(7));
        t.rect(post + 4, 6, post + 5, 31, c.wood(3));
        t.set(post + 2, 4, c.wood(8));
        t.rect(post + 1, 5, post + 4, 5, c.wood(8));
    }
    for (int rail : {11, 22}) {
        t.rect(0, rail, 31, rail + 3, c.wood(6));
        t.rect(0, rail, 31, rail, c.wood(9));
        t.rect(0, rail + 3, 31, rail + 3, c.wood(2));
    }
}

// Far mountains over the lowest sky band, with snow on the upper slopes:
// a rising and a falling slope make a wide mountain, the peak a small one.
void paintMountain(Tile t, const Colours& c, int kind)
{
    if (kind != 3)
        paintSkyBand(t, c.sky, 4);
    for (int x = 0; x < TileSide; ++x) {
        int top = 0;
        if (kind == 0)
            top = 31 - x;
        else if (kind == 1)
            top = std::abs(x - 16) * 2 + 1;
        else if (kind == 2)
            top = x;
        top = std::max(top, 0);
        for (int y = top; y < TileSide; ++y) {
            const bool lit = (kind == 0) || (kind == 1 && x < 16);
            int shade = (lit ? 6 : 3) + static_cast<int>(noise(x, y / 2, 12) % 2);
            const int snowLine = 10 + static_cast<int>(noise(x, 0, 4) % 4);
            if (kind != 3 && y < snowLine && y - top < 8)
                shade = lit ? 11 : 9;
            t.set(x, y, c.mountain(shade));
        }
    }
}

void paintLadder(Tile t, const Colours& c)
{
    for (int rail : {6, 23}) {
        t.rect(rail, 0, rail + 3, 31, c.wood(6));
        t.rect(rail, 0, rail, 31, c.wood(9));
    }
    for (int rung : {4, 12, 20, 28}) {
        t.rect(10, rung, 22, rung + 2, c.wood(5));
        t.rect(10, rung, 22, rung, c.wood(8));
    }
}

void paintSpikes(Tile t, const Colours& c)
{
    t.rect(0, 26, 31, 31, c.stone(3));
    t.rect(0, 26, 31, 26, c.stone(7));
    for (int s = 0; s < 4; ++s)
        for (int y = 6; y < 26; ++y) {
            const int half = (y - 6) * 4 / 20;
            for (int dx = -half; dx <= half; ++dx)
                t.set(s * 8 + 4 + dx, y, c.stone(dx < 0 ? 10 : (dx == 0 ? 8 : 4)));
        }
}

void paintFlag(Tile t, const Colours& c, bool top)
{
    t.rect(14, top ? 8 : 0, 17, 31, c.stone(8));
    t.rect(16, top ? 8 : 0, 17, 31, c.stone(4));
    if (!top)
        return;
    t.disc(16, 5, 4, [&](double dx, double dy) { return c.gold(dx + dy < -1 ? 9 : 6); });
    for (int y = 10; y < 24; ++y) // the pennant, waving
        for (int x = 18; x < 18 + (24 - y) + 2 + (y < 17 ? y - 10 : 24 - y) / 2; ++x)
            t.set(x, y, c.brick(7 + static_cast<int>(std::lround(std::sin(x / 3.0)))));
}

void paintBonusBlock(Tile t, const Colours& c)
{
    t.texture(c.gold, 5, 1, 21);
    for (int i = 0; i < TileSide; ++i)
        for (int w = 0; w < 2; ++w) {
            t.set(i, w, c.gold(9));
            t.set(w, i, c.gold(8));
            t.set(i, 31 - w, c.gold(1));
            t.set(31 - w, i, c.gold(2));
        }
    for (int y = 0; y < TileSide; ++y) // a star stamped in the middle
        for (int x = 0; x < TileSide; ++x) {
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double sector = 2 * Pi / 5;
            const double along = std::fmod(std::atan2(dy, dx) + Pi / 2 + 4 * Pi, sector) / sector; // 0 and 1 at a point
            if (r < 4.5 + 6.5 * std::abs(2 * along - 1))
                t.set(x, y, c.gold(dx + dy < 0 ? 9 : 7));
        }
}

void paintVine(Tile t, const Colours& c)
{
    for (int y = 0; y < TileSide; ++y) {
        const int x = 16 + static_cast<int>(std::lround(3 * std::sin(y / 5.0)));
        t.rect(x, y, x + 1, y, c.leaf(6));
        if (y % 8 == 3) {
            t.disc(x + (y % 16 ? 4 : -3), y + 1, 2.5, [&](double dx, double dy) { return c.leaf(dy < 0 ? 9 : 5); });
        }
    }
}

void paintCloud(Tile t, const Colours& c, int part)
{
    auto puff = [&](double cx, double cy, double r) {
        t.disc(cx, cy, r, [&](double dx, double dy) {
            const double light = -dy / r;
            return c.cloud(5 + static_cast<int>(light * 4) + (dy > r * 0.6 ? -2 : 0));
        });
    };
    if (part == 0) {
        puff(26, 22, 8);
        puff(36, 16, 12);
    } else if (part == 1) {
        puff(4, 16, 12);
        puff(16, 13, 11);
        puff(28, 16, 12);
        t.rect(0, 22, 31, 26, c.cloud(3));
    } else {
        puff(-4, 16, 12);
        puff(6, 22, 8);
    }
}

void paintSun(Tile t, const Colours& c)
{
    t.disc(16, 16, 14, [&](double dx, double dy) {
        const double r = std::sqrt(dx * dx + dy * dy);
        return r > 11 ? c.gold(7) : c.gold(9 - static_cast<int>(r / 6));
    });
}

} // namespace

imagewrite::Picture drawGrasslandTiles()
{
    imagewrite::Picture sheet = makeSheet(TileRows);
    const Colours c = makePalette(sheet);
    auto tile = [&](int n) { return Tile(sheet, n); };

    for (int band = 0; band < 5; ++band)
        paintSkyBand(tile(SkyBand0 + band), c.sky, band);
    for (int part = 0; part < 3; ++part)
        paintCloud(tile(CloudLeft + part), c, part);
    paintSun(tile(Sun), c);

    paintGroundEdge(tile(GrassLeft), c, 11, true, true);
    paintGrassTop(tile(GrassTop), c, 11, false);
    paintGrassTop(tile(GrassFlowers), c, 12, true);
    paintGroundEdge(tile(GrassRight), c, 11, false, true);
    paintDirt(tile(Dirt), c, 14);
    paintDirt(tile(DirtStones), c, 15);
    for (int i = 0; i < 3; ++i)
        tile(DirtStones).disc(7 + i * 9, 9 + (i % 2) * 12, 4, [&](double dx, double dy) {
            return c.stone(dx + dy < -2 ? 9 : (dx + dy < 2 ? 6 : 3));
        });
    paintGroundEdge(tile(DirtLeft), c, 14, true, false);
    paintGroundEdge(tile(DirtRight), c, 14, false, false);
    paintSlope(tile(SlopeUp), c, 18, true);
    paintSlope(tile(SlopeDown), c, 18, false);

    paintBricks(tile(BrickLeft), c.brick, c.stone, 20, true, false, 0);
    paintBricks(tile(BrickMiddle), c.brick, c.stone, 20, false, false, 0);
    paintBricks(tile(BrickRight), c.brick, c.stone, 20, false, true, 0);
    paintStoneBlock(tile(StoneBlock), c, 23, false);
    paintStoneBlock(tile(StoneCracked), c, 23, true);
    paintPlank(tile(PlankLeft), c, 25, -1);
    paintPlank(tile(PlankMiddle), c, 25, 0);
    paintPlank(tile(PlankRight), c, 25, 1);
    paintCrate(tile(Crate), c, 28);
    paintBricks(tile(BrickWall), c.brick, c.stone, 29, false, false, 3);

    for (int frame = 0; frame < 4; ++frame)
        paintWaterSurface(tile(WaterSurface0 + frame), c, frame);
    paintDeepWater(tile(DeepWater), c, -1);
    paintDeepWater(tile(DeepWaterWeed), c, -1);
    paintSeaweed(tile(DeepWaterWeed), c);
    for (int frame = 0; frame < 3; ++frame)
        paintDeepWater(tile(DeepWaterGlint0 + frame), c, frame);
    paintSandBed(tile(SandBed), c);

    for (int frame = 0; frame < 4; ++frame)
        paintTorch(tile(Torch0 + frame), c, frame);
    paintFlower(tile(FlowerRed), c, c.flower);
    paintFlower(tile(FlowerYellow), c, c.gold);
    paintBush(tile(BushLeft), c, true);
    paintBush(tile(BushRight), c, false);
    paintMushroom(tile(Mushroom), c);
    paintSign(tile(SignArrow), c);

    paintHill(tile(HillLeft), c, 0, 50);
    paintHill(tile(HillTop), c, 1, 50);
    paintHill(tile(HillRight), c, 2, 50);
    paintHill(tile(HillFill), c, 3, 50);
    paintTrunk(tile(TreeTrunk), c);
    paintCrown(tile(CrownTopLeft), c, 0, 0);
    paintCrown(tile(CrownTopRight), c, 1, 0);
    paintCrown(tile(CrownBottomLeft), c, 0, 1);
    paintCrown(tile(CrownBottomRight), c, 1, 1);
    paintFence(tile(Fence), c);

    for (int kind = 0; kind < 4; ++kind)
        paintMountain(tile(MountainLeft + kind), c, kind);
    paintLadder(tile(Ladder), c);
    paintSpikes(tile(Spikes), c);
    paintFlag(tile(FlagTop), c, true);
    paintFlag(tile(FlagPole), c, false);
    paintBonusBlock(tile(BonusBlock), c);
    paintVine(tile(Vine), c);
    return sheet;
}

imagewrite::Picture drawGrasslandMasks()
{
    imagewrite::Picture tiles = drawGrasslandTiles();
    imagewrite::Picture masks = makeSheet(TileRows);
    masks.palette[255 * 3] = masks.palette[255 * 3 + 1] = masks.palette[255 * 3 + 2] = 255;
    constexpr std::uint8_t Solid = 255;
    static constexpr int solidTiles[] = {GrassLeft, GrassTop, GrassFlowers, GrassRight, Dirt, DirtStones,
                                         DirtLeft, DirtRight, SlopeUp, SlopeDown, BrickLeft, BrickMiddle,
                                         BrickRight, StoneBlock, StoneCracked, Crate, BrickWall, BonusBlock,
                                         SandBed, Spikes};
    for (int n : solidTiles) {
        const Tile from(tiles, n);
        Tile to(masks, n);
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x)
                if (from.get(x, y) != Clear && !(n == SandBed && y < 19))
                    to.set(x, y, Solid);
    }
    // The planks carry the player on their boards only, never on the posts.
    for (int n : {PlankLeft, PlankMiddle, PlankRight})
        Tile(masks, n).rect(0, 2, 31, 13, Solid);
    return masks;
}

} // namespace tsl::content
