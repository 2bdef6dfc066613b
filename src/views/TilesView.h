#pragma once
// The tile palette pane: the caption row (tileset list, tileset manager,
// overlay list, help) and the overlay mode; the palette itself is drawn by
// the tiles view's own work.
#include "drawing/DibSurface.h"
#include "views/CanvasView.h"

#include <memory>

namespace tsl {

class LevelDocument;
class ViewCommandSink;

class TilesView : public CanvasView {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;

    explicit TilesView(ViewCommandSink* sink, QWidget* parent = nullptr);

    int overlay() const { return overlay_; }
    void setOverlay(int mode); // 0 none, 1 event, 2 tile type, 3 masks
    void setTilesets(std::vector<std::string> names, int selected);
    void setTileCount(int count);
    // The level whose tileset the palette shows (from its tile cache).
    void setDocument(LevelDocument* document);

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;
    void updateContentSize() override;
    void paintCanvas(QPainter& painter, const QRect& client) override;
    void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasMouseMove(int x, int y, Qt::MouseButtons buttons) override;
    void viewDeactivated() override;

private:
    ViewCommandSink* sink_;
    LevelDocument* document_ = nullptr;
    std::unique_ptr<DibSurface> frameBuffer_; // made with the document's prompter
    std::vector<std::string> tilesets_;
    int tilesetIndex_ = 0;
    std::vector<std::string> overlays_{"(none)", "Event", "Tile Type", "Masks"};
    int overlay_ = 0;
    int tileCount_ = 0;
};

} // namespace tsl
