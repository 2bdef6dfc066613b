// The grassland scenery: torches, plants and props, the far hills, trees,
// clouds and mountains.
#include "GrasslandArt.h"

#include <algorithm>
#include <cmath>

namespace tsl::content::grassland_art {

// A wall torch: iron bracket, wooden handle, and a flame whose tip sways and
// whose height breathes from frame to frame.
void paintTorch(Tile t, const Colours& c, int frame)
{
    // The handle is three shades: a mid-tone body, a lit left column and a shaded right column,
    // which keeps the light coming from the upper left.
    t.rect(14, 17, 17, 30, c.wood(5));
    t.rect(14, 17, 14, 30, c.wood(8));
    t.rect(17, 17, 17, 30, c.wood(2));
    t.rect(12, 16, 19, 18, c.stone(3)); // bracket
    t.rect(12, 16, 19, 16, c.stone(8));
    // Both tables are indexed by frame, so frame must be 0 to 3.
    static constexpr double sway[4] = {0, 1.5, 0.5, -1.2};
    static constexpr double height[4] = {13, 15, 12, 14};
    for (int y = 0; y < 17; ++y)
        for (int x = 8; x < 24; ++x) {
            // With frame 0 (height 13), row 16 gives v = 0.5/13 ≈ 0.04 and row 4 gives 12.5/13 ≈
            // 0.96; rows 0 to 3 give v > 1 and are skipped, so taller frames reach higher rows.
            const double v = (16.5 - y) / height[frame]; // 0 at the wick, 1 at the tip
            if (v < 0 || v > 1)
                continue;
            // The drift grows with v squared, so the base stays at column 16 and only the tip
            // leans by the full sway, for example 1.5 pixels right in frame 1.
            const double centre = 16 + sway[frame] * v * v;
            // sin(Pi * (1 - v)^0.7) is zero at both v = 0 and v = 1, so the flame narrows to
            // nothing at the wick and at the tip.
            const double halfWidth = 4.5 * std::sin(Pi * std::pow(1 - v, 0.7)) * (1 - v * 0.4);
            // The floor of 0.01 keeps the division finite where halfWidth is zero at the wick.
            const double d = std::abs(x + 0.5 - centre) / std::max(halfWidth, 0.01);
            if (d > 1)
                continue;
            // The centre near the wick gets shade 11, and shades fall toward the edge and the tip;
            // d = 1 and v = 1 give 0.
            t.set(x, y, c.fire(static_cast<int>(11 - d * 6 - v * 5)));
        }
    // The spark walks one row down per frame: (15, 1), (16, 2), (17, 3), then back to (15, 4).
    t.set(15 + frame % 3, 1 + frame, c.fire(9)); // a spark
}

void paintFlower(Tile t, const Colours& c, const Ramp& petals)
{
    // The stem is column 16, stepping to column 17 below row 24.
    for (int y = 14; y < TileSide; ++y)
        t.set(16 + (y > 24 ? 1 : 0), y, c.leaf(5));
    // Each leaf climbs half a pixel per step: the right one from (17, 24) to (21, 22), the left
    // one from (15, 21) to (11, 19).
    for (int i = 0; i < 5; ++i) { // two leaves
        t.set(17 + i, 24 - i / 2, c.leaf(7));
        t.set(15 - i, 21 - i / 2, c.leaf(6));
    }
    // Six petals, 60 degrees apart on a circle of radius 4, each with its upper half lighter.
    for (int p = 0; p < 6; ++p) {
        const double a = p * Pi / 3;
        t.disc(16.5 + 4 * std::cos(a), 10.5 + 4 * std::sin(a), 2.8,
               [&](double dx, double dy) { return petals(dy < 0 ? 8 : 5); });
    }
    // The centre is painted last so it covers the inner ends of the petals.
    t.disc(16.5, 10.5, 2.5, [&](double dx, double dy) { return c.gold(dx + dy < 0 ? 9 : 6); });
}

// One half of a bush: overlapping leaf balls lit from the upper left.
void paintBush(Tile t, const Colours& c, bool left)
{
    // The big ball is centred on the seam between the two halves, at x = 32 of the left tile and x
    // = 0 of the right one, so the halves join into one bush.
    const double cx = left ? 32 : 0;
    auto leafy = [&](double dx, double dy) {
        // Pixels toward the upper left of each ball get lighter; dx + dy = -14 adds 4 shades.
        const double light = -(dx + dy) / 14;
        // The +40 keeps the noise coordinates positive across the whole ball, and the noise adds 0
        // or 1 shade per pixel.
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
    // The cap is the upper part of an ellipse centred at (16.5, 18) with radii 13 and 14, cut off
    // at row 18 where the stem begins.
    for (int y = 4; y < 19; ++y)
        for (int x = 3; x < 30; ++x) {
            const double dx = (x + 0.5 - 16.5) / 13, dy = (y + 0.5 - 18) / 14;
            if (dx * dx + dy * dy <= 1)
                t.set(x, y, c.flower(dx + dy < -0.6 ? 7 : (dx + dy < 0.3 ? 4 : 2)));
        }
    // Four pale spots use the brightest cloud shade.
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
    // The arrow head is a column per step from x = 20, each one row shorter at top and bottom,
    // narrowing to a point.
    for (int i = 0; i < 5; ++i)
        t.rect(20 + i, 8 + i, 20 + i, 15 - i, c.brick(3));
}

// Distant hills for the background layer, in muted greens.
void paintHill(Tile t, const Colours& c, int kind, std::uint32_t seed)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            int top = 0;
            // Kind 0 is a quarter circle of radius 32 around (32, 32): column 0 gets top 32 and
            // stays clear, and column 31 gets top 0.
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
            // The noise works on 2 x 2 blocks, so speckles are two pixels wide.
            int shade = 5 + (noise(x / 2, y / 2, seed) % 4 == 0 ? 1 : 0);
            // These stripes are three rows thick, repeat every 16 rows and wave by up to 2 rows.
            if (kind == 3 && (y + static_cast<int>(std::lround(2 * std::sin(x / 5.0)))) % 16 < 3)
                shade -= 1; // hedgerows between the far fields
            if (kind != 3 && y - top < 2)
                shade = 9; // the lit crest
            // This check comes after the crest, so a shrub can overwrite the lit crest.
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
            // Coordinates are taken across the 64 x 64 block of four tiles and measured from the
            // crown centre at (32, 30).
            const double gx = qx * 32 + x + 0.5 - 32, gy = qy * 32 + y + 0.5 - 30;
            // The radius swings between 24.5 and 29.5, with seven bumps around the rim.
            const double bumps = 27 + 2.5 * std::sin(std::atan2(gy, gx) * 7);
            if (gx * gx + gy * gy > bumps * bumps)
                continue;
            const double light = -(gx + gy) / 40;
            // The +64 keeps both coordinates positive before the integer division; with truncation
            // toward zero, the cells around zero would be nine pixels wide instead of five.
            const int clump = static_cast<int>(noise(static_cast<int>(gx + 64) / 5, static_cast<int>(gy + 64) / 5, 9) % 3);
            t.set(x, y, c.leaf(5 + static_cast<int>(light * 4) + clump - 1));
        }
    // In the lower quarters, a six-column strip at the seam (26 to 31 on the left tile, 0 to 5 on
    // the right) makes a twelve-pixel trunk under the crown centre.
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
            // Shades run from 7 at column 10 down to 2 at column 21, so the left side is lit.
            int shade = 7 - (x - 10) / 2;
            // The noise uses cells one column wide and five rows tall, so the bark shows as short
            // vertical streaks.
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
    // The rails span the full width so that fence tiles join side by side.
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
    // Kind 3 fills the whole tile, so only the shaped kinds need sky behind them.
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
            // Only the rising slope and the left half of the peak face the light; the fill and the
            // falling slope are shaded.
            const bool lit = (kind == 0) || (kind == 1 && x < 16);
            int shade = (lit ? 6 : 3) + static_cast<int>(noise(x, y / 2, 12) % 2);
            // The snow line varies from 10 to 13 per column, and snow only covers the 8 rows under
            // the surface, which makes ragged caps.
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
    // The rungs are 8 rows apart, so stacked ladder tiles keep an even spacing.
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
            // The half width grows from 0 at row 6 to 3 at row 25 ((19 * 4) / 20 = 3), giving
            // spikes seven pixels wide at the base, centred at x = 4, 12, 20 and 28.
            const int half = (y - 6) * 4 / 20;
            for (int dx = -half; dx <= half; ++dx)
                t.set(s * 8 + 4 + dx, y, c.stone(dx < 0 ? 10 : (dx == 0 ? 8 : 4)));
        }
}

