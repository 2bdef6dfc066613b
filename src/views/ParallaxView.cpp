#include "views/ParallaxView.h"

#include "drawing/ParallaxCamera.h"
#include "level/LevelDocument.h"
#include "views/CaptionIcons.h"
#include "views/LayerView.h"
#include "views/SurfaceImage.h"
#include "views/ViewCommandSink.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace tsl {

namespace {
constexpr int kViewportList = 1;
// The camera is the centre of a 320 x 200 game screen: the current layer's
// offset is the camera less this much.
constexpr std::int64_t kScreenHalfWidth = std::int64_t(160) << 16;
constexpr std::int64_t kScreenHalfHeight = std::int64_t(100) << 16;
const QColor kNoLevel(32, 24, 80);
} // namespace

ParallaxView::ParallaxView(ViewCommandSink* sink, Prompter& prompter, QWidget* parent)
    : CanvasView(CaptionDrag::RightColumn, parent), sink_(sink), picture_(prompter)
{
    addDropDown(kViewportList, "Select viewport size", 64, &viewports_, &viewportChoice_);
    addSeparator();
    addIconButton(IconHelp, "Show help for the Parallax View");
}

void ParallaxView::setDocument(LevelDocument* document)
{
    document_ = document;
    levelChanged();
}

void ParallaxView::levelChanged()
{
    picture_.invalidate();
    update();
}

std::string ParallaxView::captionText() const
{
    static const char* const kModes[] = {"", "[Absolute Mouse Scrolling]", "[Relative Mouse Scrolling]"};
    return std::string("w/ Background ") + kModes[mouseMode_];
}

void ParallaxView::drawCaptionText(QPainter& painter, const QRect& rect)
{
    drawCaptionTitle(painter, rect, QString::fromLatin1(captionText().c_str()));
}

void ParallaxView::captionCommand(int id)
{
    if (id == kViewportList) {
        unsigned w = 0, h = 0;
        if (viewportChoice_ > 0 && std::sscanf(viewports_[viewportChoice_].c_str(), "%ux%u", &w, &h) == 2)
            viewport_ = {int(w), int(h)};
        else
            viewport_ = {-1, -1};
        update();
    } else if (sink_ && id == IconHelp) {
        sink_->showHelp("View_Parallax");
    }
}

void ParallaxView::viewActivated()
{
    if (sink_)
        sink_->showPointerCell(-1, -1, -1, NoCellWord);
}

bool ParallaxView::runCamera(bool smooth)
{
    if (!camera_ || !document_ || !layerView_)
        return false;
    const ParallaxCamera before = *camera_;
    if (camera_->follow) {
        const QRect layerClient = layerView_->clientRect();
        const ScrollModel::Point position = layerView_->scroll().position();
        const std::int64_t targetX = followTarget(position.x, layerClient.width(), layerView_->tileSize());
        const std::int64_t targetY = followTarget(position.y, layerClient.height(), layerView_->tileSize());
        // A pan from this view moves the preview with the pointer, unsmoothed.
        if (smooth && !panning_)
            camera_->glideTowards(targetX, targetY);
        else
            *camera_ = ParallaxCamera{targetX, targetY, true};
    } else if (mouseMode_ != NoScrolling) {
        applyPointer(); // relative scrolling keeps moving while the button is held
    }
    offsets_ = parallaxOffsets(*document_, layerView_->layerIndex(), camera_->x - kScreenHalfWidth,
                               camera_->y - kScreenHalfHeight);
    if (isVisible() && updatePicture())
        update(clientRect());
    // The 3:1 glide stops a fraction of a pixel short; it counts as arrived
    // once a step no longer moves it.
    const bool moved = camera_->x != before.x || camera_->y != before.y;
    return moved || mouseMode_ != NoScrolling || panning_ || (isVisible() && document_->animTileCount() > 0);
}

bool ParallaxView::updatePicture()
{
    const QRect client = clientRect();
    if (!document_ || client.isEmpty() || !picture_.resize(client.width(), client.height()))
        return false;
    return picture_.update(*document_, offsets_, viewport_, now());
}

