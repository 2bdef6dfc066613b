/*
 * Paints the parallax preview onto an IndexedSurface. composeParallax passes the offsets through
 * shownOffsets and centres the viewport in the client. One LayerPainter then paints every layer
 * from the last index down to 0, so nearer layers cover farther ones, and the viewport frame goes
 * on top. Each axis is mapped to layer cells by axisCells, which gives the cells the visible
 * client span touches and the canvas position of the first one. The painter resolves animated
 * cells to their current frame and records each in the AnimatedFramesShown it was given, which
 * composeParallax clears first.
 */
#include "level/ParallaxComposer.h"

#include "drawing/IndexedSurface.h"
#include "level/LevelDocument.h"

#include <algorithm>
#include <vector>

namespace tsl {

namespace {

constexpr int kCell = TileSize;
constexpr std::uint8_t kBackgroundIndex = 0;
constexpr std::uint8_t kFrameIndex = 255;

// Division that rounds towards minus infinity, so a negative position falls into the cell to its
// left: floorDiv(-1, 32) is -1, where -1 / 32 would be 0. b must be positive.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The layer cell a preview column (or row) shows: taken modulo the layer's
// extent when it repeats, -1 outside a layer that does not.
std::int32_t sourceCell(std::int64_t cell, std::uint32_t cells, bool repeats)
{
    // A layer with no cells on this axis shows nothing, whether it repeats or not; this check also
    // keeps the modulo below from dividing by zero.
    if (cells == 0)
        return -1;
    const std::int64_t n = cells;
    // The double modulo stays in [0, n) for negative cells too: cell -1 with n = 10 gives ((-1 %
    // 10) + 10) % 10 = 9.
    if (repeats)
        return std::int32_t(((cell % n) + n) % n);
    return cell >= 0 && cell < n ? std::int32_t(cell) : -1;
}

// The cells of one axis that touch the visible part, with their canvas
// position: cell `first + k` starts at canvas `start + 32 k`.
struct AxisCells {
    // Canvas coordinate of the first cell. Because the first cell starts at or before client 0,
    // this is at most Margin and more than Margin - 32.
    int start = 0;
    // One entry per cell from first to last, holding the layer cell to draw or -1.
    std::vector<std::int32_t> source;
};

AxisCells axisCells(std::int64_t offsetPixels, int margin, int clientExtent, std::uint32_t cells, bool repeats)
{
    // Layer pixel `offset` lands on client `margin`: client 0 shows layer
    // pixel offset - margin.
    const std::int64_t left = offsetPixels - margin;
    // Example: offset 100, margin 40 and client 300 give left 60. Then first = 1 and last =
    // floorDiv(359, 32) = 11, which is 11 cells, and start = Margin + 32 - 60 = Margin - 28.
    const std::int64_t first = floorDiv(left, kCell);
    const std::int64_t last = floorDiv(left + clientExtent - 1, kCell);
    AxisCells axis;
    // The canvas coordinate is the client coordinate plus IndexedSurface::Margin.
    axis.start = int(IndexedSurface::Margin + first * kCell - left);
    for (std::int64_t c = first; c <= last; ++c)
        axis.source.push_back(sourceCell(c, cells, repeats));
    return axis;
}

class LayerPainter {
public:
    LayerPainter(const LevelDocument& doc, std::uint32_t tick, IndexedSurface& canvas, AnimatedFramesShown& shown)
        : doc_(doc), tick_(tick), canvas_(canvas), shown_(shown)
    {
    }

    void paint(const Layer& layer, LayerOffset offset, int marginX, int marginY, bool background)
    {
        // The background layer is painted even when it is empty, so that every client cell gets
        // the background index. Empty layers in front of it are skipped.
        if (!background && (layer.width() == 0 || layer.height() == 0))
            return;
        const AxisCells columns =
            axisCells(offset.pixelX(), marginX, canvas_.clientWidth(), layer.width(), layer.tileWidth);
        const AxisCells rows =
            axisCells(offset.pixelY(), marginY, canvas_.clientHeight(), layer.height(), layer.tileHeight);
        // The parity of the summed whole-pixel offsets, passed to blitLayerTile. Masking with 1
        // gives 0 or 1 even for a negative sum.
        const int phase = int((offset.pixelX() + offset.pixelY()) & 1);
        int y = rows.start;
        for (const std::int32_t row : rows.source) {
            // A row outside a layer that does not repeat has no words, so every cell in it is
            // empty.
            const TileWord* words = row >= 0 ? layer.tileRow(std::uint32_t(row)) : nullptr;
            int x = columns.start;
            for (const std::int32_t column : columns.source) {
                const TileRecord* tile = words && column >= 0 ? tileOf(words[column]) : nullptr;
                // On the background layer, tiles go opaque and empty cells take index 0. On other
                // layers, tiles go through blitLayerTile and empty cells keep what the layers
                // behind them drew.
                if (tile && background)
                    canvas_.blitOpaque(*tile, x, y, flip_);
                else if (tile)
                    canvas_.blitLayerTile(*tile, x, y, flip_, phase);
                else if (background)
                    canvas_.fillCell(x, y, kBackgroundIndex);
                x += kCell;
            }
            y += kCell;
        }
    }

private:
    // The tile a cell word shows now (an animated tile: its current frame),
    // or null for an empty cell; sets flip_.
    const TileRecord* tileOf(TileWord word)
    {
        if (word == 0)
            return nullptr;
        std::uint32_t shownWord = word;
        if (isAnimated(word)) {
            // An animated word's index picks one of AnimTileCount animations, wrapping larger
            // indices. Its current frame is itself a tile word, and it is noted so the owner can
            // later tell when the frame changes.
            const int anim = int(tileIndex(word) % AnimTileCount);
            shownWord = doc_.animTile(anim).currentFrame(tick_);
            shown_.note(anim, shownWord);
        }
        const std::uint32_t slot = tileIndex(TileWord(shownWord));
        // Slot 0 and slots at or past the tileset's count draw nothing, as an empty cell does.
        if (slot == 0 || slot >= doc_.tileset.tileCount)
            return nullptr;
        // Set only when a tile is returned; paint reads it right after the call.
        flip_ = isMirrored(TileWord(shownWord));
        return &doc_.tileset.slots[slot];
    }