void paintFlag(Tile t, const Colours& c, bool top)
{
    // In the top tile the pole starts at row 8, below the ball; the pole tile runs it the full
    // height.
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
    // The bottom and right edges are painted after the top and left ones in each step, so the
    // shaded edges win at the corners.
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
            // Adding Pi / 2 puts along = 0 straight up (y grows downward), so one point faces up;
            // adding 4 Pi keeps the fmod argument positive.
            const double along = std::fmod(std::atan2(dy, dx) + Pi / 2 + 4 * Pi, sector) / sector; // 0 and 1 at a point
            // The radius is 11 at the points (along = 0 or 1) and 4.5 between them (along = 0.5).
            if (r < 4.5 + 6.5 * std::abs(2 * along - 1))
                t.set(x, y, c.gold(dx + dy < 0 ? 9 : 7));
        }
}

void paintVine(Tile t, const Colours& c)
{
    for (int y = 0; y < TileSide; ++y) {
        // The stem wanders up to 3 columns either side of 16 and is two pixels wide.
        const int x = 16 + static_cast<int>(std::lround(3 * std::sin(y / 5.0)));
        t.rect(x, y, x + 1, y, c.leaf(6));
        // A leaf grows every 8 rows, at rows 3, 11, 19 and 27.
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
            // Shading falls from the top of each puff to the bottom, and the lower part (dy > 0.6
            // r) loses two more shades.
            return c.cloud(5 + static_cast<int>(light * 4) + (dy > r * 0.6 ? -2 : 0));
        });
    };
    // The puff centres of the end pieces sit outside the tile (36 and -4), so their arcs carry on
    // into the middle piece, whose outer puffs in turn cross its edges.
    if (part == 0) {
        puff(26, 22, 8);
        puff(36, 16, 12);
    } else if (part == 1) {
        puff(4, 16, 12);
        puff(16, 13, 11);
        puff(28, 16, 12);
        // A flat shaded band at rows 22 to 26 joins the middle puffs.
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
        // The shade is 9 for r < 6, 8 for r from 6 to 11, and a fixed 7 on the outer rim.
        return r > 11 ? c.gold(7) : c.gold(9 - static_cast<int>(r / 6));
    });
}

} // namespace tsl::content::grassland_art
