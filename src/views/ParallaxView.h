#pragma once
// The parallax preview pane (lower right; its caption drag resizes the right
// column): the level as the game shows it, every layer at its own speed
// around the application's camera, inside the frame of the chosen viewport.
// The picture itself is composed by ParallaxPicture; this widget moves the
// camera, blits the picture and handles the mouse and the caption.
#include "level/ParallaxPicture.h"
#include "views/CanvasView.h"

#include <QPoint>

namespace tsl {

class LayerView;
class LevelDocument;
class ParallaxCamera;
class ViewCommandSink;

class ParallaxView : public CanvasView {
    Q_OBJECT
public:
    enum MouseMode { NoScrolling = 0, AbsoluteScrolling = 1, RelativeScrolling = 2 };

    ParallaxView(ViewCommandSink* sink, Prompter& prompter, QWidget* parent = nullptr);

    // What the preview shows and follows; the camera belongs to the application.
    void setDocument(LevelDocument* document);
    void setLayerView(LayerView* layerView) { layerView_ = layerView; }
    void setCamera(ParallaxCamera* camera) { camera_ = camera; }
    // Cells or layers of the level changed: the next step composes again.
    void levelChanged();

    // The idle step: the camera follows the layer view (gliding 3:1 when
    // `smooth`, else at once) or the held mouse button, the layers take
    // their offsets, and the view repaints when the picture changed.
    // Returns whether more steps are needed: the camera moved, a mouse
    // button steers it, or the level has animated tiles to show.
    bool runCamera(bool smooth);

    int mouseMode() const { return mouseMode_; }
    bool panning() const { return panning_; }
    std::string captionText() const;
    // The viewport chosen in the caption list: -1 x -1 for "(none)".
    int viewportWidth() const { return viewport_.width; }
    int viewportHeight() const { return viewport_.height; }
    const ParallaxOffsets& offsets() const { return offsets_; }
    const ParallaxPicture& picture() const { return picture_; }

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;
    void viewActivated() override;
    void paintCanvas(QPainter& painter, const QRect& client) override;
    void canvasMouseMove(int x, int y, Qt::MouseButtons buttons) override;
    void canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasLeftButtonUp(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasRightButtonUp(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasKeyDown(QKeyEvent* event) override;
    void canvasKeyUp(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setMouseMode(int mode);
    // The camera from the held button and the last pointer position.
    void applyPointer();
    void panLayerView(QPoint pointer);
    void endPan();
    // Brings the picture to the client's size and up to date; true when it changed.
    bool updatePicture();

    ViewCommandSink* sink_;
    LevelDocument* document_ = nullptr;
    LayerView* layerView_ = nullptr;
    ParallaxCamera* camera_ = nullptr;
    ParallaxPicture picture_;
    ParallaxOffsets offsets_{};
    std::vector<std::string> viewports_{"(none)", "320x240", "400x300", "512x384", "640x480"};
    int viewportChoice_ = 1;
    ParallaxViewport viewport_{320, 240};
    int mouseMode_ = NoScrolling;
    QPoint pointer_;
    bool tabDown_ = false;
    bool panning_ = false;
};

} // namespace tsl
