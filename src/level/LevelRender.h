#pragma once
// A picture of a level with an alpha channel, as the game draws it at scroll
// position 0: one layer, or every layer from the farthest (index 7) to the
// nearest laid over each other, at 32, 16, 8 or 4 pixels a tile. Empty
// cells and palette index 0 are transparent. Cells are drawn with the
// views' tile drawing (opaque tile or mask picture, the darkened event cell
// with its generator marker), each kind of cell once; the picture is made one
// band of cells at a time, so only one band is held besides the level.
#include "drawing/RgbaSquare.h"
#include "level/TileWord.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tsl {

class DibSurface;
class LevelDocument;
class Prompter;

struct RenderOptions {
    int layer = SpriteLayerIndex; // the one layer drawn, unless allLayers
    bool allLayers = false;
    int tileSize = 32;            // 32, 16, 8 or 4
    bool events = false;          // the sprite layer's event cells as the layer view marks them
    bool masks = false;           // the collision masks instead of the tiles
};

class LevelRender {
public:
    LevelRender(const LevelDocument& doc, const RenderOptions& options, Prompter& prompter);
    ~LevelRender();

    // The picture's size in pixels: the layer's size, or the sprite layer's
    // for all layers (the part of the world the game scrolls over).
    int width() const { return width_; }
    int height() const { return height_; }

    // Row y as width x (R, G, B, A); rows are asked for top first.
    void row(int y, std::uint8_t* rgba);

private:
    const RgbaSquare& square(TileWord word, EventWord event);
    void composeBand(int cellRow);
    void layBandOfLayer(int layerIndex, int cellRow);

    const LevelDocument& doc_;
    RenderOptions options_;
    int level_ = 0; // zoom level 0..3
    int edge_ = 32;
    int width_ = 0, height_ = 0;
    std::unique_ptr<DibSurface> cell_;
    std::unordered_map<std::uint64_t, RgbaSquare> squares_;
    std::vector<std::uint8_t> band_; // edge_ rows of the picture
    int bandRow_ = -1;
};

// The size in tiles the render covers, for checking it before rendering.
bool renderableSize(const LevelDocument& doc, const RenderOptions& options);

} // namespace tsl
