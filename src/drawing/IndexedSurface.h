#pragma once
// The parallax preview's canvas: 8-bit palette indices, the view's client
// area plus a 32-pixel margin on every side, so a whole 32 x 32 tile can be
// written at any position that touches the visible part without clipping
// pixel by pixel. Index 0 is the transparent index of the layer blits. The
// colours of the indices are the direct table of the ColourTables.
#include "tileset/TileRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tsl {

class Prompter;

class IndexedSurface {
public:
    static constexpr int Margin = 32;

    explicit IndexedSurface(Prompter& prompter, std::size_t byteLimit = std::size_t(1) << 30);
    IndexedSurface(const IndexedSurface&) = delete;
    IndexedSurface& operator=(const IndexedSurface&) = delete;

    // Makes the canvas for a client area of clientWidth x clientHeight; the
    // pixels are rebuilt whenever the size changes (contents undefined). On
    // failure the user is told and the canvas has no pixels.
    bool resize(int clientWidth, int clientHeight);

    bool valid() const { return pixels_ != nullptr; }
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    int width() const { return clientWidth_ + 2 * Margin; }
    int height() const { return clientHeight_ + 2 * Margin; }
    // Bytes from one row to the next: a multiple of 4, as images want it.
    std::ptrdiff_t stride() const { return stride_; }
    std::uint8_t* bits() { return pixels_.get(); }
    const std::uint8_t* bits() const { return pixels_.get(); }
    // Row y of the canvas, y = 0 .. height() - 1; the visible part starts at
    // row Margin, column Margin.
    std::uint8_t* row(int y) { return rows_[std::size_t(y)]; }
    const std::uint8_t* row(int y) const { return rows_[std::size_t(y)]; }

    // The blits take a cell origin (x, y) in canvas coordinates. A cell that
    // does not lie wholly inside the canvas is not drawn: with the margin,
    // such a cell cannot touch the visible part.

    // Background pass: every pixel of a cell set to one index.
    void fillCell(int x, int y, std::uint8_t index);
    // Background pass: all 32 x 32 indices copied, index 0 included.
    void blitOpaque(const TileRecord& tile, int x, int y, bool flip);
    // Later layers: rows marked in `opaqueRows` are copied whole, the other
    // rows write only their non-zero indices.
    void blitTransparent(const TileRecord& tile, int x, int y, bool flip);
    // Later layers, tiles of tile type 1: a checkerboard of the cell's
    // pixels is considered, and of those the non-zero indices are written.
    void blitCheckerboard(const TileRecord& tile, int x, int y, bool flip, int phase);
    // Later layers: blitCheckerboard for tile type 1, else blitTransparent.
    void blitLayerTile(const TileRecord& tile, int x, int y, bool flip, int phase);

private:
    bool holdsCell(int x, int y) const;

    struct FreeBytes {
        void operator()(std::uint8_t* p) const { delete[] p; }
    };
    Prompter& prompter_;
    std::size_t byteLimit_;
    std::unique_ptr<std::uint8_t[], FreeBytes> pixels_;
    std::vector<std::uint8_t*> rows_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::ptrdiff_t stride_ = 0;
};

} // namespace tsl
