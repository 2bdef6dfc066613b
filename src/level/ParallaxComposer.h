#pragma once
// Composes the parallax preview into the 8-bit IndexedSurface: the eight
// layers from the farthest (index 7, drawn opaque as the background) to the
// nearest, each at its own offset, tiling or not, with translucent
// (checkerboard) and animated tiles, and the frame of the chosen viewport.
#include "level/ParallaxLayout.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace tsl {

class IndexedSurface;

// The game screen the preview frames: -1 x -1 for none.
struct ParallaxViewport {
    int width = 320, height = 240;
    bool operator==(const ParallaxViewport&) const = default;
};

// The frames a composed picture shows of its animated tiles, to tell when
// one of them has moved on.
class AnimatedFramesShown {
public:
    void clear() { used_.reset(); }
    void note(int animTile, std::uint32_t frameWord);
    // Whether any animated tile in the picture shows another frame at `tick`.
    bool advanced(const LevelDocument& doc, std::uint32_t tick) const;

private:
    std::bitset<AnimTileCount> used_;
    std::array<std::uint32_t, AnimTileCount> frames_{};
};

// Paints the whole client area of `canvas`. The point `offsets[i]` of layer
// i lands at the viewport's top-left corner, which is centred in the client.
// Animated tiles show their frame at millisecond `tick`; `shown` learns
// which ones were visible.
void composeParallax(const LevelDocument& doc, const ParallaxOffsets& offsets, ParallaxViewport viewport,
                     std::uint32_t tick, IndexedSurface& canvas, AnimatedFramesShown& shown);

} // namespace tsl
