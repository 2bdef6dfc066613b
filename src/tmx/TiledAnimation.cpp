#include "tmx/TiledAnimation.h"

#include "tmx/TmxConventions.h"

namespace tsl::tmx {

namespace {

std::uint32_t tileIdOf(std::uint32_t frameWord)
{
    const TileWord word = static_cast<TileWord>(frameWord);
    return isAnimated(word) ? FirstAnimatedTileId + tileIndex(word) : tileIndex(word);
}

// Tiled wants a positive duration per frame; a second stands for "forever".
constexpr std::uint32_t StillFrameMs = 1000;

} // namespace

std::vector<TiledFrame> tiledAnimation(const AnimTile& anim)
{
    const std::uint32_t cycle = anim.cycleSteps();
    if (cycle == 0 || anim.speed == 0)
        return {{tileIdOf(anim.frame(0)), StillFrameMs}};
    std::vector<TiledFrame> frames;
    std::uint32_t runStart = 0;
    // Durations come from the step boundaries, so rounding never adds up
    // along the cycle: step k starts at k * 1000 / speed milliseconds.
    auto stepStartMs = [&](std::uint64_t step) { return std::uint32_t(step * 1000 / anim.speed); };
    for (std::uint32_t k = 1; k <= cycle; ++k) {
        const int shown = anim.frameIndexAtStep(runStart);
        if (k < cycle && anim.frameIndexAtStep(k) == shown)
            continue;
        const std::uint32_t duration = stepStartMs(k) - stepStartMs(runStart);
        frames.push_back({tileIdOf(anim.frame(shown)), duration > 0 ? duration : 1});
        runStart = k;
    }
    return frames;
}

} // namespace tsl::tmx
