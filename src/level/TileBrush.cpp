/*
 * Builds, changes and applies the document's tile brush, a width by height grid of 32-bit tile
 * words with a matching grid of event words. A brush is filled either from a palette range or from
 * a layer rectangle. reshape is the common first step of both fills: it resets every cell to a
 * hole with event 0, marks the brush valid and drops the palette block. paste writes the grid into
 * a layer inside one undo step, but only after a dry pass over the same cells shows that something
 * would change.
 */
#include "level/TileBrush.h"

#include "level/LevelDocument.h"
#include "tileset/Tileset.h"

#include <algorithm>

namespace tsl {

namespace {

bool inside(const Layer& layer, std::int64_t x, std::int64_t y)
{
    // Coordinates are 64-bit so that adding a brush offset to an int position cannot overflow
    // before the bounds test.
    return x >= 0 && y >= 0 && x < std::int64_t(layer.width()) && y < std::int64_t(layer.height());
}

} // namespace

void TileBrush::reshape(int width, int height)
{
    // Negative sizes become 0. The result is a valid but empty brush, and paste refuses it.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::size_t cells = std::size_t(width_) * std::size_t(height_);
    tiles_.assign(cells, Hole);
    events_.assign(cells, 0);
    valid_ = true;
    paletteBlock_.reset();
}

void TileBrush::fromTileRange(int width, int height, std::uint32_t first, const Tileset& tileset)
{
    reshape(width, height);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Each row starts PaletteColumns slots further on. With first = 25, cell (2, 1) holds
            // 25 + 2 + 10 = 37.
            std::uint32_t word = first + std::uint32_t(x) + std::uint32_t(PaletteColumns * y);
            const std::uint32_t slot = word & TileIndexMask;
            std::uint32_t event = 0;
            // An animated word past AnimTileCount becomes 0, and an animated tile keeps event 0.
            if (word & TileAnimated) {
                if (slot >= std::uint32_t(AnimTileCount))
                    word = 0;
            } else if (slot >= tileset.tileCount) {
                // A slot the tileset does not have would be an unknown tile in the level.
                word = 0;
            } else {
                event = tileset.slots[slot].tileEvent;
            }
            tiles_[index(x, y)] = word;
            events_[index(x, y)] = event;
        }
    }
    // The palette block is kept only when the first word is a plain slot inside the tileset and
    // the block is not empty.
    const std::uint32_t firstSlot = first & TileIndexMask;
    if (!(first & TileAnimated) && firstSlot < tileset.tileCount && width_ > 0 && height_ > 0)
        paletteBlock_ = PaletteBlock{firstSlot, width_, height_};
}

void TileBrush::grab(const Layer& layer, int x0, int y0, int width, int height)
{
    reshape(width, height);
    for (int r = 0; r < height_; ++r) {
        for (int c = 0; c < width_; ++c) {
            const std::int64_t x = std::int64_t(x0) + c, y = std::int64_t(y0) + r;
            const bool in = inside(layer, x, y);
            const std::uint32_t word = in ? layer.tile(std::uint32_t(x), std::uint32_t(y)) : Hole;
            // Tile 0 becomes a hole just like a cell outside the layer, so a non-opaque paste
            // leaves the target cell alone instead of clearing it.
            tiles_[index(c, r)] = word == 0 ? Hole : word;
            // Only the sprite layer supplies events; on other layers the 0s from reshape stay.
            if (layer.isSpriteLayer())
                events_[index(c, r)] = in ? layer.event(std::uint32_t(x), std::uint32_t(y)) : NoCellWord;
        }
    }
}

bool TileBrush::paste(LevelDocument& doc, int layerIndex, int x, int y, bool opaque) const
{
    if (!valid_ || width_ == 0 || height_ == 0)
        return false;
    Layer& layer = doc.layer(layerIndex);
    const bool sprite = layer.isSpriteLayer();
    // Visits every cell the paste would write: (layer column, row, tile word, event word).
    auto forEachWritten = [&](auto&& visit) {
        for (int r = 0; r < height_; ++r) {
            for (int c = 0; c < width_; ++c) {
                const std::int64_t lx = std::int64_t(x) + c, ly = std::int64_t(y) + r;
                if (!inside(layer, lx, ly))
                    continue;
                std::uint32_t word = tiles_[index(c, r)];
                if (word == Hole) {
                    if (!opaque)
                        continue;
                    word = 0;
                }
                if (visit(std::uint32_t(lx), std::uint32_t(ly), TileWord(word), events_[index(c, r)]))
                    return true;
            }
        }
        return false;
    };
    // An event of NoCellWord, grabbed from outside the layer, never counts as a difference and is
    // never written.
    auto differs = [&](std::uint32_t lx, std::uint32_t ly, TileWord word, std::uint32_t event) {
        return layer.tile(lx, ly) != word || (sprite && event != NoCellWord && layer.event(lx, ly) != event);
    };
    // When nothing would change, no undo step opens and the document stays unmodified.
    if (!forEachWritten(differs))
        return false;

    LevelDocument::EditStep step(doc, "Paint"); // within a stroke, part of the stroke's step
    // The whole rectangle is recorded before any write, even the skipped cells; the undo stack
    // clips it to the layer.
    doc.recordRect(layerIndex, x, y, std::uint32_t(width_), std::uint32_t(height_));
    forEachWritten([&](std::uint32_t lx, std::uint32_t ly, TileWord word, std::uint32_t event) {
        layer.setTile(lx, ly, word);
        if (sprite && event != NoCellWord)
            layer.setEvent(lx, ly, event);
        return false;
    });
    doc.setModified(true);
    doc.listener().repaintLayerCells(layerIndex, CellRect{x, y, width_, height_});
    return true;
}

void TileBrush::flipHorizontal()
{
    for (int r = 0; r < height_; ++r) {
        // (width + 1) / 2 columns are visited, so for an odd width the middle column is swapped
        // with itself.
        for (int c = 0; c < (width_ + 1) / 2; ++c) {
            const std::size_t a = index(c, r), b = index(width_ - 1 - c, r);
            std::swap(tiles_[a], tiles_[b]);
            std::swap(events_[a], events_[b]);
        }
    }
    for (std::uint32_t& word : tiles_) {
        // Read as signed, a hole (0xFFFFFFFF) is negative and tile 0 is not positive, so both keep
        // their value. Every other word, animated ones included, has its mirror bit toggled.
        if (std::int32_t(word) > 0)
            word ^= TileMirrored;
    }
}

void TileBrush::clear()
{
    tiles_.clear();
    // shrink_to_fit also gives back the memory, not only the contents.
    tiles_.shrink_to_fit();
    events_.clear();
    events_.shrink_to_fit();
    width_ = height_ = 0;
    valid_ = false;
    paletteBlock_.reset();
}

} // namespace tsl
