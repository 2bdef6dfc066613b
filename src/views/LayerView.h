#pragma once
// The layer editor pane: the current layer at one of four zoom levels. This
// holds the view's caption row, its flags and zoom; painting the cells and
// editing belong to the layer view's own work.
#include "drawing/DibSurface.h"
#include "views/CanvasView.h"

#include <memory>
#include <unordered_map>

namespace tsl {

class LevelDocument;
class Layer;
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

    // The level whose cells the view draws (from its tile cache).
    void setDocument(LevelDocument* document);
    // The layer shown: its index, what the caption shows and its size in cells.
    void setLayer(int index, const std::string& name, int widthCells, int heightCells, bool tileX, bool tileY);
    std::string captionText() const;
    // Idle work: repaints the visible animated cells whose frame has changed.
    void redrawAnimatedTiles();

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;
    void updateContentSize() override;
    void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasMouseMove(int x, int y, Qt::MouseButtons buttons) override;
    void viewDeactivated() override;
    void paintCanvas(QPainter& painter, const QRect& client) override;

private:
    struct CellRange {
        int firstColumn = 0, firstRow = 0, lastColumn = -1, lastRow = -1;
    };
    // The layer cells under `area` (widget coordinates) of the client.
    CellRange cellsIn(const QRect& area, const QRect& client) const;
    // The tile word a cell shows now: animated cells show their current frame.
    std::uint32_t shownWord(const Layer& layer, int column, int row, std::uint32_t now) const;

    ViewCommandSink* sink_;
    std::unordered_map<std::uint32_t, std::uint32_t> shownFrames_; // animated cell -> frame last painted
    LevelDocument* document_ = nullptr;
    int layerIndex_ = 3;
    std::unique_ptr<DibSurface> frameBuffer_; // made with the document's prompter
    int tileSize_ = 32;
    bool showEvents_ = true;
    bool showMask_ = false;
    std::string layerName_;
    int widthCells_ = 0, heightCells_ = 0;
    bool tileX_ = false, tileY_ = false;
};

} // namespace tsl
