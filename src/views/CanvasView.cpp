/*
 * Base widget for the editor's panes: a caption row of buttons, toggles and drop-downs above a
 * client area framed by scroll arrows, tracks and thumbs. ViewFrame lays out and hit-tests the
 * frame, and ScrollModel holds the position and glides toward targets. The mouse handlers send
 * each event to the caption, to a frame drag or auto-repeat, or to the subclass's canvas hooks in
 * client coordinates. Caption controls are added before finishCaption, and the view registers with
 * its HoverTracker once both finishCaption and attach have run. Glides and repeats advance only
 * through runAutoScroll.
 */
#include "views/CanvasView.h"

#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "views/PaneSplitter.h"
#include "views/HoverTracker.h"
#include "views/ViewResources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tsl {

// Shift and Control state shared by every view. Key presses set it; key releases and focus moving
// away from the canvas views clear it.
bool CanvasView::shiftDown_ = false;
bool CanvasView::controlDown_ = false;

namespace {

// The modifier flags are cleared when the keyboard focus goes to a window
// that is not a canvas view; one connection serves all views.
void watchFocusOnce()
{
    static bool connected = false;
    // With no QApplication yet nothing is connected, and the next view's constructor tries again.
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (!qobject_cast<CanvasView*>(now))
            CanvasView::clearModifierFlags();
    });
}

const SystemClock& systemClock()
{
    // now() falls back to this clock when none has been attached.
    static const SystemClock clock;
    return clock;
}

} // namespace

CanvasView::CanvasView(CaptionDrag captionDrag, QWidget* parent)
    : QWidget(parent), captionDrag_(captionDrag)
{
    // Mouse tracking delivers moves with no button held, which caption hover, tooltips and the
    // hover tracker depend on.
    setMouseTracking(true);
    // StrongFocus gives the view the keyboard on a click or Tab, so its scroll keys work.
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted by the view itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    watchFocusOnce();
}

CanvasView::~CanvasView()
{
    // Unregistering keeps the tracker from holding a pointer to a destroyed view.
    if (tracker_)
        tracker_->unregisterView(this);
}

void CanvasView::attach(HoverTracker* tracker, StatusSink* status, const Clock* clock)
{
    tracker_ = tracker;
    status_ = status;
    clock_ = clock;
    // Registration waits for a finished caption; if the tracker is attached first, finishCaption
    // does the registering.
    if (tracker_ && caption_.finished())
        tracker_->registerView(this);
}

std::uint32_t CanvasView::now() const
{
    return (clock_ ? *clock_ : static_cast<const Clock&>(systemClock())).tickCount();
}

PaneSplitter* CanvasView::splitter() const
{
    // Null when the parent is not a PaneSplitter, which turns the caption drag off.
    return qobject_cast<PaneSplitter*>(parentWidget());
}

QRect CanvasView::clientRect() const
{
    const ViewRect r = frame_.client();
    return QRect(r.left, r.top, r.width(), r.height());
}

// ---------------------------------------------------------------------------
// Scrolling

void CanvasView::relayout()
{
    const ScrollModel::Point content = scroll_.contentSize();
    // The frame decides from the widget and content sizes which bars show. The scroll model then
    // gets the resulting client size, and any position change it makes is applied.
    frame_.layout(width(), height(), content.x, content.y, forceVertical_, forceHorizontal_);
    const ViewRect client = frame_.client();
    applyScroll(scroll_.setClientSize(client.width(), client.height()));
}

void CanvasView::applyScroll(ScrollModel::Point delta)
{
    // A zero move causes no repaint here.
    if (delta.x != 0 || delta.y != 0)
        contentScrolled(delta);
}

void CanvasView::contentScrolled(ScrollModel::Point)
{
    update();
}

void CanvasView::setContentSize(int width, int height, bool forceVertical, bool forceHorizontal)
{
    forceVertical_ = forceVertical;
    forceHorizontal_ = forceHorizontal;
    // A forced bar keeps its dimension at least one pixel.
    if (forceVertical)
        height = std::max(height, 1);
    if (forceHorizontal)
        width = std::max(width, 1);
    frame_.layout(this->width(), this->height(), width, height, forceVertical_, forceHorizontal_);
    const ViewRect client = frame_.client();
    // The client size is applied before the content size, and both position corrections are
    // summed: moves of -10 and -22 pixels become a single scroll of -32.
    ScrollModel::Point moved = scroll_.setClientSize(client.width(), client.height());
    const ScrollModel::Point more = scroll_.setContentSize(width, height);
    moved.x += more.x;
    moved.y += more.y;
    applyScroll(moved);
    update();
}

