#pragma once
// The block of tiles the user paints with. The document owns one brush,
// shared by the layer view (grab, paste, flip) and the two tile palettes
// (picks). Each cell holds a 32-bit tile word, NoCellWord marking a hole,
// and a 32-bit event word.
#include "level/TileWord.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tsl {

class Layer;
class LevelDocument;
struct Tileset;

class TileBrush {
public:
    static constexpr std::uint32_t Hole = NoCellWord;
    static constexpr int PaletteColumns = 10; // the tile palette is 10 tiles wide

    // A w x h block of the palette: cell (x, y) holds first + x + 10 y. A
    // plain word past the tileset's last tile becomes 0; the cell's event is
    // the tile's default event (0 for an animated tile).
    void fromTileRange(int width, int height, std::uint32_t first, const Tileset& tileset);
    // A rectangle of a layer: empty cells (and cells outside the layer)
    // become holes. On the sprite layer the events come along (NoCellWord
    // outside the layer); elsewhere they are 0.
    void grab(const Layer& layer, int x0, int y0, int width, int height);
    // Writes the brush with its top-left cell at (x, y) of the layer. With
    // `opaque` a hole is written as tile 0, without it the whole cell is
    // skipped; cells outside the layer are skipped. When anything would
    // change, one undo step records the w x h rectangle first and the
    // document is marked modified. Returns whether anything changed.
    bool paste(LevelDocument& doc, int layerIndex, int x, int y, bool opaque) const;
    // Mirrors the block left to right and toggles the mirror bit of every
    // tile (holes and 0 stay); events move with their cells.
    void flipHorizontal();
    // No brush.
    void clear();

    // The block of the tile palette the brush came from: a pick in the
    // palette, or one tile taken from a layer with the comma key. None for
    // a block grabbed from a layer, an animated tile or no brush; a flip
    // keeps it (the brush still comes from those tiles).
    struct PaletteBlock {
        std::uint32_t firstSlot = 0;
        int width = 0, height = 0;
        bool operator==(const PaletteBlock&) const = default;
    };
    const std::optional<PaletteBlock>& paletteBlock() const { return paletteBlock_; }

    bool valid() const { return valid_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Cell access; 0 <= column < width and 0 <= row < height are the caller's business.
    std::uint32_t tile(int column, int row) const { return tiles_[index(column, row)]; }
    std::uint32_t event(int column, int row) const { return events_[index(column, row)]; }
    void setTile(int column, int row, std::uint32_t word) { tiles_[index(column, row)] = word; }

private:
    std::size_t index(int column, int row) const { return std::size_t(row) * std::size_t(width_) + std::size_t(column); }
    void reshape(int width, int height);

    std::vector<std::uint32_t> tiles_;
    std::vector<std::uint32_t> events_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    std::optional<PaletteBlock> paletteBlock_;
};

} // namespace tsl
