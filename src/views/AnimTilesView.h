#pragma once
// The animated tiles pane (lower left; its caption drag resizes the left
// column): one row per animated tile of the level with its live preview,
// its frames and an append cell, and a last row for a new animated tile.
// The user selects a cell here and Control+clicks tiles in the tiles view to
// add frames; Delete removes a frame or the whole animated tile, C copies
// one, a right click on a selected preview edits its timing, and a click on
// a preview makes the animated tile the brush.
#include "drawing/DibSurface.h"
#include "level/AnimTile.h"
#include "views/CanvasView.h"

#include <array>
#include <functional>
#include <memory>

namespace tsl {

class LevelDocument;
class ViewCommandSink;

class AnimTilesView : public CanvasView {
    Q_OBJECT
public:
    static constexpr int kCell = 32;

    explicit AnimTilesView(ViewCommandSink* sink, QWidget* parent = nullptr);

    // The level whose animated tiles the view shows and edits.
    void setDocument(LevelDocument* document);
    // Idle work: repaints the previews whose frame has changed. Returns
    // whether a preview is in view (the idle work goes on).
    bool redrawPreviews();

    // The animation properties dialog: edits the timing of a copy of a slot
    // and answers whether the user confirmed it.
    using PropertiesEditor = std::function<bool(AnimTile& anim)>;
    void setPropertiesEditor(PropertiesEditor editor) { editProperties_ = std::move(editor); }

    // The Delete key and the caption button; the C key.
    void deleteSelection();
    void copySelection();

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;
    void updateContentSize() override;
    void paintCanvas(QPainter& painter, const QRect& client) override;
    void canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasKeyDown(QKeyEvent* event) override;

private:
    QRect cellRect(int column, int row) const; // widget coordinates
    void paintFrameCell(std::uint32_t word, int x, int y, bool inverted);
    // Animated tiles changed: this view's size and every view that shows them.
    void animationsChanged();

    ViewCommandSink* sink_;
    LevelDocument* document_ = nullptr;
    std::unique_ptr<DibSurface> frameBuffer_; // made with the document's prompter
    std::array<std::uint32_t, AnimTileCount> shownFrames_{}; // the frame each preview showed last
    PropertiesEditor editProperties_;
};

} // namespace tsl
