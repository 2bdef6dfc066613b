// The caverns sheet: purple rock, dressed stone, a lava pool, crystals that
// glow and torches. Light comes from the upper left; the lava lights the
// rock above it.
#include "SampleTilesets.h"
#include "TilePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tsl::content {

namespace {

using namespace caverns;

// Pi drives every curved shape here: the bridge rope's sag, the barrel's bulge, the lava swell and
// waves, and the torch flame's width.
constexpr double Pi = std::numbers::pi;

// One shade ramp per material. makePalette fills it once, and every painter picks shades from it
// by index. In the shown painters a lower index is a darker shade, so rims use high indexes and
// shadows use 1 or 2.
struct Colours {
    Ramp rock, backdrop, moss, stone, lava, blue, pink, green, wood, fire, bone;
};

// The ramps are created in this order from the sheet's palette builder. Each is given as dark,
// middle and light colour plus its shade count.
Colours makePalette(imagewrite::Picture& sheet)
{
    PaletteBuilder p(sheet);
    Colours c;
    c.rock = p.addRamp({30, 20, 40}, {96, 74, 110}, {186, 166, 196}, 12);
    c.backdrop = p.addRamp({10, 8, 18}, {36, 30, 52}, {76, 66, 98}, 10);
    c.moss = p.addRamp({16, 44, 20}, {58, 120, 48}, {150, 206, 96}, 8);
    c.stone = p.addRamp({34, 40, 54}, {100, 110, 130}, {196, 206, 222}, 12);
    c.lava = p.addRamp({96, 8, 0}, {230, 90, 0}, {255, 240, 120}, 12);
    c.blue = p.addRamp({10, 30, 90}, {40, 140, 230}, {210, 246, 255}, 8);
    c.pink = p.addRamp({70, 10, 60}, {210, 70, 190}, {255, 210, 250}, 8);
    c.green = p.addRamp({10, 60, 30}, {40, 200, 110}, {200, 255, 220}, 8);
    c.wood = p.addRamp({48, 26, 10}, {130, 82, 38}, {206, 160, 96}, 10);
    c.fire = p.addRamp({130, 20, 0}, {250, 150, 10}, {255, 255, 200}, 10);
    c.bone = p.addRamp({90, 84, 70}, {200, 194, 170}, {250, 248, 236}, 6);
    return c;
}

// Rough rock: large lumps of lighter and darker stone with speckles.
void paintRock(Tile t, const Ramp& rock, std::uint32_t seed, int base)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            // Lumps come from noise over 6x5-pixel cells, and every other band of rows is shifted
            // by one cell so the lumps stagger. The %3 - 1 gives -1, 0 or +1. Pixels whose noise
            // is a multiple of 6 go one shade darker, so base 5 yields shades 3 to 6.
            const int lump = static_cast<int>(noise(x / 6 + (y / 5) % 2, y / 5, seed) % 3) - 1;
            const int grain = noise(x, y, seed + 1) % 6 == 0 ? -1 : 0;
            t.set(x, y, rock(base + lump + grain));
        }
}

void paintBackdrop(Tile t, const Colours& c, std::uint32_t seed)
{
    paintRock(t, c.backdrop, seed, 4);
}

// Rock whose top (and maybe one side) faces the cave: a lit rim and moss.
void paintRockEdge(Tile t, const Colours& c, std::uint32_t seed, bool top, int side, bool moss)
{
    paintRock(t, c.rock, seed, 5);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            // Each edge is a pixel distance from the open side. It is 99 when that side is off, so
            // min picks the nearest real edge. Negative distances are cleared to show the cave.
            // For example, with wobble 1 on top, rows 0 to 2 clear, rows 3 and 4 take rim shade
            // 10, and moss follows below while the distance stays under 5 to 7.
            const int wobble = static_cast<int>(noise(x / 4, 0, seed) % 3);
            const int fromTop = top ? y - 2 - wobble : 99;
            const int fromLeft = side < 0 ? x - 2 - static_cast<int>(noise(0, y / 4, seed) % 3) : 99;
            // This mirrors fromLeft across the tile, so the right rim sits as far from the right
            // edge as the left rim does from the left.
            const int fromRight = side > 0 ? 29 - x - static_cast<int>(noise(1, y / 4, seed) % 3) : 99;
            const int edge = std::min({fromTop, fromLeft, fromRight});
            if (edge < 0)
                t.set(x, y, Clear);
            else if (edge < 2)
                t.set(x, y, c.rock(edge == fromTop ? 10 : (edge == fromLeft ? 9 : 2)));
            else if (moss && edge == fromTop && edge < 5 + static_cast<int>(noise(x, 3, seed) % 3))
                t.set(x, y, c.moss(5 + static_cast<int>(noise(x, y, seed) % 3)));
        }
}

