#include "level/Layer.h"

#include "level/CTSLDoc.h"

#include <algorithm>
#include <cmath>

namespace tsl {

namespace {

struct LayerDefaults {
    const char* name;
    std::uint32_t width, height;
};

// Each layer is 1.5 times the size of the next one out, so that all of them
// scroll past in the same time at their default speeds.
constexpr std::array<LayerDefaults, LayerCount> Defaults{{
    {"1: DON'T USE", 864, 216},
    {"2: DON'T USE", 576, 144},
    {"3: DON'T USE", 384, 96},
    {"4: Sprite layer", 256, 64},
    {"5: Background layer ", 171, 43},
    {"6: DON'T USE", 114, 29},
    {"7: DON'T USE", 76, 19},
    {"8: DON'T USE", 10, 7},
}};

template <typename Word>
void copyOverlap(const std::vector<Word>& from, std::uint32_t oldWidth, std::vector<Word>& to,
                 std::uint32_t newWidth, std::uint32_t columns, std::uint32_t rows)
{
    for (std::uint32_t y = 0; y < rows; ++y)
        std::copy_n(from.begin() + static_cast<std::size_t>(y) * oldWidth, columns,
                    to.begin() + static_cast<std::size_t>(y) * newWidth);
}

} // namespace

Layer::Layer(CTSLDoc& owner, std::uint32_t index) : owner_(owner), index_(index)
{
    reset();
}

std::int32_t Layer::defaultSpeed(std::uint32_t index)
{
    if (index >= LayerCount - 1)
        return 0;
    return static_cast<std::int32_t>(std::ceil(std::pow(1.5, 3.0 - index) * 65536.0));
}

void Layer::reset()
{
    tiles_.clear();
    tiles_.shrink_to_fit();
    events_.clear();
    events_.shrink_to_fit();
    width_ = height_ = 0;

    const bool outermost = index_ == LayerCount - 1;
    tileWidth = outermost;
    tileHeight = outermost;
    limitVisibleRegion = false;
    depth = (static_cast<std::int32_t>(index_) - 3) * 100;
    speedX = speedY = defaultSpeed(index_);
    autoSpeedX = autoSpeedY = 0;
    textureMode = false;
    textureType = 0;
    textureParams = {};
    starBackground = isSpriteLayer();
    name = Defaults[index_].name;
    spare1 = spare2 = 0;
    resize(Defaults[index_].width, Defaults[index_].height);
}

void Layer::resize(std::uint32_t width, std::uint32_t height)
{
    const std::size_t cells = static_cast<std::size_t>(width) * height;
    const std::uint32_t columns = std::min(width, width_);
    const std::uint32_t rows = std::min(height, height_);

    std::vector<TileWord> tiles(cells, 0);
    copyOverlap(tiles_, width_, tiles, width, columns, rows);
    tiles_.swap(tiles);
    if (isSpriteLayer()) {
        std::vector<EventWord> events(cells, 0);
        copyOverlap(events_, width_, events, width, columns, rows);
        events_.swap(events);
    }
    width_ = width;
    height_ = height;
    owner_.setModified(true);
}

bool Layer::hasContent() const
{
    if (isSpriteLayer())
        return true;
    return std::any_of(tiles_.begin(), tiles_.end(), [](TileWord w) { return w != 0; });
}

void Layer::clear()
{
    std::fill(tiles_.begin(), tiles_.end(), TileWord(0));
    std::fill(events_.begin(), events_.end(), EventWord(0));
}

} // namespace tsl
