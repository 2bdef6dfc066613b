/*
 * Works out where each layer is drawn. parallaxOffsets scales the current layer's position by each
 * layer's speed ratio. limitVisibleRegion clamps the layers that ask for it, and shownOffsets
 * applies that clamp and then drops the fraction of a pixel.
 */
#include "level/ParallaxLayout.h"

#include "level/LevelDocument.h"

#include <algorithm>

namespace tsl {

namespace {

std::int64_t scaled(std::int32_t speed, std::int64_t position, std::int32_t currentSpeed)
{
    // If the current layer does not move on this axis, every layer stays at 0, and there is no
    // division by zero.
    if (currentSpeed == 0)
        return 0;
    // Double precision: the product passes 64 bits long before the quotient does.
    return std::int64_t(double(speed) * double(position) / double(currentSpeed));
}

std::int64_t limitAxis(std::int64_t offset, std::uint32_t cells, int clientExtent)
{
    // The largest 16.16 offset that keeps the client inside the layer: 10 cells and a 200-pixel
    // client give (320 - 200) << 16. A layer narrower than the client gives a negative value, and
    // the max below then pins the offset at 0.
    const std::int64_t last = (std::int64_t(cells) * 32 - clientExtent) << 16;
    return std::max<std::int64_t>(std::min(offset, last), 0);
}

} // namespace

ParallaxOffsets parallaxOffsets(const LevelDocument& doc, int currentLayer, std::int64_t x, std::int64_t y)
{
    const Layer& current = doc.layer(currentLayer);
    ParallaxOffsets offsets;
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& layer = doc.layer(i);
        offsets[std::size_t(i)] = {scaled(layer.speedX, x, current.speedX), scaled(layer.speedY, y, current.speedY)};
    }
    return offsets;
}

LayerOffset limitVisibleRegion(const Layer& layer, LayerOffset offset, int clientWidth, int clientHeight)
{
    if (!layer.limitVisibleRegion)
        return offset;
    return {limitAxis(offset.x, layer.width(), clientWidth), limitAxis(offset.y, layer.height(), clientHeight)};
}

} // namespace tsl

namespace tsl {

ParallaxOffsets shownOffsets(const LevelDocument& doc, const ParallaxOffsets& offsets, int clientWidth,
                             int clientHeight)
{
    ParallaxOffsets shown;
    for (int i = 0; i < LayerCount; ++i) {
        const LayerOffset limited = limitVisibleRegion(doc.layer(i), offsets[std::size_t(i)], clientWidth, clientHeight);
        // Shifting the whole pixels back clears the 16 fraction bits; pixelX rounds down, so -1.5
        // pixels becomes -2.
        shown[std::size_t(i)] = {limited.pixelX() << 16, limited.pixelY() << 16};
    }
    return shown;
}

} // namespace tsl
