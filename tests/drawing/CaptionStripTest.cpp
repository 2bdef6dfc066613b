/*
 * Exercises CaptionStrip, a row of icon buttons, separators, toggles and drop-down lists whose
 * right edge sits at the right edge of a 400-pixel window. Each test builds a strip, finds a
 * control's click point as the centre of its controlRect, then drives mouseMove, mouseDown and
 * mouseUp. It checks hover and pressed states, the CaptionAction each release returns, and the
 * values written back through the pointers given to addToggle and addDropDown. A drop-down opens
 * with one click; a second click then picks a row from listRect or, for long lists, moves the
 * scroll strip.
 */
#include "drawing/CaptionStrip.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

// Window width passed to every geometry call; the strip's right edge equals it.
constexpr int kWindow = 400;

// The list is owned by the test and reaches the strip by pointer, so it must outlive the strip.
std::vector<std::string> entries(int count)
{
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i)
        list.push_back("entry " + std::to_string(i));
    return list;
}

// Integer midpoint of the control's rect, used as a click point that always lies inside the
// control.
int centreX(const CaptionStrip& strip, int index)
{
    const ViewRect r = strip.controlRect(index, kWindow);
    return (r.left + r.right) / 2;
}

TEST(CaptionStrip, WidthsAndRightAlignment)
{
    CaptionStrip strip;
    bool flag = false;
    std::vector<std::string> list = entries(3);
    int selection = 0;
    strip.addIconButton(1, "a", false);
    strip.addIconButton(2, "b", true);
    strip.addSeparator();
    strip.addToggle(3, "c", "Masks", 33, &flag);
    strip.addDropDown(4, "d", 64, &list, &selection);
    // The toggle asked for 33 and the drop-down for 64 report 43 and 64; both buttons report their
    // own widths, and the separator reports 8.
    const int widths[] = {20, 36, 8, 43, 64};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strip.controls()[i].width, widths[i]);
    // The 16 pixels beyond the controls' widths make 171 + 16 = 187.
    EXPECT_EQ(strip.totalWidth(), 20 + 36 + 8 + 43 + 64 + 16);
    // The strip spans x 213 to 400 and y 0 to 22.
    EXPECT_EQ(strip.rect(kWindow), (ViewRect{kWindow - strip.totalWidth(), 0, kWindow, 22}));
    // Control 0 starts at the strip's left edge, so control 1 starts 20 pixels later, at 233.
    EXPECT_EQ(strip.controlRect(1, kWindow).left, kWindow - strip.totalWidth() + 20);
    EXPECT_EQ(strip.controlAt(centreX(strip, 2), 10, kWindow), -1); // separators are inert
}

// After 32 separators fill the strip, a further add of any kind returns false.
TEST(CaptionStrip, StripIsLimitedTo32Controls)
{
    CaptionStrip strip;
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(strip.addSeparator());
    EXPECT_FALSE(strip.addIconButton(1, "x", false));
}

TEST(CaptionStrip, ButtonsActOnlyWhenReleasedOverThemselves)
{
    CaptionStrip strip;
    bool flag = false;
    strip.addIconButton(7, "seven", false);
    strip.addToggle(8, "eight", "Events", 40, &flag);
    const int button = centreX(strip, 0);
    const int toggle = centreX(strip, 1);

    // A move alone sets hover; no button is held.
    strip.mouseMove(button, 10, kWindow);
    EXPECT_EQ(strip.hovered(), 0);
    EXPECT_EQ(strip.controls()[0].state, CaptionControlState::Hover);
    // mouseDown returns true when the press lands on a control.
    EXPECT_TRUE(strip.mouseDown(button, 10, kWindow));
    EXPECT_EQ(strip.controls()[0].state, CaptionControlState::Pressed);
    strip.mouseMove(button, 40, kWindow); // off the control while held
    EXPECT_EQ(strip.controls()[0].state, CaptionControlState::Normal);
    // Releasing away from the pressed control gives no action.
    EXPECT_EQ(strip.mouseUp(button, 40, kWindow).kind, CaptionAction::None);

    strip.mouseDown(button, 10, kWindow);
    // Press and release on the button report Command with the button's id.
    const CaptionAction press = strip.mouseUp(button, 10, kWindow);
    EXPECT_EQ(press.kind, CaptionAction::Command);
    EXPECT_EQ(press.id, 7);

    strip.mouseDown(toggle, 10, kWindow);
    // The toggle writes the flipped value through its pointer and reports its own id.
    const CaptionAction flip = strip.mouseUp(toggle, 10, kWindow);
    EXPECT_TRUE(flag);
    EXPECT_EQ(flip.id, 8);
    EXPECT_FALSE(strip.mouseDown(10, 10, kWindow)); // left of the strip
}

