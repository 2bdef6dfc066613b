#pragma once
// One of the eight tile layers of a level. The sprite layer (index 3) also
// carries the event map, one EventWord per cell.
#include "level/TileWord.h"
#include "platform/UninitializedAllocator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tsl {

class LevelDocument;

// Cell storage that a layer zeroes exactly where it must.
using TileCells = std::vector<TileWord, UninitializedAllocator<TileWord>>;
using EventCells = std::vector<EventWord, UninitializedAllocator<EventWord>>;

// A layer's settings: everything the layer properties store but its size.
struct LayerSettings {
    bool tileWidth = false, tileHeight = false, limitVisibleRegion = false;
    std::int32_t depth = 0, speedX = 0, speedY = 0, autoSpeedX = 0, autoSpeedY = 0;
    bool textureMode = false;
    std::uint8_t textureType = 0;
    std::array<std::uint8_t, 3> textureParams{};
    bool starBackground = false;
    std::string name;
    std::uint32_t spare1 = 0, spare2 = 0;
};

class Layer {
public:
    Layer(LevelDocument& owner, std::uint32_t index);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    bool tileWidth = false;          // repeats horizontally
    bool tileHeight = false;         // repeats vertically
    bool limitVisibleRegion = false;
    std::int32_t depth = 0;
    std::int32_t speedX = 0, speedY = 0;         // 16.16 fixed point, relative to the sprite layer
    std::int32_t autoSpeedX = 0, autoSpeedY = 0; // 16.16 fixed point, automatic movement
    bool textureMode = false;
    std::uint8_t textureType = 0;
    std::array<std::uint8_t, 3> textureParams{};
    bool starBackground = false;
    std::string name;
    std::uint32_t spare1 = 0, spare2 = 0; // meaning unknown; survive a save as one byte each

    LayerSettings settings() const;
    // Exchanges the layer's settings with `other`'s.
    void swapSettings(LayerSettings& other);

    std::uint32_t index() const { return index_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    bool isSpriteLayer() const { return index_ == SpriteLayerIndex; }

    // The defaults of this index, at the default size with all cells empty.
    void reset();
    // New zeroed arrays keeping the overlapping rectangle; marks the document modified.
    // A size of 0 in either direction leaves the layer without cells.
    void resize(std::uint32_t width, std::uint32_t height);
    // The sprite layer always has content; the others when a tile word is non-zero.
    bool hasContent() const;
    // Empties every cell (tiles, and events on the sprite layer).
    void clear();

    // A word references an unknown tile when it is a mirrored empty cell
    // (0x2000), names a tile slot at or past tileCount, or an animated tile
    // at or past animCount. Without a tileset (tileCount 0) even 0 is unknown.
    bool hasUnknownTiles(std::uint32_t tileCount, std::uint32_t animCount) const;
    // Empties every such word (a mirrored known tile keeps its mirror bit);
    // returns whether any word changed.
    bool removeUnknownTiles(std::uint32_t tileCount, std::uint32_t animCount);
    // How many words removeUnknownTiles would change.
    std::size_t countUnknownTiles(std::uint32_t tileCount, std::uint32_t animCount) const;
    // Whether removeUnknownTiles would change this word (the level checker
    // names the cells).
    static bool isUnknownTile(TileWord w, std::uint32_t tileCount, std::uint32_t animCount);

    // The highest tile slot a plain (not animated) word of this layer names,
    // mirrored or not; 0 when there is none.
    std::uint32_t highestPlainTile() const;

    // Cell access; x < width and y < height are the caller's business.
    TileWord tile(std::uint32_t x, std::uint32_t y) const { return tiles_[y * width_ + x]; }
    void setTile(std::uint32_t x, std::uint32_t y, TileWord w) { tiles_[y * width_ + x] = w; }
    EventWord event(std::uint32_t x, std::uint32_t y) const { return events_[y * width_ + x]; }
    void setEvent(std::uint32_t x, std::uint32_t y, EventWord e) { events_[y * width_ + x] = e; }

    // A new size with every cell unspecified, for a reader that then writes
    // every cell (tiles, and events on the sprite layer). Marks the document modified.
    void resizeUnfilled(std::uint32_t width, std::uint32_t height);

    // Row-major cell arrays (the event array is empty except on the sprite layer).
    TileWord* tileRow(std::uint32_t y) { return tiles_.data() + static_cast<std::size_t>(y) * width_; }
    const TileWord* tileRow(std::uint32_t y) const { return tiles_.data() + static_cast<std::size_t>(y) * width_; }
    TileCells& tiles() { return tiles_; }
    const TileCells& tiles() const { return tiles_; }
    EventCells& events() { return events_; }
    const EventCells& events() const { return events_; }

    // The default 16.16 speed of a layer index: ceil(1.5^(3 - index) * 65536), 0 for index 7.
    static std::int32_t defaultSpeed(std::uint32_t index);

private:
    LevelDocument& owner_;
    std::uint32_t index_;
    std::uint32_t width_ = 0, height_ = 0;
    TileCells tiles_;
    EventCells events_;
};

} // namespace tsl
