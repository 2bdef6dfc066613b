#pragma once
// The base of the four editing views. Each draws its own frame: a 22-pixel
// caption strip with the view's title and a row of small controls, 3-pixel
// borders and its own 17-pixel scrollbars. It owns a smooth-scrolling model in
// content pixels, routes mouse and key input to a few virtual operations and
// takes part in hover activation.
#include "drawing/CaptionStrip.h"
#include "drawing/ScrollModel.h"
#include "drawing/ViewFrame.h"

#include <QWidget>

#include <string>
#include <vector>

namespace tsl {

class PaneSplitter;
class Clock;
class HoverTracker;
class StatusSink;

class CanvasView : public QWidget {
    Q_OBJECT
public:
    // Which PaneSplitter column a caption drag resizes; None: the caption cannot be dragged.
    enum class CaptionDrag { None, LeftColumn, RightColumn };

    explicit CanvasView(CaptionDrag captionDrag, QWidget* parent = nullptr);
    ~CanvasView() override;

    // The services of the main frame: the hover tracker, the status bar for
    // caption tooltips, and the tick count that times the glide.
    void attach(HoverTracker* tracker, StatusSink* status, const Clock* clock);

    // Scrolling, in content pixels.
    void setContentSize(int width, int height, bool forceVertical = false, bool forceHorizontal = false);
    void scrollTo(std::int64_t x, std::int64_t y, bool setTargetX = true, bool setTargetY = true);
    void scrollBy(int dx, int dy);
    void setTarget(std::int64_t x, std::int64_t y);
    void setLineStep(int step) { scroll_.setLineStep(step); }
    // `updateContentSize`, scrollbars, caption and a full repaint.
    void refresh();
    // One idle step: arrow and track auto-repeat, then the glide. Returns
    // whether the view still wants idle steps.
    bool runAutoScroll();

    const ScrollModel& scroll() const { return scroll_; }
    const ViewFrame& frame() const { return frame_; }
    const CaptionStrip& captionStrip() const { return caption_; }
    QRect clientRect() const;
    // Where the caption's title may draw: from the left edge to a gap before
    // the controls. A narrow view shortens the title, then drops it; the
    // controls always keep their place.
    QRect captionTitleRect() const;
    static constexpr int kTitleGap = 6;
    bool isHot() const { return hot_; }
    CaptionDrag captionDrag() const { return captionDrag_; }

    // The caption row, built once by each view.
    void addIconButton(int iconId, const std::string& tooltip, bool wide = false);
    void addToggle(int id, const std::string& tooltip, const std::string& label, bool* flag);
    void addDropDown(int id, const std::string& tooltip, int width,
                     const std::vector<std::string>* list, int* selection);
    void addSeparator();
    void finishCaption();
    // Closes an open drop-down list without choosing, and lets the mouse go
    // (the open list holds it): before a dialog opens, on Escape.
    void closeDropDown();
    bool dropDownOpen() const { return caption_.listOpen(); }

    // Hover activation (called by the HoverTracker).
    void setHot(bool hot);

    // The Shift and Control keys as the canvas views saw them last.
    static bool shiftDown() { return shiftDown_; }
    static bool controlDown() { return controlDown_; }
    static void clearModifierFlags() { shiftDown_ = controlDown_ = false; }

    // Page Up and Page Down move the target by this many pixels.
    static constexpr int kPageStep = 480;
    // One wheel notch (a delta of 120): three rows of 32-pixel tiles on screen.
    static constexpr int kWheelNotchPixels = 96;

protected:
    // What the views override; the base versions do nothing.
    // `rect` is captionTitleRect(); the painter is clipped to it.
    virtual void drawCaptionText(QPainter& painter, const QRect& rect);
    // Draws a title in `rect`: whole when it fits, else shortened with an
    // ellipsis, and not at all when not even its first word fits.
    static void drawCaptionTitle(QPainter& painter, const QRect& rect, const QString& title);
    virtual void viewActivated() {}
    virtual void viewDeactivated() {}
    virtual void canvasMouseMove(int x, int y, Qt::MouseButtons buttons) {}
    virtual void canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers flags) {}
    virtual void canvasLeftButtonUp(int x, int y, Qt::KeyboardModifiers flags) {}
    virtual void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) {}
    virtual void canvasRightButtonUp(int x, int y, Qt::KeyboardModifiers flags) {}
    virtual void captionCommand(int id) {}
    virtual void updateContentSize() {}
    // A key the base did not take (after its scroll keys).
    virtual void canvasKeyDown(QKeyEvent* event) {}
    // Every key-up, after the base has cleared its modifier flags.
    virtual void canvasKeyUp(QKeyEvent* event) {}
    // Whether an icon button stands for the view's present choice (drawn pressed).
    virtual bool captionButtonChosen(int iconId) const { return false; }
    // Paints the client area; `client` is in widget coordinates and the
    // painter is clipped to it. The base fills it.
    virtual void paintCanvas(QPainter& painter, const QRect& client);

    // The scroll position moved by `delta`: the default repaints the client.
    virtual void contentScrolled(ScrollModel::Point delta);

    std::uint32_t now() const;
    // The time stamp of the pointer message being handled (milliseconds, the
    // input system's clock).
    std::uint64_t pointerMessageTime() const { return pointerMessageTime_; }
    StatusSink* statusSink() const { return status_; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override { return false; }

private:
    enum class Drag { None, Caption, HorizontalThumb, VerticalThumb };

    void relayout();
    void applyScroll(ScrollModel::Point delta);
    FrameHit hitAt(QPoint p) const;
    void startRepeat(FrameHit hit);
    bool repeatStillApplies() const;
    void setCaptionTooltip(int control);
    void paintFrame(QPainter& painter);
    void paintCaption(QPainter& painter);
    void paintScrollbars(QPainter& painter);
    void paintDropDownList(QPainter& painter);
    PaneSplitter* splitter() const;

    ScrollModel scroll_;
    ViewFrame frame_;
    CaptionStrip caption_;
    bool forceVertical_ = false;
    bool forceHorizontal_ = false;
    bool hot_ = false;
    CaptionDrag captionDrag_;

    Drag drag_ = Drag::None;
    int dragStartMouse_ = 0;
    int dragStartValue_ = 0;

    FrameHit repeatHit_ = FrameHit::Nowhere;
    int repeatDx_ = 0, repeatDy_ = 0;
    QPoint lastMouse_{-1, -1};
    std::uint64_t pointerMessageTime_ = 0;
    bool leftDown_ = false;
    int tooltipControl_ = -1;

    HoverTracker* tracker_ = nullptr;
    StatusSink* status_ = nullptr;
    const Clock* clock_ = nullptr;

    static bool shiftDown_;
    static bool controlDown_;
};

} // namespace tsl
