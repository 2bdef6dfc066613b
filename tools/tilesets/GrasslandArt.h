#pragma once
// The painting of the grassland sheet, shared by its two halves: terrain
// (sky, ground, platforms, water) and scenery (decoration, background,
// props). Light comes from the upper left everywhere.
#include "TilePainter.h"

#include <numbers>

namespace tsl::content::grassland_art {

constexpr double Pi = std::numbers::pi;

struct Colours {
    Ramp sky, grass, dirt, stone, brick, water, wood, fire, leaf, flower, cloud, hill, mountain, gold, sand;
};

// Places the sheet's ramps in its palette.
Colours makePalette(imagewrite::Picture& sheet);

// The sky gradient runs over the five band tiles, 160 pixels from dark to light.
void paintSkyBand(Tile t, const Ramp& sky, int band);
// Ground under the grass: brown earth with darker clods and pale pebbles.
void paintDirt(Tile t, const Colours& c, std::uint32_t seed);
void paintGrassTop(Tile t, const Colours& c, std::uint32_t seed, bool flowers);
// Ground whose left (or right) side is exposed: a rounded corner of turf and
// a dark earth rim.
void paintGroundEdge(Tile t, const Colours& c, std::uint32_t seed, bool left, bool grass);
void paintSlope(Tile t, const Colours& c, std::uint32_t seed, bool up);
// Bricks of 16 x 8 in staggered courses with mortar, each brick lit at its
// top-left and shaded at its bottom-right; the rounded ends are bevelled.
// `darken` takes shades off for bricks in shadow.
void paintBricks(Tile t, const Ramp& brick, const Ramp& mortar, std::uint32_t seed, bool roundLeft,
                 bool roundRight, int darken);
// A square stone block with a raised bevel.
void paintStoneBlock(Tile t, const Colours& c, std::uint32_t seed, bool cracked);
// A wooden plank platform at the top of the tile; the end pieces stand on a
// post with a diagonal strut.
void paintPlank(Tile t, const Colours& c, std::uint32_t seed, int end);
void paintCrate(Tile t, const Colours& c, std::uint32_t seed);
// Water surface: a wave of period 32 pixels moving a quarter period each
// frame, a foam line, and the water below getting darker with depth.
void paintWaterSurface(Tile t, const Colours& c, int frame);
// Deep water: the darker blue of the lower pond with faint light bands; the
// glint frames move the bands down a third of the tile each.
void paintDeepWater(Tile t, const Colours& c, int band);
void paintSeaweed(Tile t, const Colours& c);
void paintSandBed(Tile t, const Colours& c);
// A wall torch: iron bracket, wooden handle, and a flame whose tip sways and
// whose height breathes from frame to frame.
void paintTorch(Tile t, const Colours& c, int frame);
void paintFlower(Tile t, const Colours& c, const Ramp& petals);
// One half of a bush: overlapping leaf balls lit from the upper left.
void paintBush(Tile t, const Colours& c, bool left);
void paintMushroom(Tile t, const Colours& c);
void paintSign(Tile t, const Colours& c);
// Distant hills for the background layer, in muted greens.
void paintHill(Tile t, const Colours& c, int kind, std::uint32_t seed);
// A tree crown of four tiles: tile (qx, qy) is its quarter.
void paintCrown(Tile t, const Colours& c, int qx, int qy);
void paintTrunk(Tile t, const Colours& c);
void paintFence(Tile t, const Colours& c);
// Far mountains over the lowest sky band, with snow on the upper slopes:
// a rising and a falling slope make a wide mountain, the peak a small one.
void paintMountain(Tile t, const Colours& c, int kind);
void paintLadder(Tile t, const Colours& c);
void paintSpikes(Tile t, const Colours& c);
void paintFlag(Tile t, const Colours& c, bool top);
void paintBonusBlock(Tile t, const Colours& c);
void paintVine(Tile t, const Colours& c);
void paintCloud(Tile t, const Colours& c, int part);
void paintSun(Tile t, const Colours& c);

} // namespace tsl::content::grassland_art