void ParallaxView::paintCanvas(QPainter& painter, const QRect& client)
{
    updatePicture();
    // Nothing to show, or the canvas could not be made (the user was told).
    if (!document_ || !picture_.canvas().valid()) {
        painter.fillRect(client, kNoLevel);
        return;
    }
    painter.drawImage(client.topLeft(), visibleImageOf(picture_.canvas(), document_->tileCache.colourTables()));
}

// --- the mouse ---

void ParallaxView::setMouseMode(int mode)
{
    if (mode == mouseMode_)
        return;
    mouseMode_ = mode;
    update(); // the caption text names the mode
}

void ParallaxView::applyPointer()
{
    if (!camera_ || !document_)
        return;
    const QRect client = clientRect();
    const Layer& sprite = document_->layer(SpriteLayerIndex);
    if (mouseMode_ == AbsoluteScrolling)
        camera_->pointAbsolute(pointer_.x(), pointer_.y(), client.width(), client.height(), sprite.width(),
                               sprite.height());
    else if (mouseMode_ == RelativeScrolling)
        camera_->pushRelative(pointer_.x(), pointer_.y(), client.width(), client.height());
    camera_->clampTo(sprite.width(), sprite.height());
}

void ParallaxView::canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    pointer_ = QPoint(x, y);
    grabMouse(); // the button-up comes back wherever it happens
    if (tabDown_ && layerView_) {
        // Tab + drag pans the layer view; it repaints once the drag ends.
        panning_ = true;
        layerView_->setUpdatesEnabled(false);
        return;
    }
    setMouseMode(AbsoluteScrolling);
    applyPointer();
    runCamera(true);
}

void ParallaxView::canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers)
{
    if (panning_)
        return;
    pointer_ = QPoint(x, y);
    grabMouse();
    setMouseMode(RelativeScrolling);
    applyPointer();
    runCamera(true);
}

void ParallaxView::canvasMouseMove(int x, int y, Qt::MouseButtons)
{
    if (panning_) {
        panLayerView(QPoint(x, y));
        return;
    }
    pointer_ = QPoint(x, y);
    if (mouseMode_ != NoScrolling) {
        applyPointer();
        runCamera(true);
    }
}

void ParallaxView::canvasLeftButtonUp(int, int, Qt::KeyboardModifiers)
{
    if (panning_) {
        endPan();
        return;
    }
    if (mouseMode_ != AbsoluteScrolling)
        return;
    releaseMouse();
    setMouseMode(NoScrolling);
    if (camera_)
        camera_->follow = true; // glides back to the layer view
}

void ParallaxView::canvasRightButtonUp(int, int, Qt::KeyboardModifiers)
{
    if (mouseMode_ != RelativeScrolling)
        return;
    releaseMouse();
    setMouseMode(NoScrolling);
    if (camera_)
        camera_->follow = true;
}

void ParallaxView::panLayerView(QPoint pointer)
{
    // The drag ends when Tab is let go or another window took the pointer.
    if (!tabDown_ || QWidget::mouseGrabber() != this || !layerView_) {
        endPan();
        return;
    }
    // Pointer pixels are full-size pixels of the layer: the layer view moves
    // by as many of its own pixels as its zoom makes of them.
    // What a step leaves over stays with the next one, so slow drags at a
    // small zoom still move.
    const int perPixel = 32 / std::max(layerView_->tileSize(), 1);
    const int dx = (pointer_.x() - pointer.x()) / perPixel, dy = (pointer_.y() - pointer.y()) / perPixel;
    pointer_ -= QPoint(dx, dy) * perPixel;
    const ScrollModel::Point position = layerView_->scroll().position();
    layerView_->scrollTo(position.x + dx, position.y + dy);
    runCamera(false);
}

void ParallaxView::endPan()
{
    if (!panning_)
        return;
    panning_ = false;
    releaseMouse();
    if (layerView_) {
        layerView_->setUpdatesEnabled(true);
        layerView_->update();
    }
}

void ParallaxView::canvasKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab)
        tabDown_ = true;
}

void ParallaxView::canvasKeyUp(QKeyEvent* event)
{
    if (event->isAutoRepeat() || event->key() != Qt::Key_Tab)
        return;
    tabDown_ = false;
    endPan();
}

void ParallaxView::focusOutEvent(QFocusEvent* event)
{
    CanvasView::focusOutEvent(event);
    tabDown_ = false;
    endPan();
}

} // namespace tsl
