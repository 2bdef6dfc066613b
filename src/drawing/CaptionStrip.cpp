/*
 * Keeps the strip's controls, their widths and their hover, press and open-list state. It turns
 * the widget's window-coordinate mouse events into state changes and command actions. Each
 * control's rectangle is found by adding the widths of the controls before it, starting from the
 * strip's left edge, which is right-aligned in the caption. A press on a button is tracked in
 * pressed_ until release, and the command fires only if the release is over the same control. A
 * drop-down instead opens a list below itself, shows at most kListRows rows from firstRow_ and
 * chooses a row on release. While that list is open, it takes every press and release.
 */
#include "drawing/CaptionStrip.h"

#include <algorithm>

namespace tsl {

bool CaptionStrip::add(CaptionControl control)
{
    // At kMaxControls (32) controls, further adds are refused and the strip is left unchanged.
    if (int(controls_.size()) >= kMaxControls)
        return false;
    controls_.push_back(std::move(control));
    return true;
}

bool CaptionStrip::addSeparator()
{
    CaptionControl c;
    c.kind = CaptionControlKind::Separator;
    c.width = kSeparatorWidth;
    return add(std::move(c));
}

bool CaptionStrip::addIconButton(int iconId, const std::string& tooltip, bool wide)
{
    CaptionControl c;
    c.kind = CaptionControlKind::IconButton;
    c.id = iconId;
    c.width = wide ? kWideIconWidth : kIconWidth;
    c.wide = wide;
    c.tooltip = tooltip;
    return add(std::move(c));
}

bool CaptionStrip::addToggle(int id, const std::string& tooltip, const std::string& label, int labelWidth, bool* flag)
{
    CaptionControl c;
    c.kind = CaptionControlKind::Toggle;
    c.id = id;
    c.width = labelWidth + kToggleMargin;
    c.tooltip = tooltip;
    c.label = label;
    c.flag = flag;
    return add(std::move(c));
}

bool CaptionStrip::addDropDown(int id, const std::string& tooltip, int width,
                               const std::vector<std::string>* list, int* selection)
{
    CaptionControl c;
    c.kind = CaptionControlKind::DropDown;
    c.id = id;
    c.width = width;
    c.tooltip = tooltip;
    c.list = list;
    c.selection = selection;
    return add(std::move(c));
}

int CaptionStrip::totalWidth() const
{
    int total = 0;
    for (const CaptionControl& c : controls_)
        total += c.width;
    // The trailing space is added only when there is at least one control. A separator (8), an
    // icon (20) and a wide icon (36) give 64 + 16 = 80.
    return controls_.empty() ? 0 : total + kTrailingWidth;
}

ViewRect CaptionStrip::rect(int windowWidth) const
{
    // Right-aligned. A 400-pixel window with an 80-pixel strip gives left = 320. A strip wider
    // than the window gets a negative left.
    return {windowWidth - totalWidth(), 0, windowWidth, ViewFrame::kCaptionHeight};
}

ViewRect CaptionStrip::controlRect(int index, int windowWidth) const
{
    // index must be a valid control; x starts at the strip's left edge and adds each earlier
    // control's width.
    int x = rect(windowWidth).left;
    for (int i = 0; i < index; ++i)
        x += controls_[i].width;
    return {x, 0, x + controls_[index].width, ViewFrame::kCaptionHeight};
}

int CaptionStrip::controlAt(int x, int y, int windowWidth) const
{
    if (y < 0 || y >= ViewFrame::kCaptionHeight)
        return -1;
    // Separators are never hit, so clicks on them fall through as not taken.
    for (int i = 0; i < int(controls_.size()); ++i)
        if (controls_[i].kind != CaptionControlKind::Separator && controlRect(i, windowWidth).contains(x, y))
            return i;
    return -1;
}

int CaptionStrip::entryCount(int index) const
{
    const CaptionControl& c = controls_[index];
    return c.list ? int(c.list->size()) : 0;
}

int CaptionStrip::visibleRows() const
{
    // Zero when no list is open; otherwise at most 11 rows.
    return listOpen() ? std::min(entryCount(openList_), kListRows) : 0;
}

bool CaptionStrip::listHasScrollStrip() const
{
    return listOpen() && entryCount(openList_) > kListRows;
}

ViewRect CaptionStrip::listRect(int windowWidth) const
{
    if (!listOpen())
        return {};
    const ViewRect control = controlRect(openList_, windowWidth);
    const int top = ViewFrame::kCaptionHeight;
    // Height is at least one row, so an empty list still shows a 16-pixel box. 5 entries give 80
    // pixels; 30 entries give 11*16 = 176.
    return {control.left, top, control.right, top + std::max(visibleRows(), 1) * kListRowHeight};
}

void CaptionStrip::closeList()
{
    if (listOpen())
        controls_[openList_].state = CaptionControlState::Normal;
    openList_ = -1;
    highlightRow_ = -1;
    justOpened_ = false;
}

void CaptionStrip::mouseMove(int x, int y, int windowWidth)
{
    if (listOpen()) {
        const ViewRect list = listRect(windowWidth);
        const bool overRows = list.contains(x, y) &&
                              !(listHasScrollStrip() && x >= list.right - kScrollStripWidth);
        // The row is firstRow_ plus the offset divided by 16, capped at the last entry. With
        // firstRow_ 4 and y 40 below the top, the row is 4 + 2 = 6. The scroll strip and anything
        // outside the list give -1.
        highlightRow_ = overRows ? std::min(firstRow_ + (y - list.top) / kListRowHeight, entryCount(openList_) - 1) : -1;
        return;
    }
    const int over = controlAt(x, y, windowWidth);
    if (pressed_ >= 0) {
        // A pressed control shows pressed only while the pointer is over it.
        controls_[pressed_].state = over == pressed_ ? CaptionControlState::Pressed : CaptionControlState::Normal;
        return;
    }
    if (over == hovered_)
        return;
    if (hovered_ >= 0)
        controls_[hovered_].state = CaptionControlState::Normal;
    hovered_ = over;
    if (hovered_ >= 0)
        controls_[hovered_].state = CaptionControlState::Hover;
}

void CaptionStrip::mouseLeave()
{
    // While a press or an open list is in progress, the states are left alone so that leaving the
    // window does not cancel them.
    if (pressed_ >= 0 || listOpen())
        return;
    if (hovered_ >= 0)
        controls_[hovered_].state = CaptionControlState::Normal;
    hovered_ = -1;
}

bool CaptionStrip::mouseDown(int x, int y, int windowWidth)
{
    if (listOpen()) {
        const ViewRect list = listRect(windowWidth);
        if (listHasScrollStrip() && list.contains(x, y) && x >= list.right - kScrollStripWidth) {
            const int count = entryCount(openList_);
            // The click's height in the list picks the middle row of the new view. With 30 entries
            // and a 176-pixel list, a click 88 down gives 88*30/176 - 5 = 10, clamped to 0..19.
            const int first = (y - list.top) * count / std::max(list.height(), 1) - kListRows / 2;
            firstRow_ = std::clamp(first, 0, count - kListRows);
        }
        return true; // the rows are chosen on release
    }
    const int over = controlAt(x, y, windowWidth);
    if (over < 0)
        return false;
    CaptionControl& c = controls_[over];
    if (c.kind == CaptionControlKind::DropDown) {
        openList_ = over;
        c.state = CaptionControlState::Pressed;
        const int count = entryCount(over);
        const int selected = c.selection ? *c.selection : 0;
        // Open with the selected row in view.
        firstRow_ = count > kListRows ? std::clamp(selected - kListRows / 2, 0, count - kListRows) : 0;
        highlightRow_ = -1;
        justOpened_ = true;
        return true;
    }
    pressed_ = over;
    c.state = CaptionControlState::Pressed;
    return true;
}

CaptionAction CaptionStrip::mouseUp(int x, int y, int windowWidth)
{
    if (listOpen()) {
        const ViewRect list = listRect(windowWidth);
        // The release of the click that opened the list leaves it open.
        if (justOpened_) {
            justOpened_ = false;
            return {};
        }
        if (listHasScrollStrip() && list.contains(x, y) && x >= list.right - kScrollStripWidth)
            return {};
        CaptionAction action;
        // A release outside the rows closes the list without an action. So does a release in a
        // list with no entries.
        if (list.contains(x, y) && entryCount(openList_) > 0) {
            const int row = std::min(firstRow_ + (y - list.top) / kListRowHeight, entryCount(openList_) - 1);
            CaptionControl& c = controls_[openList_];
            // Choosing the row already selected closes the list but sends no command.
            if (c.selection && *c.selection != row) {
                *c.selection = row;
                action = {CaptionAction::Command, c.id};
            }
        }
        closeList();
        return action;
    }
    if (pressed_ < 0)
        return {};
    CaptionControl& c = controls_[pressed_];
    const bool same = controlAt(x, y, windowWidth) == pressed_;
    c.state = same ? CaptionControlState::Hover : CaptionControlState::Normal;
    hovered_ = same ? pressed_ : -1;
    pressed_ = -1;
    if (!same)
        return {};
    // The toggle's flag is flipped before the command is returned, so the view sees the new value.
    if (c.kind == CaptionControlKind::Toggle && c.flag)
        *c.flag = !*c.flag;
    return {CaptionAction::Command, c.id};
}

} // namespace tsl
