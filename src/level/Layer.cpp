#include "level/Layer.h"

#include "level/LevelDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Changes the size of a row-major array in place, keeping the overlapping
// rectangle and zeroing the rest. Working in place keeps the storage of the
// one document across levels, so reading a level does not fault in fresh
// pages for every layer.
template <typename Cells>
void resizeRows(Cells& cells, std::uint32_t oldWidth, std::uint32_t oldHeight, std::uint32_t width,
                std::uint32_t height)
{
    using Word = typename Cells::value_type;
    const std::size_t rows = std::min(oldHeight, height);
    const std::size_t size = static_cast<std::size_t>(width) * height;
    if (width <= oldWidth) {
        for (std::size_t y = 1; y < rows; ++y) // rows move towards the front: ascending order is safe
            std::memmove(&cells[y * width], &cells[y * oldWidth], width * sizeof(Word));
        cells.resize(std::max(size, cells.size()));
    } else {
        cells.resize(size);
        for (std::size_t y = rows; y-- > 0;) { // rows move towards the back: descending order is safe
            std::memmove(&cells[y * width], &cells[y * oldWidth], oldWidth * sizeof(Word));
            std::fill_n(&cells[y * width + oldWidth], width - oldWidth, Word(0));
        }
    }
    // Below the kept rows: old cells of other rows, or new storage.
    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(rows * width), cells.end(), Word(0));
    cells.resize(size);
}

} // namespace

Layer::Layer(LevelDocument& owner, std::uint32_t index) : owner_(owner), index_(index)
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
    // The arrays keep their storage for the next level; only their cells go.
    tiles_.clear();
    events_.clear();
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
    starBackground = false; // the level file keeps it only on the outermost layer, where it is off at first
    name = Defaults[index_].name;
    spare1 = spare2 = 0;
    resize(Defaults[index_].width, Defaults[index_].height);
}

LayerSettings Layer::settings() const
{
    return {tileWidth, tileHeight, limitVisibleRegion, depth, speedX, speedY, autoSpeedX, autoSpeedY,
            textureMode, textureType, textureParams, starBackground, name, spare1, spare2};
}

void Layer::swapSettings(LayerSettings& other)
{
    std::swap(tileWidth, other.tileWidth);
    std::swap(tileHeight, other.tileHeight);
    std::swap(limitVisibleRegion, other.limitVisibleRegion);
    std::swap(depth, other.depth);
    std::swap(speedX, other.speedX);
    std::swap(speedY, other.speedY);
    std::swap(autoSpeedX, other.autoSpeedX);
    std::swap(autoSpeedY, other.autoSpeedY);
    std::swap(textureMode, other.textureMode);
    std::swap(textureType, other.textureType);
    std::swap(textureParams, other.textureParams);
    std::swap(starBackground, other.starBackground);
    std::swap(name, other.name);
    std::swap(spare1, other.spare1);
    std::swap(spare2, other.spare2);
}

void Layer::resize(std::uint32_t width, std::uint32_t height)
{
    resizeRows(tiles_, width_, height_, width, height);
    if (isSpriteLayer())
        resizeRows(events_, width_, height_, width, height);
    width_ = width;
    height_ = height;
    owner_.setModified(true);
}

void Layer::resizeUnfilled(std::uint32_t width, std::uint32_t height)
{
    const std::size_t size = static_cast<std::size_t>(width) * height;
    tiles_.resize(size);
    if (isSpriteLayer())
        events_.resize(size);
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

bool Layer::hasUnknownTiles(std::uint32_t tileCount, std::uint32_t animCount) const
{
    return std::any_of(tiles_.begin(), tiles_.end(), [=](TileWord w) {
        const std::uint32_t v = w & 0x1FFFu;
        return w == TileMirrored || (w < TileAnimated ? v >= tileCount : v >= animCount);
    });
}

std::uint32_t Layer::highestPlainTile() const
{
    // Branch-free in 16 bits so that the compiler can scan many words at a
    // time: saving a large level reads every cell here.
    TileWord highest = 0;
    for (TileWord w : tiles_) {
        const TileWord plainMask = static_cast<TileWord>((w >> 15) - 1); // 0 for an animated word
        const TileWord plain = static_cast<TileWord>(w & TileIndexMask & plainMask);
        highest = std::max(highest, plain);
    }
    return highest;
}

namespace {

// What removing unknown references leaves of a word: 0 for an unknown tile,
// the word itself for a known one (a lone mirror bit goes too).
TileWord withoutUnknownTile(TileWord w, std::uint32_t tileCount, std::uint32_t animCount)
{
    const std::uint32_t v = w & ~std::uint32_t(TileMirrored);
    const bool unknown = (v & TileAnimated) ? (v & 0x7FFFu) >= animCount : v >= tileCount;
    return unknown ? TileWord(0) : static_cast<TileWord>(v == 0 ? 0 : v | (w & TileMirrored));
}

} // namespace

bool Layer::removeUnknownTiles(std::uint32_t tileCount, std::uint32_t animCount)
{
    bool changed = false;
    for (TileWord& w : tiles_) {
        const TileWord kept = withoutUnknownTile(w, tileCount, animCount);
        changed |= kept != w;
        w = kept;
    }
    return changed;
}

bool Layer::isUnknownTile(TileWord w, std::uint32_t tileCount, std::uint32_t animCount)
{
    return withoutUnknownTile(w, tileCount, animCount) != w;
}

std::size_t Layer::countUnknownTiles(std::uint32_t tileCount, std::uint32_t animCount) const
{
    return static_cast<std::size_t>(std::count_if(tiles_.begin(), tiles_.end(), [=](TileWord w) {
        return withoutUnknownTile(w, tileCount, animCount) != w;
    }));
}

void Layer::clear()
{
    std::fill(tiles_.begin(), tiles_.end(), TileWord(0));
    std::fill(events_.begin(), events_.end(), EventWord(0));
}

} // namespace tsl
