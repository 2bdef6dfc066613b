#pragma once
// An animated tile as a Tiled tile animation: the frames the game shows over
// one cycle (forward, the ping-pong hold, backward, the wait on frame 0),
// with consecutive steps on the same frame joined into one longer frame.
#include "level/AnimTile.h"

#include <cstdint>
#include <vector>

namespace tsl::tmx {

struct TiledFrame {
    std::uint32_t tileId;
    std::uint32_t durationMs;
};

// Tile ids follow TmxConventions (an animated frame names an animated tile).
// A frame-less or speed-0 animation stands still on its first frame.
std::vector<TiledFrame> tiledAnimation(const AnimTile& anim);

} // namespace tsl::tmx