void CanvasView::scrollTo(std::int64_t x, std::int64_t y, bool setTargetX, bool setTargetY)
{
    applyScroll(scroll_.scrollTo(x, y, setTargetX, setTargetY));
    update();
}

void CanvasView::scrollBy(int dx, int dy)
{
    scroll_.scrollBy(dx, dy, now());
    update(); // the arrows light up while gliding
}

void CanvasView::setTarget(std::int64_t x, std::int64_t y)
{
    scroll_.setTarget(x, y, now());
    update();
}

void CanvasView::refresh()
{
    // The content size comes first, so the layout uses the size the subclass has just reported.
    updateContentSize();
    relayout();
    update();
}

bool CanvasView::runAutoScroll()
{
    // An arrow or track repeat steps only while the left button is held and the pointer is still
    // over the same part. If the pointer strays, the repeat waits for it to return; once the
    // button is up, the repeat ends.
    if (repeatHit_ != FrameHit::Nowhere) {
        if (leftDown_ && repeatStillApplies())
            scrollBy(repeatDx_, repeatDy_);
        else if (!leftDown_)
            repeatHit_ = FrameHit::Nowhere;
    }
    // Returns whether more idle work is needed: a pending repeat, or a glide still under way.
    if (!scroll_.moving())
        return repeatHit_ != FrameHit::Nowhere;
    applyScroll(scroll_.step(now()));
    if (!scroll_.moving())
        update(); // the lit arrow goes out
    return true;
}

FrameHit CanvasView::hitAt(QPoint p) const
{
    const ScrollModel::Point pos = scroll_.position();
    const ScrollModel::Point content = scroll_.contentSize();
    return frame_.hitTest(p.x(), p.y(), pos.x, pos.y, content.x, content.y);
}

void CanvasView::startRepeat(FrameHit hit)
{
    // Arrows move half a line and track clicks a quarter of the client: a 32-pixel line step gives
    // 16, and a 200-pixel client height gives 50.
    const int half = scroll_.lineStep() / 2;
    const ViewRect client = frame_.client();
    repeatDx_ = repeatDy_ = 0;
    switch (hit) {
    case FrameHit::UpArrow: repeatDy_ = -half; break;
    case FrameHit::DownArrow: repeatDy_ = half; break;
    case FrameHit::LeftArrow: repeatDx_ = -half; break;
    case FrameHit::RightArrow: repeatDx_ = half; break;
    case FrameHit::TrackAbove: repeatDy_ = -client.height() / 4; break;
    case FrameHit::TrackBelow: repeatDy_ = client.height() / 4; break;
    case FrameHit::TrackLeft: repeatDx_ = -client.width() / 4; break;
    case FrameHit::TrackRight: repeatDx_ = client.width() / 4; break;
    // Any other part of the frame starts nothing.
    default: return;
    }
    repeatHit_ = hit;
    // The first step happens at once; runAutoScroll makes the rest.
    scrollBy(repeatDx_, repeatDy_);
}

bool CanvasView::repeatStillApplies() const
{
    // lastMouse_ is updated by every move, press and release.
    return hitAt(lastMouse_) == repeatHit_;
}

// ---------------------------------------------------------------------------
// Caption row

void CanvasView::addIconButton(int iconId, const std::string& tooltip, bool wide)
{
    caption_.addIconButton(iconId, tooltip, wide);
}

void CanvasView::addToggle(int id, const std::string& tooltip, const std::string& label, bool* flag)
{
    const QFontMetrics metrics(ViewResources::get().smallItalic);
    // The toggle's width is its label's width in the small italic font, with the label read as
    // Latin-1.
    caption_.addToggle(id, tooltip, label, metrics.horizontalAdvance(QString::fromLatin1(label.c_str())), flag);
}

void CanvasView::addDropDown(int id, const std::string& tooltip, int width,
                           const std::vector<std::string>* list, int* selection)
{
    caption_.addDropDown(id, tooltip, width, list, selection);
}

void CanvasView::addSeparator()
{
    caption_.addSeparator();
}

void CanvasView::finishCaption()
{
    caption_.finish();
    if (tracker_)
        tracker_->registerView(this);
    update();
}

void CanvasView::closeDropDown()
{
    if (!caption_.listOpen())
        return;
    caption_.closeList();
    // The grab taken when the list opened is released only if this view still holds it.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    setCaptionTooltip(-1);
    update();
}

