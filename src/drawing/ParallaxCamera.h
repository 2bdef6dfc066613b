#pragma once
// The parallax preview's camera: a point in pixels of the current layer at
// full size, in 16.16 fixed point. It follows the centre of the layer view
// with a 3:1 glide, or the mouse takes it over (absolute or relative
// scrolling). The application keeps one for the whole run, so it survives
// level changes.
#include <cstdint>

namespace tsl {

class ParallaxCamera {
public:
    static constexpr int kFixedShift = 16;

    std::int64_t x = 0, y = 0; // 16.16
    bool follow = true;        // true: glides after the layer view

    // One glide step towards a target: three parts the old position, one
    // part the target, so 3/4 of the remaining distance is kept per step.
    void glideTowards(std::int64_t targetX, std::int64_t targetY);

    // Absolute scrolling: the pointer's place in the client stands for the
    // same place in the sprite layer (layerWidth x layerHeight cells), with
    // 16 pixels to spare on each side of the client.
    void pointAbsolute(int pointerX, int pointerY, int clientWidth, int clientHeight, std::uint32_t layerWidth,
                       std::uint32_t layerHeight);
    // Relative scrolling: one step in the pointer's direction from the
    // client's centre, up to 32 pixels at the edge and none at the centre.
    void pushRelative(int pointerX, int pointerY, int clientWidth, int clientHeight);
    // Keeps the camera within the sprite layer: 0 .. cells * 32 pixels.
    void clampTo(std::uint32_t layerWidth, std::uint32_t layerHeight);
};

// The camera target on one axis when it follows the layer view: the
// centre of the view's client (scroll position + half the client extent),
// converted from the view's tile size to full-size pixels, in 16.16.
std::int64_t followTarget(std::int64_t scrollPosition, int clientExtent, int tileSize);

} // namespace tsl
