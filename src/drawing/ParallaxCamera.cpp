#include "drawing/ParallaxCamera.h"

#include <algorithm>

namespace tsl {

namespace {

constexpr std::int64_t kOne = std::int64_t(1) << ParallaxCamera::kFixedShift;
constexpr int kCell = 32;
// Absolute scrolling leaves this many pixels on each side of the client.
constexpr int kAbsoluteSpare = 16;

std::int64_t absoluteAxis(int pointer, int clientExtent, std::uint32_t cells)
{
    // The client spans the layer from its 16th pixel to its (extent - 17)th;
    // a client too small for that maps everything to the layer's start.
    const int span = clientExtent - (2 * kAbsoluteSpare + 1);
    if (span <= 0)
        return 0;
    return std::int64_t(pointer - kAbsoluteSpare) * std::int64_t(cells) * kCell * kOne / span;
}

std::int64_t relativeAxis(int pointer, int clientExtent)
{
    // 8 * (distance from the centre * 2^18 / half extent): 32 pixels in 16.16
    // at the edge. A client under two pixels has no direction to give.
    const int half = clientExtent / 2;
    if (half <= 0)
        return 0;
    return 8 * ((std::int64_t(pointer - half) << 18) / half);
}

} // namespace

void ParallaxCamera::glideTowards(std::int64_t targetX, std::int64_t targetY)
{
    x = (3 * x + targetX) / 4;
    y = (3 * y + targetY) / 4;
}

void ParallaxCamera::pointAbsolute(int pointerX, int pointerY, int clientWidth, int clientHeight,
                                   std::uint32_t layerWidth, std::uint32_t layerHeight)
{
    follow = false;
    x = absoluteAxis(pointerX, clientWidth, layerWidth);
    y = absoluteAxis(pointerY, clientHeight, layerHeight);
    clampTo(layerWidth, layerHeight);
}

void ParallaxCamera::pushRelative(int pointerX, int pointerY, int clientWidth, int clientHeight)
{
    follow = false;
    x += relativeAxis(pointerX, clientWidth);
    y += relativeAxis(pointerY, clientHeight);
}

void ParallaxCamera::clampTo(std::uint32_t layerWidth, std::uint32_t layerHeight)
{
    x = std::clamp<std::int64_t>(x, 0, std::int64_t(layerWidth) * kCell * kOne);
    y = std::clamp<std::int64_t>(y, 0, std::int64_t(layerHeight) * kCell * kOne);
}

std::int64_t followTarget(std::int64_t scrollPosition, int clientExtent, int tileSize)
{
    if (tileSize <= 0)
        return 0;
    return (scrollPosition + clientExtent / 2) * kCell / tileSize * kOne;
}

} // namespace tsl
