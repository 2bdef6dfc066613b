#pragma once
// The parallax preview pane (lower right; its caption drag resizes the right
// column): the viewport list and the caption with the mouse mode.
#include "views/CanvasView.h"

namespace tsl {

class ViewCommandSink;

class ParallaxView : public CanvasView {
    Q_OBJECT
public:
    explicit ParallaxView(ViewCommandSink* sink, QWidget* parent = nullptr);

    int mouseMode() const { return mouseMode_; }
    std::string captionText() const;
    // The viewport chosen in the caption list: -1 x -1 for "(none)".
    int viewportWidth() const { return viewportWidth_; }
    int viewportHeight() const { return viewportHeight_; }

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;

private:
    ViewCommandSink* sink_;
    std::vector<std::string> viewports_{"(none)", "320x240", "400x300", "512x384", "640x480"};
    int viewport_ = 1;
    int viewportWidth_ = 320, viewportHeight_ = 240;
    int mouseMode_ = 0;
};

} // namespace tsl
