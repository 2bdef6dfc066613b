#pragma once
// The animated tiles pane (lower left; its caption drag resizes the left column).
#include "views/CanvasView.h"

namespace tsl {

class ViewCommandSink;

class AnimTilesView : public CanvasView {
    Q_OBJECT
public:
    explicit AnimTilesView(ViewCommandSink* sink, QWidget* parent = nullptr);

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;

private:
    ViewCommandSink* sink_;
};

} // namespace tsl
