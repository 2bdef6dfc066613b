// The grassland sheet: a sunny meadow with grass-edged ground, brick and
// stone platforms, wooden bridges, a pond, torches and a far mountain range,
// and the collision masks that go with it.
#include "GrasslandArt.h"
#include "SampleTilesets.h"

namespace tsl::content {

using namespace grassland;
using namespace grassland_art;

imagewrite::Picture drawGrasslandTiles()
{
    // The palette is filled before any painting because every ramp in Colours picks its colours
    // from this sheet's palette.
    imagewrite::Picture sheet = makeSheet(TileRows);
    const Colours c = makePalette(sheet);
    auto tile = [&](int n) { return Tile(sheet, n); };

    // Tile indices from SkyBand0 onward must be consecutive, and the same holds for the other
    // frame runs below.
    for (int band = 0; band < 5; ++band)
        paintSkyBand(tile(SkyBand0 + band), c.sky, band);
    for (int part = 0; part < 3; ++part)
        paintCloud(tile(CloudLeft + part), c, part);
    paintSun(tile(Sun), c);

    // The grass edges use seed 11 like GrassTop, and paintGroundEdge paints grass tops with that
    // seed, so the edge tiles show the same blades and earth as the middle tile next to them.
    paintGroundEdge(tile(GrassLeft), c, 11, true, true);
    paintGrassTop(tile(GrassTop), c, 11, false);
    paintGrassTop(tile(GrassFlowers), c, 12, true);
    paintGroundEdge(tile(GrassRight), c, 11, false, true);
    paintDirt(tile(Dirt), c, 14);
    paintDirt(tile(DirtStones), c, 15);
    // Three stones are painted over the dirt at x = 7, 16 and 25, alternating between rows 9 and
    // 21.
    for (int i = 0; i < 3; ++i)
        tile(DirtStones).disc(7 + i * 9, 9 + (i % 2) * 12, 4, [&](double dx, double dy) {
            return c.stone(dx + dy < -2 ? 9 : (dx + dy < 2 ? 6 : 3));
        });
    paintGroundEdge(tile(DirtLeft), c, 14, true, false);
    paintGroundEdge(tile(DirtRight), c, 14, false, false);
    paintSlope(tile(SlopeUp), c, 18, true);
    paintSlope(tile(SlopeDown), c, 18, false);

    // The brick mortar is drawn from the stone ramp; BrickWall uses its own seed and darken 3 to
    // sit back in shadow.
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
    // The weed tile gets plain deep water first, then the seaweed drawn on top.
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

    // All four hills share seed 50 so that the noise texture matches across neighbouring tiles.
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

    // Kinds 0 to 3 map to the four consecutive tiles starting at MountainLeft.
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
    // The masks are taken from the painted tiles, so the sheet is drawn again here, and any change
    // to the art changes the collision.
    imagewrite::Picture tiles = drawGrasslandTiles();
    imagewrite::Picture masks = makeSheet(TileRows);
    // Palette entry 255 is set to white, so the Solid value shows as white in the mask image.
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
    // Tiles outside the solid list and the planks stay as makeSheet left them.
    return masks;
}

} // namespace tsl::content
