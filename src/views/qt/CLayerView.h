#pragma once
// The layer editor pane: the current layer at one of four zoom levels. This
// holds the view's caption row, its flags and zoom; painting the cells and
// editing belong to the layer view's own work.
#include "views/DibSurface.h"
#include "views/qt/CTSLView.h"

#include <memory>

namespace tsl {

class CTSLDoc;
class ViewCommandSink;

class CLayerView : public CTSLView {
    Q_OBJECT
public:
    explicit CLayerView(ViewCommandSink* sink, QWidget* parent = nullptr);

    int tileSize() const { return tileSize_; }
    void setTileSize(int size); // 32, 16, 8 or 4
    bool showEvents() const { return showEvents_; }
    void setShowEvents(bool on);
    bool showMask() const { return showMask_; }
    void setShowMask(bool on);

    // The level whose cells the view draws (from its tile cache).
    void setDocument(CTSLDoc* document);
    // The layer shown: its index, what the caption shows and its size in cells.
    void setLayer(int index, const std::string& name, int widthCells, int heightCells, bool tileX, bool tileY);
    std::string captionText() const;

protected:
    void DrawCaptionText(QPainter& painter, const QRect& rect) override;
    void OnCaptionCommand(int id) override;
    void UpdateContentSize() override;
    void OnCanvasRButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void OnCanvasMouseMove(int x, int y, Qt::MouseButtons buttons) override;
    void OnViewDeactivated() override;
    void paintCanvas(QPainter& painter, const QRect& client) override;

private:
    ViewCommandSink* sink_;
    CTSLDoc* document_ = nullptr;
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