TEST(CaptionStrip, DropDownChoosesARowAndReportsOnlyChanges)
{
    CaptionStrip strip;
    std::vector<std::string> list = entries(5);
    int selection = 1;
    strip.addDropDown(42, "pick", 130, &list, &selection);
    const int x = centreX(strip, 0);

    // The first click only opens the list.
    strip.mouseDown(x, 10, kWindow);
    EXPECT_EQ(strip.mouseUp(x, 10, kWindow).kind, CaptionAction::None); // opening click
    ASSERT_TRUE(strip.listOpen());
    // All five entries fit, so there is no scroll strip.
    EXPECT_EQ(strip.visibleRows(), 5);
    EXPECT_FALSE(strip.listHasScrollStrip());
    const ViewRect rows = strip.listRect(kWindow);
    // The rows begin right under the 22-pixel strip.
    EXPECT_EQ(rows.top, 22);
    EXPECT_EQ(rows.height(), 5 * CaptionStrip::kListRowHeight);

    // Two pixels into row 3, counted from 0.
    const int row3 = rows.top + 3 * CaptionStrip::kListRowHeight + 2;
    strip.mouseMove(x, row3, kWindow);
    EXPECT_EQ(strip.highlightedRow(), 3);
    strip.mouseDown(x, row3, kWindow);
    const CaptionAction chosen = strip.mouseUp(x, row3, kWindow);
    EXPECT_EQ(chosen.kind, CaptionAction::Command);
    EXPECT_EQ(chosen.id, 42);
    // The chosen row is written through the selection pointer, and the list closes.
    EXPECT_EQ(selection, 3);
    EXPECT_FALSE(strip.listOpen());

    // The same row again: closes without a command.
    strip.mouseDown(x, 10, kWindow);
    strip.mouseUp(x, 10, kWindow);
    strip.mouseDown(x, row3, kWindow);
    EXPECT_EQ(strip.mouseUp(x, row3, kWindow).kind, CaptionAction::None);
    EXPECT_FALSE(strip.listOpen());

    // A click outside the rows closes it unchanged.
    strip.mouseDown(x, 10, kWindow);
    strip.mouseUp(x, 10, kWindow);
    // (5, 300) lies left of the strip and below the rows.
    strip.mouseDown(5, 300, kWindow);
    EXPECT_EQ(strip.mouseUp(5, 300, kWindow).kind, CaptionAction::None);
    EXPECT_FALSE(strip.listOpen());
    EXPECT_EQ(selection, 3);
}

TEST(CaptionStrip, LongListsShowElevenRowsAndAScrollStrip)
{
    CaptionStrip strip;
    std::vector<std::string> list = entries(40);
    int selection = 0;
    strip.addDropDown(9, "pick", 130, &list, &selection);
    const int x = centreX(strip, 0);
    strip.mouseDown(x, 10, kWindow);
    strip.mouseUp(x, 10, kWindow);
    ASSERT_TRUE(strip.listHasScrollStrip());
    // 40 entries show 11 rows, so the first row can reach at most 40 - 11 = 29.
    EXPECT_EQ(strip.visibleRows(), 11);
    const ViewRect rows = strip.listRect(kWindow);
    // Five pixels in from the list's right edge, on the scroll strip.
    const int stripX = rows.right - 5;

    struct Case { int dy, first; };
    // first = dy * 40 / 176 - 5, kept within 0 .. 29.
    const Case cases[] = {{0, 0}, {88, 88 * 40 / 176 - 5}, {175, 29}, {30, 30 * 40 / 176 - 5}};
    // The cases run in order, so the list is left scrolled to first row 1.
    for (const Case& c : cases) {
        strip.mouseDown(stripX, rows.top + c.dy, kWindow);
        EXPECT_EQ(strip.mouseUp(stripX, rows.top + c.dy, kWindow).kind, CaptionAction::None);
        EXPECT_TRUE(strip.listOpen()); // the strip scrolls, it does not choose
        EXPECT_EQ(strip.firstRow(), c.first) << c.dy;
    }
    // A row picked after scrolling counts from the first shown row.
    const int y = rows.top + 2 * CaptionStrip::kListRowHeight + 1;
    // Twenty pixels left of the centre is still inside the rows and clear of the scroll strip.
    strip.mouseDown(x - 20, y, kWindow);
    strip.mouseUp(x - 20, y, kWindow);
    // Shown row 2 after scrolling to first row 1 is entry 3.
    EXPECT_EQ(selection, cases[3].first + 2);
}

} // namespace
} // namespace tsl
