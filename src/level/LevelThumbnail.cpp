#include "level/LevelThumbnail.h"

#include "level/LevelDocument.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tsl {

namespace {

// A colour with its coverage, premultiplied, so cells and layers average
// and lay over each other by plain arithmetic.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    void over(const Premultiplied& below) // this in front of `below`
    {
        const float rest = 1.0f - a;
        r += below.r * rest;
        g += below.g * rest;
        b += below.b * rest;
        a += below.a * rest;
    }
    void add(const Premultiplied& other)
    {
        r += other.r;
        g += other.g;
        b += other.b;
        a += other.a;
    }
};

// What a cell of a tile slot looks like from afar: the mean of its visible
// pixels, covering the share of the cell they cover.
std::array<Premultiplied, TileSlotCount> slotColours(const Tileset& tileset)
{
    std::array<Premultiplied, TileSlotCount> colours{};
    const std::uint32_t count = std::min<std::uint32_t>(tileset.tileCount, TileSlotCount);
    for (std::uint32_t s = 1; s < count; ++s) {
        std::uint32_t r = 0, g = 0, b = 0, visible = 0;
        for (const std::uint8_t index : tileset.slots[s].image) {
            if (index == 0)
                continue; // palette index 0 is the transparent one
            r += tileset.palette[index * 4u];
            g += tileset.palette[index * 4u + 1];
            b += tileset.palette[index * 4u + 2];
            ++visible;
        }
        constexpr float pixels = float(TileSize * TileSize);
        colours[s] = {r / 255.0f / pixels, g / 255.0f / pixels, b / 255.0f / pixels, float(visible) / pixels};
    }
    return colours;
}

class CellColours {
public:
    explicit CellColours(const LevelDocument& doc)
        : doc_(doc), tiles_(slotColours(doc.tileset)), missing_(doc.tileset.tileCount == 0)
    {
    }

    // The colour of a tile word (an animated tile shows its first frame).
    Premultiplied of(TileWord word) const
    {
        if (isAnimated(word)) {
            const AnimTile& anim = doc_.animTile(int(word & 0x7F));
            if (anim.frameCount() == 0)
                return {};
            word = static_cast<TileWord>(anim.frame(0) & ~TileAnimated);
        }
        const std::uint32_t slot = tileIndex(word);
        if (slot == 0)
            return {};
        if (missing_) // where the tiles are, without their pictures
            return {0.55f, 0.55f, 0.58f, 1.0f};
        return slot < doc_.tileset.tileCount ? tiles_[slot] : Premultiplied{};
    }

private:
    const LevelDocument& doc_;
    std::array<Premultiplied, TileSlotCount> tiles_;
    bool missing_;
};

struct Area {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
};

// The sprite layer's filled cells and events, or the whole layer.
Area filledArea(const Layer& sprite)
{
    std::uint32_t left = sprite.width(), top = sprite.height(), right = 0, bottom = 0;
    for (std::uint32_t y = 0; y < sprite.height(); ++y) {
        for (std::uint32_t x = 0; x < sprite.width(); ++x) {
            if (sprite.tile(x, y) == 0 && sprite.event(x, y) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (right == 0)
        return {0, 0, sprite.width(), sprite.height()};
    return {left, top, right - left, bottom - top};
}

// Every layer from the back over each other at one cell of the sprite
// layer's grid; a layer that repeats covers the world with its copies.
Premultiplied cellAt(const LevelDocument& doc, const CellColours& colours, std::uint32_t x, std::uint32_t y)
{
    Premultiplied colour;
    for (int i = 0; i < LayerCount; ++i) { // the front layer first, each next one behind
        const Layer& layer = doc.layer(i);
        if (layer.width() == 0 || layer.height() == 0)
            continue;
        std::uint32_t lx = x, ly = y;
        if (lx >= layer.width()) {
            if (!layer.tileWidth)
                continue;
            lx %= layer.width();
        }
        if (ly >= layer.height()) {
            if (!layer.tileHeight)
                continue;
            ly %= layer.height();
        }
        colour.over(colours.of(layer.tile(lx, ly)));
        if (colour.a >= 0.999f)
            break;
    }
    return colour;
}

std::uint8_t byteOf(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Thumbnail makeThumbnail(const LevelDocument& doc, int size)
{
    const Layer& sprite = doc.layer(SpriteLayerIndex);
    const Area area = filledArea(sprite);
    Thumbnail picture;
    if (area.width == 0 || area.height == 0 || size < 1)
        return picture;
    const double scale = double(size) / double(std::max(area.width, area.height)); // pixels a cell
    picture.width = std::max(1, int(std::lround(area.width * scale)));
    picture.height = std::max(1, int(std::lround(area.height * scale)));
    picture.rgba.assign(std::size_t(picture.width) * std::size_t(picture.height) * 4, 0);

    // Each pixel is the mean of the cells it covers (at least the one under
    // its top-left corner).
    const CellColours colours(doc);
    const auto cellsOf = [&](int pixel, std::uint32_t cells) {
        const std::uint32_t first = std::min<std::uint32_t>(std::uint32_t(pixel / scale), cells - 1);
        const std::uint32_t end = std::clamp<std::uint32_t>(std::uint32_t((pixel + 1) / scale), first + 1, cells);
        return std::pair{first, end};
    };
    // The cells of one row of pixels, summed down each column first: every
    // cell is looked at once (or, when cells are larger than pixels, once
    // per pixel row it shows in).
    std::vector<Premultiplied> columns(area.width);
    for (int py = 0; py < picture.height; ++py) {
        const auto [y0, y1] = cellsOf(py, area.height);
        std::fill(columns.begin(), columns.end(), Premultiplied{});
        for (std::uint32_t y = y0; y < y1; ++y) {
            for (std::uint32_t x = 0; x < area.width; ++x) {
                columns[x].add(cellAt(doc, colours, area.left + x, area.top + y));
            }
        }
        for (int px = 0; px < picture.width; ++px) {
            const auto [x0, x1] = cellsOf(px, area.width);
            Premultiplied sum;
            for (std::uint32_t x = x0; x < x1; ++x)
                sum.add(columns[x]);
            const float cells = float((y1 - y0) * (x1 - x0));
            const float alpha = sum.a / cells;
            if (alpha <= 0.0f)
                continue;
            std::uint8_t* out = &picture.rgba[(std::size_t(py) * std::size_t(picture.width) + std::size_t(px)) * 4];
            out[0] = byteOf(sum.r / cells / alpha);
            out[1] = byteOf(sum.g / cells / alpha);
            out[2] = byteOf(sum.b / cells / alpha);
            out[3] = byteOf(alpha);
        }
    }
    return picture;
}

} // namespace tsl