void paintCeiling(Tile t, const Colours& c, std::uint32_t seed)
{
    paintRock(t, c.rock, seed, 4);
    for (int x = 0; x < TileSide; ++x) {
        // Each 3-pixel column ends on a row from 26 to 29. That row gets the darkest rock as a
        // shadow line, and everything below it is cleared.
        const int bottom = 26 + static_cast<int>(noise(x / 3, 9, seed) % 4);
        for (int y = bottom; y < TileSide; ++y)
            t.set(x, y, y == bottom ? c.rock(1) : Clear);
    }
}

void paintStalactite(Tile t, const Colours& c, bool hanging)
{
    for (int i = 0; i < TileSide; ++i) {
        const int y = hanging ? i : TileSide - 1 - i;
        // The half width shrinks toward the tip. For example, 16 rows from the tip it is 16*7/32 =
        // 3, a 7-pixel span. The left quarter is lit (8), the middle is 5 and the right is 2.
        const int half = (TileSide - i) * 7 / 32;
        for (int dx = -half; dx <= half; ++dx)
            t.set(16 + dx, y, c.rock(dx < -half / 2 ? 8 : (dx < half / 2 ? 5 : 2)));
    }
}

void paintColumn(Tile t, const Colours& c)
{
    paintBackdrop(t, c, 8);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 9; x < 23; ++x)
            t.set(x, y, c.backdrop(x < 12 ? 8 : (x > 19 ? 3 : 6)));
}

void paintChain(Tile t, const Colours& c)
{
    // Links start every 8 rows but are 9 rows tall, so neighbours overlap by a row. Even links are
    // flat rings, with the hole where r < 0.35, and odd links are seen edge-on as narrow solid
    // ovals.
    for (int link = 0; link < 4; ++link) {
        const int top = link * 8;
        const bool side = link % 2;
        for (int y = 0; y < 9; ++y)
            for (int x = -3; x <= 3; ++x) {
                const double ex = x / (side ? 1.2 : 3.2), ey = (y - 4) / 4.5;
                const double r = ex * ex + ey * ey;
                if (r <= 1 && r >= (side ? 0 : 0.35))
                    t.set(16 + x, top + y, c.stone(x < 0 ? 9 : 5));
            }
    }
}

void paintBricks(Tile t, const Colours& c, std::uint32_t seed, bool left, bool right)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            // Courses are 10 rows tall and odd courses shift by 10 pixels, so the joints stagger
            // under 20-pixel bricks. The noise is keyed on the brick, not the pixel, so a whole
            // brick shares one shade.
            const int course = y / 10;
            const int bx = x + (course % 2 ? 10 : 0);
            const int cellX = bx % 20, cellY = y % 10;
            int shade = 5 + static_cast<int>(noise(bx / 20, course, seed) % 3);
            // Mortar takes shade 1 on each cell's last row and column and on rows from 30. Top and
            // left faces are raised by 3, and bottom and right faces are lowered by 2.
            if (cellY == 9 || cellX == 19 || y >= 30)
                shade = 1;
            else if (cellY == 0 || cellX == 0)
                shade += 3;
            else if (cellY == 8 || cellX == 18)
                shade -= 2;
            t.set(x, y, c.stone(shade));
        }
    // End caps close the wall. The left end has a dark outer pixel and a lit one inside it, and
    // the right end has two dark columns. Left, middle and right tiles share seed 20, so a row of
    // them keeps matching brick shades.
    for (int y = 0; y < TileSide; ++y)
        for (int i = 0; i < 2; ++i) {
            if (left)
                t.set(i, y, c.stone(i == 0 ? 2 : 9));
            if (right)
                t.set(31 - i, y, c.stone(1));
        }
}

