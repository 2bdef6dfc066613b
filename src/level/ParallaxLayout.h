#pragma once
// Where each layer stands in the parallax preview: the per-layer scroll
// offsets that follow from the layers' speed ratios, and the
// limit-visible-region rule.
#include "level/TileWord.h"

#include <array>
#include <cstdint>

namespace tsl {

class Layer;
class LevelDocument;

// A layer's scroll offset in pixels, 16.16 fixed point.
struct LayerOffset {
    std::int64_t x = 0, y = 0;
    bool operator==(const LayerOffset&) const = default;
    // Whole pixels (rounded towards minus infinity).
    std::int64_t pixelX() const { return x >> 16; }
    std::int64_t pixelY() const { return y >> 16; }
};
using ParallaxOffsets = std::array<LayerOffset, LayerCount>;

// The current layer stands at (x, y); every other layer at its speed's
// share of it: speed(i) * x / speed(current), truncated towards zero. A
// current layer of speed 0 on an axis puts every layer at 0 on that axis.
ParallaxOffsets parallaxOffsets(const LevelDocument& doc, int currentLayer, std::int64_t x, std::int64_t y);

// A layer that limits its visible region never scrolls past its right or
// bottom edge (offset + client extent stays within the layer) nor before 0.
LayerOffset limitVisibleRegion(const Layer& layer, LayerOffset offset, int clientWidth, int clientHeight);

} // namespace tsl

namespace tsl {

// The offsets as the preview draws them in a client of clientWidth x
// clientHeight: the visible-region limit applied and the fraction of a
// pixel dropped, since the picture moves only by whole pixels.
ParallaxOffsets shownOffsets(const LevelDocument& doc, const ParallaxOffsets& offsets, int clientWidth,
                             int clientHeight);

} // namespace tsl