    const LevelDocument& doc_;
    std::uint32_t tick_;
    IndexedSurface& canvas_;
    AnimatedFramesShown& shown_;
    // Mirroring of the tile that tileOf returned last.
    bool flip_ = false;
};

void drawViewportFrame(IndexedSurface& canvas, ParallaxViewport viewport, int marginX, int marginY)
{
    // No viewport (the -1 x -1 of none) draws no frame.
    if (viewport.width <= 0 || viewport.height <= 0)
        return;
    // Just outside the viewport, clipped to the canvas.
    const int left = IndexedSurface::Margin + marginX - 1, top = IndexedSurface::Margin + marginY - 1;
    const int right = left + viewport.width + 1, bottom = top + viewport.height + 1;
    // x0..x1 and y0..y1 are the frame's span clipped to the canvas. If the frame lies wholly off
    // the canvas, nothing is drawn.
    const int x0 = std::max(left, 0), x1 = std::min(right, canvas.width() - 1);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, canvas.height() - 1);
    if (x0 > x1 || y0 > y1)
        return;
    // Each edge is drawn only when its row or column lies on the canvas.
    for (const int y : {top, bottom})
        if (y >= 0 && y < canvas.height())
            std::fill(canvas.row(y) + x0, canvas.row(y) + x1 + 1, kFrameIndex);
    for (int y = y0; y <= y1; ++y)
        for (const int x : {left, right})
            if (x >= 0 && x < canvas.width())
                canvas.row(y)[x] = kFrameIndex;
}

} // namespace

// Marks the animation as visible and keeps the frame word drawn; a later note for the same
// animation overwrites it.
void AnimatedFramesShown::note(int animTile, std::uint32_t frameWord)
{
    used_.set(std::size_t(animTile));
    frames_[std::size_t(animTile)] = frameWord;
}

bool AnimatedFramesShown::advanced(const LevelDocument& doc, std::uint32_t tick) const
{
    // No animated tile was visible, so no tick can change the picture.
    if (used_.none())
        return false;
    // Each visible animation's frame at the new tick is compared with the frame that was drawn.
    for (int i = 0; i < AnimTileCount; ++i)
        if (used_.test(std::size_t(i)) && doc.animTile(i).currentFrame(tick) != frames_[std::size_t(i)])
            return true;
    return false;
}

void composeParallax(const LevelDocument& doc, const ParallaxOffsets& offsets, ParallaxViewport viewport,
                     std::uint32_t tick, IndexedSurface& canvas, AnimatedFramesShown& shown)
{
    // Cleared before the validity check, so an invalid canvas does not keep animations from an
    // earlier picture.
    shown.clear();
    if (!canvas.valid())
        return;
    const int width = canvas.clientWidth(), height = canvas.clientHeight();
    // An arithmetic shift: with no viewport (-1) the origin sits at the
    // middle of the client.
    const int marginX = (width - viewport.width) >> 1, marginY = (height - viewport.height) >> 1;
    // Running offsets that already went through shownOffsets through it again yields the same
    // values, since they are already clamped and whole.
    const ParallaxOffsets shownAt = shownOffsets(doc, offsets, width, height);
    LayerPainter painter(doc, tick, canvas, shown);
    // Index LayerCount - 1 goes first and opaque, covering the whole client; every lower index
    // draws over it.
    for (int i = LayerCount - 1; i >= 0; --i)
        painter.paint(doc.layer(i), shownAt[std::size_t(i)], marginX, marginY, i == LayerCount - 1);
    // The frame goes last, so no layer covers it.
    drawViewportFrame(canvas, viewport, marginX, marginY);
}

} // namespace tsl
