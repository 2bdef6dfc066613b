#pragma once
// The layer editor pane: the current layer at one of four zoom levels, where
// the user paints with the document's brush, grabs blocks, flips the brush
// and places events on the sprite layer.
//
// LayerView.cpp holds the caption row, zoom and the document wiring;
// LayerViewPaint.cpp composes the cells; LayerViewInput.cpp the mouse, the
// keys and the event commands.
#include "drawing/ComposedCellCache.h"
#include "drawing/DibSurface.h"
#include "level/DocumentListener.h"
#include "level/TileWord.h"
#include "views/CanvasView.h"
#include "views/EventLabelCache.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tsl {

class LevelDocument;
class Layer;
class TileBrush;
class ViewCommandSink;

class LayerView : public CanvasView {
    Q_OBJECT
public:
    explicit LayerView(ViewCommandSink* sink, QWidget* parent = nullptr);

    int tileSize() const { return tileSize_; }
    void setTileSize(int size); // 32, 16, 8 or 4
    bool showEvents() const { return showEvents_; }
    void setShowEvents(bool on);
    bool showMask() const { return showMask_; }
    void setShowMask(bool on);

    // The level whose cells the view draws (from its tile cache) and edits.
    void setDocument(LevelDocument* document);
    // The layer shown: its index, what the caption shows and its size in cells.
    void setLayer(int index, const std::string& name, int widthCells, int heightCells, bool tileX, bool tileY);
    int layerIndex() const { return layerIndex_; }
    // Each layer keeps the place it was scrolled to: switching back to a
    // layer returns there. Another level starts afresh.
    void forgetLayerPositions();
    std::string captionText() const;
    // Idle work: repaints the visible animated cells whose frame has changed.
    // Returns whether an animated cell is in view (the idle work goes on).
    bool redrawAnimatedTiles();
    // Repaints cells of the shown layer (an undo, a paste).
    void repaintCells(const CellRect& cells);

    // The cell under the pointer (from the last pointer message).
    QPoint cursorCell() const;
    bool selecting() const { return selecting_; }
    // The selection from anchor to end, both inclusive.
    QRect selectionCells() const;
    bool previewShown() const { return preview_; }

    // The event held for pasting; NoCellWord for none.
    std::uint32_t currentEvent() const { return currentEvent_; }
    // The event commands of the Layers menu, on the cell under the pointer.
    void grabEvent();
    void pasteEvent();
    // "Select Event": `choose` runs the event picker on the word of the cell
    // under the pointer and answers the word chosen, or NoCellWord when the
    // cell keeps its word. The chosen word goes into that cell (one undo
    // step when it differs) and becomes the current event. Nothing happens
    // off the sprite layer or with the pointer outside the layer.
    using EventChooser = std::function<std::uint32_t(std::uint32_t word)>;
    void selectEvent(const EventChooser& choose);

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;
    bool captionButtonChosen(int iconId) const override;
    void updateContentSize() override;
    void canvasMouseMove(int x, int y, Qt::MouseButtons buttons) override;
    void canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasLeftButtonUp(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasKeyDown(QKeyEvent* event) override;
    void canvasKeyUp(QKeyEvent* event) override;
    void viewDeactivated() override;
    // Keys let go while the focus was elsewhere never come back as key-ups.
    void focusOutEvent(QFocusEvent* event) override;
    void paintCanvas(QPainter& painter, const QRect& client) override;

private:
    struct CellRange {
        int firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = -1;
    };
    // The layer cells under `area` (widget coordinates) of the client.
    CellRange cellsIn(const QRect& area, const QRect& client) const;
    // The tile word a cell shows now: animated cells show their current frame.
    std::uint32_t shownWord(const Layer& layer, int column, int row, std::uint32_t now) const;

    // --- painting (LayerViewPaint.cpp) ---
    struct Preview {
        bool shown = false;
        std::uint32_t word = 0; // a slot index with its mirror bit
    };
    Preview previewAt(int column, int row) const;
    // Composes one cell on the cell surface and copies it to the frame at (x, y).
    // With keepAs, the composed cell is kept in the cache of composed cells under that key.
    void composeCell(std::uint32_t slot, bool flip, const Preview& preview, std::uint32_t event, int x, int y,
                     bool inverted, const std::uint64_t* keepAs = nullptr);
    // The key of a cell that shows a tile under an event label (no preview).
    std::uint64_t labelledCellKey(std::uint32_t slot, bool flip, std::uint32_t event, int level);
    void drawEventLabel(std::uint32_t event);
    // Fills the part of `area` (frame coordinates) that the cells do not cover.
    void fillOutsideCells(const QRect& area, const CellRange& cells);

    // --- editing (LayerViewInput.cpp) ---
    bool staleMessage() const;
    bool hasLayer() const;
    bool cursorInsideLayer() const;
    // The cells the brush preview covers: the selection while selecting,
    // else the brush (one cell without a brush) at the cursor.
    QRect previewCells() const;
    void invalidateCells(const QRect& cells);
    void moveCursor(int contentX, int contentY);
    void endSelecting();
    // A stroke from button down to button up is one undo step.
    void startStroke();
    void endStroke();
    void pasteBrushAtCursor();
    void pasteBrushAt(QPoint cell);
    void feedStatus();
    void panTo(int x, int y);
    // Writes an event word into a cell of the sprite layer as one undo step, when it differs.
    void writeEvent(QPoint cell, std::uint32_t event);

    ViewCommandSink* sink_;
    std::unordered_map<std::uint32_t, std::uint32_t> shownFrames_; // animated cell -> frame last painted
    LevelDocument* document_ = nullptr;
    int layerIndex_ = 3;
    std::unique_ptr<DibSurface> frameBuffer_; // made with the document's prompter
    std::unique_ptr<DibSurface> cell_;        // 32 x 32 x 32 bits: one composed cell
    EventLabelCache labels_;
    ComposedCellCache composed_;
    int tileSize_ = 32;
    bool showEvents_ = true;
    bool showMask_ = false;
    std::string layerName_;
    // Where each layer was left, in pixels of full-size cells (so a zoom in
    // between keeps the place); none for a layer not left since the level came.
    std::array<std::optional<QPoint>, 8> layerPositions_;
    int widthCells_ = 0, heightCells_ = 0;
    bool tileX_ = false, tileY_ = false;

    QPoint cursor_{0, 0}; // content pixels
    bool preview_ = false;
    bool selecting_ = false;
    QPoint anchor_, end_; // cells
    std::uint32_t currentEvent_ = NoCellWord;
    bool tabDown_ = false;
    bool panning_ = false;
    bool pressPanned_ = false; // the left button went down for a pan: it paints nothing
    bool stroking_ = false;    // the left button paints; cursor_ is where the stroke last painted
    QPoint panGrip_; // the content point held under the pointer
};

} // namespace tsl