void paintPillar(Tile t, const Colours& c, int part)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 6; x < 26; ++x) {
            // Flutes repeat every 5 pixels from x = 6, with a dark groove at each start. The left
            // part (x < 14) is lighter.
            const int flute = (x - 6) % 5;
            t.set(x, y, c.stone(flute == 0 ? 3 : (x < 14 ? 9 - flute : 6 - flute / 2)));
        }
    if (part == 1)
        return;
    // Part 0 adds a capital on rows 0 to 9 and part 2 a base on rows 22 to 31, while part 1 stays
    // bare shaft.
    const int y0 = part == 0 ? 0 : 22;
    for (int y = y0; y < y0 + 10; ++y)
        for (int x = 2; x < 30; ++x)
            t.set(x, y, c.stone(y == y0 ? 10 : (y == y0 + 9 ? 2 : (x < 16 ? 8 : 6))));
}

void paintBridge(Tile t, const Colours& c)
{
    for (int y = 4; y < 12; ++y)
        for (int x = 0; x < TileSide; ++x)
            t.set(x, y, c.wood(x % 8 == 7 ? 1 : (y == 4 ? 8 : 5 + static_cast<int>(noise(x / 8, y, 2) % 2))));
    for (int x = 0; x < TileSide; ++x) { // the rope under the planks
        // The sine is 0 at both ends and 1 at x = 16, so the rope hangs from row 13 down to row 15
        // in the middle.
        const int y = 13 + static_cast<int>(std::lround(2 * std::sin(Pi * x / 32.0)));
        t.set(x, y, c.wood(7));
    }
}

void paintBarrel(Tile t, const Colours& c)
{
    for (int y = 3; y < 31; ++y) {
        const double bulge = std::sin(Pi * (y - 3) / 28.0);
        // The half width runs from 9 at y = 3 to 12 at y = 17. Rows 7, 8, 25 and 26 become stone
        // hoops. Integer division makes staves lighter to the left: dx = -11 gives shade 8 and dx
        // = 11 gives shade 4.
        const int half = static_cast<int>(9 + 3 * bulge);
        for (int dx = -half; dx < half; ++dx) {
            int shade = 6 - dx / 4;
            if (y == 7 || y == 8 || y == 25 || y == 26)
                t.set(16 + dx, y, c.stone(dx < 0 ? 8 : 4));
            else
                t.set(16 + dx, y, c.wood(dx % 5 == 0 ? 2 : shade));
        }
    }
}

void paintLadder(Tile t, const Colours& c)
{
    for (int rail : {7, 22}) {
        t.rect(rail, 0, rail + 2, 31, c.wood(5));
        t.rect(rail, 0, rail, 31, c.wood(8));
    }
    for (int rung : {5, 15, 25})
        t.rect(10, rung, 21, rung + 2, c.wood(6));
}

void paintSkull(Tile t, const Colours& c)
{
    // A highlighted cranium comes first, then the jaw, then eye sockets in the darkest backdrop
    // shade. Thin dark columns every 2 pixels split the teeth.
    t.disc(16, 17, 9, [&](double dx, double dy) { return c.bone(dx + dy < -4 ? 5 : 3); });
    t.rect(11, 24, 21, 28, c.bone(3));
    t.disc(12.5, 17, 2.6, [&](double, double) { return c.backdrop(0); });
    t.disc(19.5, 17, 2.6, [&](double, double) { return c.backdrop(0); });
    for (int x = 12; x < 21; x += 2)
        t.rect(x, 26, x, 28, c.bone(1));
}

void paintBones(Tile t, const Colours& c)
{
    // One bone rises a row every 3 columns and the other falls a row every 4, crossing mid-tile.
    // Knobs cap all four ends.
    for (int i = 0; i < 20; ++i) {
        t.rect(6 + i, 26 - i / 3, 7 + i, 27 - i / 3, c.bone(4));
        t.rect(6 + i, 22 + i / 4, 7 + i, 23 + i / 4, c.bone(3));
    }
    for (auto [x, y] : {std::pair{6, 26}, {26, 20}, {6, 22}, {26, 27}})
        t.disc(x, y, 2, [&](double, double) { return c.bone(5); });
}

