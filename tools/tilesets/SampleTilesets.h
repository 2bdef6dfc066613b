#pragma once
// The two sample tilesets: what each tile of their source sheets shows. The
// drawing tool paints these numbers and the demo level places them, so the
// level keeps fitting its tileset when the sheet changes. Tile n sits in row
// n / 10, column n % 10 of its sheet; tile 0 stays empty (the compiler never
// uses the first block of a source).
#include "ImageWrite.h"

namespace tsl::content {

namespace grassland {
enum TileNumber : int {
    SkyBand0 = 1, SkyBand1, SkyBand2, SkyBand3, SkyBand4, // darkest at the top
    CloudLeft, CloudMiddle, CloudRight, Sun,

    GrassLeft = 10, GrassTop, GrassFlowers, GrassRight, Dirt, DirtStones, DirtLeft, DirtRight,
    SlopeUp, SlopeDown,

    BrickLeft = 20, BrickMiddle, BrickRight, StoneBlock, StoneCracked, PlankLeft, PlankMiddle,
    PlankRight, Crate, BrickWall,

    WaterSurface0 = 30, WaterSurface1, WaterSurface2, WaterSurface3, // ripple frames
    DeepWater, DeepWaterWeed, DeepWaterGlint0, DeepWaterGlint1, DeepWaterGlint2, SandBed,

    Torch0 = 40, Torch1, Torch2, Torch3, // flame frames
    FlowerRed, FlowerYellow, BushLeft, BushRight, Mushroom, SignArrow,

    HillLeft = 50, HillTop, HillRight, HillFill, TreeTrunk, CrownTopLeft, CrownTopRight,
    CrownBottomLeft, CrownBottomRight, Fence,

    MountainLeft = 60, MountainPeak, MountainRight, MountainFill, Ladder, Spikes, FlagTop,
    FlagPole, BonusBlock, Vine,

    TileRows = 7,
};
} // namespace grassland

namespace caverns {
enum TileNumber : int {
    Backdrop0 = 1, Backdrop1, Backdrop2, BackdropCrystal, Stalactite, Stalagmite, BackdropShade,
    BackdropColumn, Chain,

    RockLeft = 10, RockTop, RockRight, RockFill, RockOre, RockCeiling, RockWallLeft, RockWallRight,
    MossTop, RockDark,

    BrickLeft = 20, BrickMiddle, BrickRight, PillarTop, Pillar, PillarBase, BridgePlank, Barrel,
    Ladder, Skull,

    LavaSurface0 = 30, LavaSurface1, LavaSurface2, LavaSurface3, // bubbling frames
    Lava0, Lava1, CooledLava, CrystalBlue, CrystalPink, CrystalGreen,

    Torch0 = 40, Torch1, Torch2, Torch3,           // flame frames
    Glow0, Glow1, Glow2, Glow3,                    // pulsing crystal frames
    GlowMushroom, Bones,

    TileRows = 5,
};
} // namespace caverns

// 320 x 224, meadow terrain, platforms, water and sky; opaque pixels of
// the terrain are its collision.
imagewrite::Picture drawGrasslandTiles();
// The collision masks of the grassland sheet: only the ground, platforms and
// blocks are solid; sky, water, background and decoration are not.
imagewrite::Picture drawGrasslandMasks();
// 320 x 160, rock, lava, crystals and torches of an underground level.
imagewrite::Picture drawCavernTiles();

} // namespace tsl::content
