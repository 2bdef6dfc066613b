/*
 * Tests CanvasView through ProbeView, a subclass that counts its activation hooks and records
 * caption commands and canvas clicks, with events built by small helpers and sent synchronously.
 * Fixture attaches the view to a HoverTracker, a status sink that records every text and a
 * ManualClock, so no glide moves unless a test advances the clock and calls runAutoScroll. Scroll
 * tests check two values: the target, which keys, the wheel and scrollbar presses change at once,
 * and the position, which only reaches the target through idle steps, thumb drags or Home and End.
 * The last tests cover caption tooltips and commands, activation by hovering, and caption drags
 * inside a PaneSplitter.
 */
#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "views/PaneSplitter.h"
#include "views/CanvasView.h"
#include "views/HoverTracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace tsl {
namespace {

// Keeps every text in the order it arrives, so a test reads the latest one with back() and can
// also tell that nothing was sent at all.
class RecordingStatus : public StatusSink {
public:
    void setStatus(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// keyPressEvent is made public so key() can call it directly, without the view needing focus or an
// event loop.
class ProbeView : public CanvasView {
public:
    explicit ProbeView(CaptionDrag drag = CaptionDrag::None) : CanvasView(drag) {}
    int activated = 0, deactivated = 0;
    std::vector<int> commands;
    std::vector<QPoint> leftDowns;
    bool flag = false;

    using CanvasView::keyPressEvent;

protected:
    void viewActivated() override { ++activated; }
    void viewDeactivated() override { ++deactivated; }
    void captionCommand(int id) override { commands.push_back(id); }
    void canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers) override { leftDowns.push_back({x, y}); }
};

// The event carries both the local point and its global mapping, and sendEvent delivers it before
// returning, so each test can check the effects on the next line.
void send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(target, &event);
}

void move(QWidget* w, QPoint p, Qt::MouseButtons held = Qt::NoButton) { send(w, QEvent::MouseMove, p, Qt::NoButton, held); }
// A press names LeftButton as both the cause and the held buttons, and a release reports none
// held, so a drag needs move() with Qt::LeftButton in between.
void press(QWidget* w, QPoint p) { send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
void release(QWidget* w, QPoint p) { send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

// Calls the handler directly, so keys reach the view even when it has no focus.
void key(ProbeView& view, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, k, mods);
    view.keyPressEvent(&event);
}

// The event sits at (50, 50) with a vertical angle delta of `delta`; in Qt 120 is one notch, and a
// negative value moves the target to larger y.
void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent event(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A view of 400 x 300 over 2000 x 3000 pixels of content.
struct Fixture {
    // Starts at a non-zero time; glide tests only use advances from here.
    ManualClock clock{1000};
    RecordingStatus status;
    HoverTracker tracker;
    ProbeView view;
    Fixture()
    {
        view.resize(400, 300);
        // Every test that builds a view by hand repeats this order: attach, then add the caption
        // controls and call finishCaption, then size the content.
        view.attach(&tracker, &status, &clock);
        view.finishCaption();
        view.setContentSize(2000, 3000);
    }
};

TEST(CanvasView, ScrollKeys)
{
    Fixture f;
    ProbeView& v = f.view;
    // The key steps in this block only move the target; the position glides there later. The line
    // step is 10: two Downs give 20, then Up gives 10.
    key(v, Qt::Key_PageDown);
    EXPECT_EQ(v.scroll().target().y, 480);
    key(v, Qt::Key_PageUp);
    EXPECT_EQ(v.scroll().target().y, 0);
    key(v, Qt::Key_Down);
    key(v, Qt::Key_Down); // twice quickly: one glide of two line steps
    EXPECT_EQ(v.scroll().target().y, 20);
    key(v, Qt::Key_Right);
    EXPECT_EQ(v.scroll().target().x, 10);
    key(v, Qt::Key_Left);
    EXPECT_EQ(v.scroll().target().x, 0);
    key(v, Qt::Key_Up);
    EXPECT_EQ(v.scroll().target().y, 10);

    // End and Home jump instead: position itself changes, while x stays at the 300 set here.
    v.scrollTo(300, 0);
    key(v, Qt::Key_End);
    const int maxY = v.scroll().maxPosition(Axis::Y);
    // The largest scroll position is the content height minus the client height, so the last
    // screenful ends at the content's bottom.
    EXPECT_EQ(maxY, 3000 - v.clientRect().height());
    EXPECT_EQ(v.scroll().position(), (ScrollModel::Point{300, maxY})); // a jump, x kept
    key(v, Qt::Key_Home);
    EXPECT_EQ(v.scroll().position(), (ScrollModel::Point{300, 0}));

    // shiftDown() is static and follows Shift presses and releases; the release goes through
    // sendEvent to show that the normal event path also clears it.
    key(v, Qt::Key_Shift);
    EXPECT_TRUE(CanvasView::shiftDown());
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&v, &up);
    EXPECT_FALSE(CanvasView::shiftDown());
}

TEST(CanvasView, GlideRunsOnIdleStepsWithTheInjectedClock)
{
    Fixture f;
    ProbeView& v = f.view;
    // scrollBy only sets the target, so the position stays 0 until the clock moves and
    // runAutoScroll takes an idle step.
    v.scrollBy(0, 1024);
    EXPECT_EQ(v.scroll().position().y, 0);
    f.clock.advance(100);
    EXPECT_TRUE(v.runAutoScroll());
    EXPECT_EQ(v.scroll().position().y, 1024 - 1024 * 724 / 1024);
    // After 100 + 342 ms the glide has arrived, and runAutoScroll returns false once nothing is
    // left to move.
    f.clock.advance(342);
    v.runAutoScroll();
    EXPECT_EQ(v.scroll().position().y, 1024);
    EXPECT_FALSE(v.runAutoScroll());
}

TEST(CanvasView, WheelMovesANotchOfScreenPixelsWhateverTheLineStepAndFourTimesWithShift)
{
    Fixture f;
    ProbeView& v = f.view;
    // A line step of 4 must not change the wheel. With a notch of N pixels: -120 gives N, then
    // -240 with Shift adds 2 notches × 4 = 8N, and +60 takes back N/2.
    v.setLineStep(4);
    const int notch = CanvasView::kWheelNotchPixels;
    wheel(&v, -120);
    EXPECT_EQ(v.scroll().target().y, notch);
    wheel(&v, -240, Qt::ShiftModifier);
    EXPECT_EQ(v.scroll().target().y, notch + 4 * 2 * notch);
    wheel(&v, 60); // half a notch back
    EXPECT_EQ(v.scroll().target().y, notch + 4 * 2 * notch - notch / 2);
}

TEST(CanvasView, ThumbDragFollowsThePointerWithoutGliding)
{
    Fixture f;
    ProbeView& v = f.view;
    // Dragging the thumb 20 pixels moves the content 20 × 3000 / track height pixels. Position and
    // target change together, so no glide is left running.
    const ViewRect thumb = v.frame().verticalThumb(0, 3000, v.clientRect().height());
    const int track = v.frame().verticalTrack().height();
    const QPoint start((thumb.left + thumb.right) / 2, thumb.top + 3);
    press(&v, start);
    move(&v, start + QPoint(0, 20), Qt::LeftButton);
    const int expected = 20 * 3000 / track;
    EXPECT_EQ(v.scroll().position().y, expected);
    EXPECT_EQ(v.scroll().target().y, expected);
    EXPECT_FALSE(v.scroll().moving());
    // The offset is measured from the press point, not added up: moving back to +5 gives 5 × 3000
    // / track.
    move(&v, start + QPoint(0, 5), Qt::LeftButton);
    EXPECT_EQ(v.scroll().position().y, 5 * 3000 / track);
    release(&v, start + QPoint(0, 5));
}

TEST(CanvasView, ArrowsAndTrackRepeatWhileHeldOverThem)
{
    Fixture f;
    ProbeView& v = f.view;
    const ViewRect down = v.frame().downArrow();
    const QPoint arrow((down.left + down.right) / 2, (down.top + down.bottom) / 2);
    // A press on the down arrow steps half a line (5). Two idle steps while the button is held
    // bring the target to 15.
    move(&v, arrow);
    press(&v, arrow);
    EXPECT_EQ(v.scroll().target().y, 5); // half the line step
    v.runAutoScroll();
    v.runAutoScroll();
    EXPECT_EQ(v.scroll().target().y, 15);
    // Once the pointer has left the arrow, an idle step adds nothing, even with the button still
    // held.
    move(&v, QPoint(100, 100), Qt::LeftButton); // leaving the arrow stops it
    v.runAutoScroll();
    EXPECT_EQ(v.scroll().target().y, 15);
    release(&v, QPoint(100, 100));

    const ViewRect track = v.frame().verticalTrack();
    // A press on the track below the thumb moves a quarter of the client height, and after the
    // release an idle step adds nothing more.
    const QPoint below((track.left + track.right) / 2, track.bottom - 2);
    const int before = v.scroll().target().y;
    move(&v, below);
    press(&v, below);
    EXPECT_EQ(v.scroll().target().y, before + v.clientRect().height() / 4);
    release(&v, below);
    v.runAutoScroll();
    EXPECT_EQ(v.scroll().target().y, before + v.clientRect().height() / 4);
}

TEST(CanvasView, CanvasClicksArriveInClientCoordinates)
{
    Fixture f;
    // The frame offsets the client area, so the press at (53, 72) reaches the hook as (50, 50): 3
    // pixels in from the left and 22 down from the top.
    press(&f.view, QPoint(53, 72));
    release(&f.view, QPoint(53, 72));
    ASSERT_EQ(f.view.leftDowns.size(), 1u);
    EXPECT_EQ(f.view.leftDowns[0], QPoint(50, 50));
}

TEST(CanvasView, CaptionControlsShowTooltipsAndSendCommands)
{
    // Caption controls must be added between attach and finishCaption. The separator takes index
    // 1, so the toggle is control 2.
    ManualClock clock;
    RecordingStatus status;
    HoverTracker tracker;
    ProbeView v;
    v.resize(400, 200);
    v.attach(&tracker, &status, &clock);
    v.addIconButton(301, "Zoom In");
    v.addSeparator();
    v.addToggle(77, "Toggle showing of Events on top of the layer", "Events", &v.flag);
    v.finishCaption();
    const ViewRect button = v.captionStrip().controlRect(0, 400);
    const ViewRect toggle = v.captionStrip().controlRect(2, 400);
    const QPoint onButton(button.left + 5, 10), onToggle(toggle.left + 5, 10);

    move(&v, onButton);
    ASSERT_FALSE(status.texts.empty());
    EXPECT_EQ(status.texts.back(), "Zoom In");
    press(&v, onButton);
    release(&v, onButton);
    move(&v, onToggle);
    EXPECT_EQ(status.texts.back(), "Toggle showing of Events on top of the layer");
    press(&v, onToggle);
    release(&v, onToggle);
    // The toggle flips the bool it was given, and both controls report their ids in click order.
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.commands, (std::vector<int>{301, 77}));
    move(&v, QPoint(100, 100));
    // Moving off the controls sends an empty text, not the last tooltip again.
    EXPECT_EQ(status.texts.back(), ""); // cleared: the status bar shows "Ready"
}

TEST(CanvasView, HoverActivationWithoutAClick)
{
    // The window is declared after the tracker, clock and status, so it is destroyed first, and
    // the views it owns as children go before the objects they are attached to.
    HoverTracker tracker;
    ManualClock clock;
    RecordingStatus status;
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    auto* layer = new ProbeView;
    auto* tiles = new ProbeView;
    layer->setParent(window.get());
    tiles->setParent(window.get());
    tiles->setGeometry(0, 0, 400, 600);
    layer->setGeometry(400, 0, 400, 600);
    for (ProbeView* v : {layer, tiles}) {
        v->attach(&tracker, &status, &clock);
        v->finishCaption();
    }
    window->show();
    QApplication::setActiveWindow(window.get());

    move(layer, QPoint(100, 100));
    EXPECT_EQ(tracker.activeView(), layer);
    EXPECT_TRUE(layer->isHot());
    // (5, 5) lies in the tiles view's caption, so hovering over the frame activates a view just as
    // hovering over its canvas does.
    move(tiles, QPoint(5, 5)); // onto the other view's caption: the frame counts too
    EXPECT_EQ(tracker.activeView(), tiles);
    EXPECT_TRUE(tiles->isHot());
    EXPECT_FALSE(layer->isHot());
    EXPECT_EQ(tiles->activated, 1);
    EXPECT_EQ(layer->deactivated, 1);
    EXPECT_TRUE(tiles->hasFocus()); // keys go to it
    move(tiles, QPoint(50, 50));
    EXPECT_EQ(tiles->activated, 1); // no repeated activation
}

TEST(CanvasView, CaptionDragOfALowerPaneResizesItsColumn)
{
    // The drag kinds put left0 and left1 in one column and upper and lower in the other; only
    // panes given a CaptionDrag resize from their captions.
    PaneSplitter splitter;
    splitter.resize(1000, 800);
    auto* upper = new ProbeView;
    auto* lower = new ProbeView(CanvasView::CaptionDrag::RightColumn);
    auto* left0 = new ProbeView;
    auto* left1 = new ProbeView(CanvasView::CaptionDrag::LeftColumn);
    splitter.setPane(0, 0, left0);
    splitter.setPane(1, 0, left1);
    splitter.setPane(0, 1, upper);
    splitter.setPane(1, 1, lower);
    splitter.show();
    const int before = lower->height();
    press(lower, QPoint(30, 8));
    move(lower, QPoint(30, 8 - 100), Qt::LeftButton); // dragged up by 100
    // Dragging the lower pane's caption up by 100 grows it by 100 and shrinks the upper pane by
    // the same amount, so the two heights always add up to the same total.
    EXPECT_EQ(lower->height(), before + 100);
    EXPECT_EQ(upper->height() + lower->height(), 800 - 2 - 2);
    release(lower, QPoint(30, -92));
    EXPECT_EQ(PaneSplitter::paneIdOf(lower), 59665);
    EXPECT_EQ(PaneSplitter::paneIdOf(left0), 59648);

    // The upper panes cannot be resized from their captions.
    const int upperBefore = upper->height();
    // upper was built without a CaptionDrag, so the same drag leaves its height as it was.
    press(upper, QPoint(30, 8));
    move(upper, QPoint(30, 108), Qt::LeftButton);
    release(upper, QPoint(30, 108));
    EXPECT_EQ(upper->height(), upperBefore);
}

} // namespace
} // namespace tsl