// The lava surface: a slow swell, crusted darker patches and bubbles that
// rise, swell and burst over the four frames.
void paintLavaSurface(Tile t, const Colours& c, int frame)
{
    for (int x = 0; x < TileSide; ++x) {
        // The surface swings 1.5 rows around row 9. Each frame moves the phase an eighth of a
        // period, and the crust noise moves 2 pixels per frame, so the patches drift.
        const int surface = 9 + static_cast<int>(std::lround(1.5 * std::sin(2 * Pi * (x / 32.0 + frame / 8.0))));
        for (int y = 0; y < TileSide; ++y) {
            if (y < surface)
                continue;
            // The surface row is brightest (11), and the lava darkens one shade per 5 rows below
            // it.
            int shade = y == surface ? 11 : 9 - (y - surface) / 5;
            if ((noise((x + frame * 2) / 4, y / 3, 31) & 7) == 0)
                shade -= 3; // crust
            t.set(x, y, c.lava(shade));
        }
    }
    static constexpr double radius[4] = {1.5, 3, 4, 2};
    // The bubble centre rises one row per frame, from row 9 to row 6, while the radius goes 1.5,
    // 3, 4, 2. Frame 3 adds two droplets at x = 7 and x = 15 on row 3.
    const double by = 9 - (frame == 3 ? 3 : frame);
    t.disc(11, by, radius[frame], [&](double dx, double dy) { return c.lava(dx + dy < 0 ? 11 : 8); });
    if (frame == 3) // the burst
        for (int i = -1; i <= 1; i += 2)
            t.set(11 + i * 4, 3, c.lava(10));
}

void paintLava(Tile t, const Colours& c, int frame)
{
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x) {
            // Two crossing sines add up to between -2 and 2, so shades run from 4 to 8. Frame 1
            // moves the first wave by half a period, so the two frames alternate.
            const double wave = std::sin(2 * Pi * (x / 32.0 + y / 64.0 + frame / 2.0)) + std::sin(2 * Pi * (y / 32.0 - x / 64.0));
            t.set(x, y, c.lava(6 + static_cast<int>(std::lround(wave))));
        }
}

void paintCooledLava(Tile t, const Colours& c)
{
    paintRock(t, c.rock, 36, 2);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            if ((noise(x / 3, y / 3, 36) & 15) == 0 || (x + y * 3) % 29 == 0)
                t.set(x, y, c.lava(5)); // glowing cracks
}

// A cluster of three crystals standing on the tile's bottom.
void paintCrystal(Tile t, const Ramp& ramp, int glow)
{
    struct Shard {
        double x, width, height;
    };
    // Each shard gives centre x, half width and height. Within the top `width` rows the half width
    // narrows to a point. For example, the middle shard at 22 rows up allows |dx| <= 2.
    static constexpr Shard shards[3] = {{10, 4, 14}, {17, 5, 24}, {24, 3.5, 11}};
    for (const Shard& s : shards)
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x) {
                const double up = 31 - y;
                if (up > s.height)
                    continue;
                const double taper = up > s.height - s.width ? s.height - up : s.width;
                const double dx = x + 0.5 - s.x;
                if (std::abs(dx) > taper)
                    continue;
                // Left faces take shade 6 and right faces 3, shifted by glow. The bottom three
                // rows are 2 shades darker where the shard meets the ground.
                t.set(x, y, ramp((dx < 0 ? 6 : 3) + glow - (up < 3 ? 2 : 0)));
            }
}

void paintGlowMushroom(Tile t, const Colours& c)
{
    t.rect(14, 20, 17, 31, c.bone(4));
    for (int y = 10; y < 21; ++y)
        for (int x = 4; x < 28; ++x) {
            // The cap is the top half of an ellipse 12 wide and 10 tall, centred at (16, 20). Its
            // upper-left part gets the light shade.
            const double dx = (x + 0.5 - 16) / 12, dy = (y + 0.5 - 20) / 10;
            if (dx * dx + dy * dy <= 1)
                t.set(x, y, c.green(dx + dy < -0.5 ? 7 : 4));
        }
}

void paintTorch(Tile t, const Colours& c, int frame)
{
    t.rect(13, 18, 18, 30, c.stone(4));
    t.rect(13, 18, 13, 30, c.stone(8));
    t.rect(11, 16, 20, 19, c.stone(6));
    static constexpr double sway[4] = {-1, 1, 0, 1.6};
    static constexpr double height[4] = {14, 12, 15, 13};
    for (int y = 0; y < 17; ++y)
        for (int x = 6; x < 26; ++x) {
            // v is 0 at the flame base near row 16.5 and 1 at the tip. The tip leans by sway*v,
            // and the half width 5*sin(pi*(1-v)^0.6) is zero at both ends. The max keeps the
            // division finite there.
            const double v = (16.5 - y) / height[frame];
            if (v < 0 || v > 1)
                continue;
            const double centre = 16 + sway[frame] * v;
            const double halfWidth = 5 * std::sin(Pi * std::pow(1 - v, 0.6));
            const double d = std::abs(x + 0.5 - centre) / std::max(halfWidth, 0.01);
            if (d <= 1)
                t.set(x, y, c.fire(static_cast<int>(9.5 - d * 5 - v * 4)));
        }
}

} // namespace

