#include "LevelPreview.h"

#include "level/LevelDocument.h"

namespace tsl::content {

namespace {

// The cell word a layer shows at layer pixel (x, y); 0 outside a layer that
// does not repeat.
TileWord cellAt(const Layer& layer, long x, long y)
{
    const long w = static_cast<long>(layer.width()) * TileSize, h = static_cast<long>(layer.height()) * TileSize;
    if (w == 0 || h == 0)
        return 0;
    if (layer.tileWidth)
        x = ((x % w) + w) % w;
    if (layer.tileHeight)
        y = ((y % h) + h) % h;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return layer.tile(static_cast<std::uint32_t>(x / TileSize), static_cast<std::uint32_t>(y / TileSize));
}

} // namespace

imagewrite::Picture renderLevelPreview(const LevelDocument& doc, int cameraX, int cameraY, int width, int height)
{
    imagewrite::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            picture.palette[i * 3 + c] = doc.tileset.palette[i * 4 + c];
    for (int index = LayerCount - 1; index >= 0; --index) {
        const Layer& layer = doc.layer(index);
        const long offsetX = static_cast<long>(cameraX) * layer.speedX / 65536;
        const long offsetY = static_cast<long>(cameraY) * layer.speedY / 65536;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const long lx = offsetX + x, ly = offsetY + y;
                TileWord word = cellAt(layer, lx, ly);
                if (isAnimated(word))
                    word = static_cast<TileWord>(doc.animTile(tileIndex(word)).frame(0));
                const std::uint32_t slot = tileIndex(word);
                if (slot == 0 || slot >= doc.tileset.tileCount)
                    continue;
                int px = static_cast<int>(((lx % TileSize) + TileSize) % TileSize);
                const int py = static_cast<int>(((ly % TileSize) + TileSize) % TileSize);
                if (isMirrored(word))
                    px = TileSize - 1 - px;
                const std::uint8_t colour = doc.tileset.slots[slot].image[py * TileSize + px];
                if (colour != 0)
                    picture.pixels[static_cast<std::size_t>(y) * width + x] = colour;
            }
    }
    return picture;
}

} // namespace tsl::content