void CanvasView::setHot(bool hot)
{
    // Only a change of state moves the focus, calls the hooks and repaints.
    if (hot_ == hot)
        return;
    hot_ = hot;
    if (hot) {
        setFocus(Qt::MouseFocusReason);
        viewActivated();
    } else {
        viewDeactivated();
    }
    // Only the caption strip is repainted.
    update(0, 0, width(), ViewFrame::kCaptionHeight);
}

void CanvasView::setCaptionTooltip(int control)
{
    if (control == tooltipControl_)
        return;
    tooltipControl_ = control;
    // The status line shows the control's tooltip, or an empty text for -1.
    if (status_)
        status_->setStatus(control >= 0 ? caption_.controls()[control].tooltip : std::string());
}

// ---------------------------------------------------------------------------
// Input

void CanvasView::resizeEvent(QResizeEvent*)
{
    // The layout follows the new size before the subclass recomputes its content size.
    relayout();
    updateContentSize();
    update();
}

void CanvasView::enterEvent(QEnterEvent*)
{
    if (tracker_)
        tracker_->pointerOver(this);
}

void CanvasView::leaveEvent(QEvent*)
{
    caption_.mouseLeave();
    // The tooltip stays while a caption control is pressed or its list is open.
    if (!caption_.pressing() && !caption_.listOpen())
        setCaptionTooltip(-1);
    update(0, 0, width(), ViewFrame::kCaptionHeight);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Kept for repeatStillApplies and the canvas hooks' position.
    lastMouse_ = p;
    pointerMessageTime_ = event->timestamp();
    if (tracker_)
        tracker_->pointerOver(this);

    switch (drag_) {
    case Drag::Caption:
        // The pane height is the starting height plus how far the pointer moved up, in screen
        // coordinates. Dragging 20 pixels up makes the pane 20 pixels taller.
        if (PaneSplitter* container = splitter())
            container->setPaneHeight(this, dragStartValue_ + dragStartMouse_ - int(event->globalPosition().y()));
        return;
    case Drag::VerticalThumb: {
        const ScrollModel::Point content = scroll_.contentSize();
        // The thumb's offset along its track is turned into a content position, counted from the
        // position at the start of the drag.
        const std::int64_t y = ViewFrame::dragPosition(dragStartValue_, p.y() - dragStartMouse_, content.y,
                                                       frame_.verticalTrack().height());
        scrollTo(scroll_.position().x, y, false, true);
        return;
    }
    case Drag::HorizontalThumb: {
        const ScrollModel::Point content = scroll_.contentSize();
        const std::int64_t x = ViewFrame::dragPosition(dragStartValue_, p.x() - dragStartMouse_, content.x,
                                                       frame_.horizontalTrack().width());
        scrollTo(x, scroll_.position().y, true, false);
        return;
    }
    case Drag::None:
        break;
    }

    const int hoveredBefore = caption_.hovered();
    const int highlightBefore = caption_.highlightedRow();
    caption_.mouseMove(p.x(), p.y(), width());
    if (!caption_.listOpen())
        setCaptionTooltip(caption_.hovered());
    // Repaints only when the hover, the highlighted list row or a press can have changed the
    // caption.
    if (hoveredBefore != caption_.hovered() || highlightBefore != caption_.highlightedRow() || caption_.pressing())
        update();

    // A view that holds the pointer (a drag of its own) hears it everywhere.
    if ((clientRect().contains(p) || QWidget::mouseGrabber() == this) && !caption_.listOpen())
        canvasMouseMove(p.x() - clientRect().left(), p.y() - clientRect().top(), event->buttons());
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    lastMouse_ = p;
    pointerMessageTime_ = event->timestamp();
    // leftDown_ keeps the auto-repeat going until the release.
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;

    // An open drop-down list takes every click itself.
    if (caption_.listOpen() || (event->button() == Qt::LeftButton && caption_.controlAt(p.x(), p.y(), width()) >= 0)) {
        if (event->button() == Qt::LeftButton) {
            caption_.mouseDown(p.x(), p.y(), width());
            // While the list is open, the grab sends clicks outside the widget to this view as
            // well.
            if (caption_.listOpen())
                grabMouse();
        }
        update();
        return;
    }

    const FrameHit hit = hitAt(p);
    if (hit == FrameHit::Client) {
        const QPoint c = p - clientRect().topLeft();
        // No canvas press starts while a frame drag or a caption press is still in progress.
        if (drag_ != Drag::None || caption_.pressing())
            return;
        if (event->button() == Qt::LeftButton)
            canvasLeftButtonDown(c.x(), c.y(), event->modifiers());
        else if (event->button() == Qt::RightButton)
            canvasRightButtonDown(c.x(), c.y(), event->modifiers());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    switch (hit) {
    case FrameHit::Caption:
        // A caption drag starts only for views that allow it and sit in a PaneSplitter.
        if (captionDrag_ != CaptionDrag::None && splitter()) {
            drag_ = Drag::Caption;
            dragStartMouse_ = int(event->globalPosition().y());
            dragStartValue_ = height();
        }
        break;
    case FrameHit::VerticalThumb:
        drag_ = Drag::VerticalThumb;
        dragStartMouse_ = p.y();
        dragStartValue_ = scroll_.position().y;
        break;
    case FrameHit::HorizontalThumb:
        drag_ = Drag::HorizontalThumb;
        dragStartMouse_ = p.x();
        dragStartValue_ = scroll_.position().x;
        break;
    default:
        // Arrows and tracks start a repeat; other parts of the frame do nothing there.
        startRepeat(hit);
        break;
    }
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    lastMouse_ = p;
    pointerMessageTime_ = event->timestamp();
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    // Any release ends a repeat.
    repeatHit_ = FrameHit::Nowhere;

    if (caption_.listOpen() || caption_.pressing()) {
        if (event->button() != Qt::LeftButton)
            return;
        const CaptionAction action = caption_.mouseUp(p.x(), p.y(), width());
        // The grab stays while the list remains open.
        if (!caption_.listOpen())
            releaseMouse();
        update();
        if (action.kind == CaptionAction::Command)
            captionCommand(action.id);
        return;
    }
    if (drag_ != Drag::None) {
        // Only the left button ends a drag; other releases during a drag are swallowed.
        if (event->button() == Qt::LeftButton)
            drag_ = Drag::None;
        return;
    }
    // A release outside the client reaches the canvas only while this view grabs the mouse.
    if (!clientRect().contains(p) && QWidget::mouseGrabber() != this)
        return;
    const QPoint c = p - clientRect().topLeft();
    if (event->button() == Qt::LeftButton)
        canvasLeftButtonUp(c.x(), c.y(), event->modifiers());
    else if (event->button() == Qt::RightButton)
        canvasRightButtonUp(c.x(), c.y(), event->modifiers());
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is two clicks to the canvas.
    mousePressEvent(event);
}

void CanvasView::wheelEvent(QWheelEvent* event)
{
    // The event is accepted even when it is ignored, so the wheel never reaches the parent widget.
    event->accept();
    if (caption_.listOpen())
        return;
    // Qt reports 120 units per notch. The distance is multiplied before it is divided by 120, so a
    // half notch (60) from a fine wheel scrolls half as far, and turning the wheel forward scrolls
    // up.
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->angleDelta().x(); // some systems turn Shift+wheel sideways
    // A notch moves the same screen distance at every zoom, so a large level
    // is crossed in a few notches even at the smallest tiles.
    int dy = -(kWheelNotchPixels * delta) / 120;
    // Shift scrolls four times as far.
    if (event->modifiers() & Qt::ShiftModifier)
        dy *= 4;
    scrollBy(0, dy);
}

void CanvasView::keyPressEvent(QKeyEvent* event)
{
    // Escape with a list open only closes the list and goes no further.
    if (caption_.listOpen() && event->key() == Qt::Key_Escape) {
        closeDropDown();
        return;
    }
    const ScrollModel::Point pos = scroll_.position();
    const int step = scroll_.lineStep();
    switch (event->key()) {
    case Qt::Key_Shift: shiftDown_ = true; break;
    case Qt::Key_Control: controlDown_ = true; break;
    case Qt::Key_PageUp: scrollBy(0, -kPageStep); break;
    case Qt::Key_PageDown: scrollBy(0, kPageStep); break;
    // Home and End move vertically only, keeping the horizontal position.
    case Qt::Key_Home: scrollTo(pos.x, 0); break;
    case Qt::Key_End: scrollTo(pos.x, scroll_.maxPosition(Axis::Y)); break;
    case Qt::Key_Left: scrollBy(-step, 0); break;
    case Qt::Key_Right: scrollBy(step, 0); break;
    case Qt::Key_Up: scrollBy(0, -step); break;
    case Qt::Key_Down: scrollBy(0, step); break;
    default: break;
    }
    // Every key, scroll keys included, is then passed on to the subclass.
    canvasKeyDown(event);
}

void CanvasView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        shiftDown_ = false;
    else if (event->key() == Qt::Key_Control)
        controlDown_ = false;
    // The modifier flags are shared, so a release in any view clears them for all views.
    canvasKeyUp(event);
}

} // namespace tsl