imagewrite::Picture drawCavernTiles()
{
    // The palette is built before any painting because painters read its ramps. Overlays are drawn
    // after their base tile, since each painter overwrites what it covers.
    imagewrite::Picture sheet = makeSheet(TileRows);
    const Colours c = makePalette(sheet);
    auto tile = [&](int n) { return Tile(sheet, n); };

    paintBackdrop(tile(Backdrop0), c, 1);
    paintBackdrop(tile(Backdrop1), c, 2);
    paintBackdrop(tile(Backdrop2), c, 3);
    // BackdropCrystal repeats Backdrop0's seed, so it matches that tile under its three blue
    // specks.
    paintBackdrop(tile(BackdropCrystal), c, 1);
    for (auto [x, y] : {std::pair{7, 9}, {22, 20}, {15, 27}})
        tile(BackdropCrystal).disc(x, y, 1.6, [&](double, double) { return c.blue(6); });
    paintStalactite(tile(Stalactite), c, true);
    paintStalactite(tile(Stalagmite), c, false);
    for (int y = 0; y < TileSide; ++y)
        for (int x = 0; x < TileSide; ++x)
            tile(BackdropShade).set(x, y, c.backdrop(dither(x, y, y * 8, 4)));
    paintColumn(tile(BackdropColumn), c);
    paintChain(tile(Chain), c);

    paintRockEdge(tile(RockLeft), c, 10, true, -1, true);
    paintRockEdge(tile(RockTop), c, 11, true, 0, true);
    paintRockEdge(tile(RockRight), c, 12, true, 1, true);
    paintRock(tile(RockFill), c.rock, 13, 5);
    paintRock(tile(RockOre), c.rock, 14, 5);
    for (int i = 0; i < 4; ++i)
        tile(RockOre).disc(6 + i * 7, 8 + (i % 2) * 14, 2.2, [&](double dx, double dy) { return c.blue(dx + dy < 0 ? 7 : 4); });
    paintCeiling(tile(RockCeiling), c, 15);
    paintRockEdge(tile(RockWallLeft), c, 16, false, -1, false);
    paintRockEdge(tile(RockWallRight), c, 17, false, 1, false);
    paintRockEdge(tile(MossTop), c, 18, true, 0, true);
    for (int x = 2; x < 30; x += 5)
        tile(MossTop).rect(x, 5, x, 9 + static_cast<int>(noise(x, 1, 18) % 6), c.moss(4)); // hanging moss
    paintRock(tile(RockDark), c.rock, 19, 2);

    paintBricks(tile(BrickLeft), c, 20, true, false);
    paintBricks(tile(BrickMiddle), c, 20, false, false);
    paintBricks(tile(BrickRight), c, 20, false, true);
    paintPillar(tile(PillarTop), c, 0);
    paintPillar(tile(Pillar), c, 1);
    paintPillar(tile(PillarBase), c, 2);
    paintBridge(tile(BridgePlank), c);
    paintBarrel(tile(Barrel), c);
    paintLadder(tile(Ladder), c);
    paintSkull(tile(Skull), c);

    // Animation frames are painted at consecutive tile numbers from the first frame's tile.
    for (int frame = 0; frame < 4; ++frame)
        paintLavaSurface(tile(LavaSurface0 + frame), c, frame);
    paintLava(tile(Lava0), c, 0);
    paintLava(tile(Lava1), c, 1);
    paintCooledLava(tile(CooledLava), c);
    paintCrystal(tile(CrystalBlue), c.blue, 0);
    paintCrystal(tile(CrystalPink), c.pink, 0);
    paintCrystal(tile(CrystalGreen), c.green, 0);

    for (int frame = 0; frame < 4; ++frame)
        paintTorch(tile(Torch0 + frame), c, frame);
    // With the +1 the glow goes 0, 1, 2, 1, so the crystals brighten and dim, and frame 3 leads
    // smoothly back to frame 0.
    static constexpr int glow[4] = {-1, 0, 1, 0};
    for (int frame = 0; frame < 4; ++frame)
        paintCrystal(tile(Glow0 + frame), c.blue, glow[frame] + 1);
    paintGlowMushroom(tile(GlowMushroom), c);
    paintBones(tile(Bones), c);
    return sheet;
}

} // namespace tsl::content
