#pragma once
// Every tile slot pre-drawn at the four zoom levels of the layer view (32,
// 16, 8 and 4 pixels), plain and mirrored, in the screen's pixel format, so
// that a cell needing no composing is one block copy into the frame a view
// is painting. The level document owns one and rebuilds it after every
// tileset load.
#include "tileset/TileRecord.h"
#include "drawing/ColourTables.h"
#include "drawing/DibSurface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tsl {

class Prompter;
class StatusSink;
struct Tileset;

// How a square reaches the frame: as it is, or with every colour inverted
// (selected cells).
enum class RasterOp { Copy, Invert };

class TileCache {
public:
    static constexpr int ZoomLevels = 4;
    static constexpr int StripsPerLevel = 8;
    static constexpr int SlotsPerStrip = TileSlotCount / StripsPerLevel; // 128

    // screenDepth: bits per pixel of the screen; 16 gives 16-bit strips,
    // anything else 32-bit ones.
    explicit TileCache(Prompter& prompter, int screenDepth = 32);

    // The depth the next reset or build uses (a change of system settings
    // passes the screen's depth at that moment, then rebuilds).
    void setScreenDepth(int screenDepth) { screenDepth_ = screenDepth; }
    int screenDepth() const { return screenDepth_; }
    int stripDepth() const { return screenDepth_ == 16 ? 16 : 32; }

    // Recreates the 32 strips at the strip depth, all (72, 48, 168): the
    // cache of a new document, or of a level whose tileset was set to none.
    void resetTileCache();

    // Shows "Creating Tile cache" and renders all 1,024 slots of the tileset
    // at every zoom level, plain and mirrored, with the tileset's palette.
    void buildTileCache(const Tileset& tileset, StatusSink& status);

    // Copies the square of `slot` at zoom `level` (mirrored with flip) into
    // `frame` with its top-left corner at (x, y), clipped to the frame. The
    // frame must have the strip depth; false when nothing could be copied
    // because the slot, level or depth does not fit or a surface is missing.
    bool copyCached(int slot, int level, bool flip, DibSurface& frame, int x, int y, RasterOp op) const;

    // Strip `index` (slots 128 * index ..) of zoom `level`: rows 0 .. s - 1
    // hold the squares, rows s .. 2s - 1 their mirror images.
    const DibSurface& strip(int level, int index) const { return *strips_[std::size_t(level)][std::size_t(index)]; }

    // The colour tables of the last build (of an all-zero palette after a
    // reset), for the views that compose cells from the same palette.
    const ColourTables& colourTables() const { return tables_; }

    // Changes with every reset and build: what a view made from the squares
    // or the colour tables before is out of date.
    std::uint64_t revision() const { return revision_; }

private:
    DibSurface& stripOf(int level, int index) { return *strips_[std::size_t(level)][std::size_t(index)]; }
    bool createStrips();

    std::array<std::array<std::unique_ptr<DibSurface>, StripsPerLevel>, ZoomLevels> strips_;
    int screenDepth_;
    ColourTables tables_;
    std::uint64_t revision_ = 0;
};

} // namespace tsl
