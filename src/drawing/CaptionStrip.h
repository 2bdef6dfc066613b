#pragma once
// The row of small controls at the right end of a canvas view's caption strip:
// separators, icon buttons, text toggles and drop-down lists, their widths,
// hover and press states, and the open drop-down list with its 11-row rule
// and scroll strip. The widget draws it and feeds it the mouse.
#include "drawing/ViewFrame.h"

#include <string>
#include <vector>

namespace tsl {

enum class CaptionControlKind { Separator, IconButton, Toggle, DropDown };
enum class CaptionControlState { Normal, Hover, Pressed };

struct CaptionControl {
    CaptionControlKind kind = CaptionControlKind::Separator;
    int id = 0;             // command id (icon buttons: the icon id)
    int width = 0;
    CaptionControlState state = CaptionControlState::Normal;
    bool wide = false;
    std::string tooltip;
    std::string label;      // toggles
    bool* flag = nullptr;   // toggles: the view's flag
    const std::vector<std::string>* list = nullptr; // drop-downs
    int* selection = nullptr;                       // drop-downs
};

// What a mouse action on the strip asks of the view.
struct CaptionAction {
    enum Kind { None, Command } kind = None;
    int id = 0;
};

class CaptionStrip {
public:
    static constexpr int kMaxControls = 32;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kIconWidth = 20;
    static constexpr int kWideIconWidth = 36;
    static constexpr int kToggleMargin = 10;
    static constexpr int kTrailingWidth = 16;
    static constexpr int kListRows = 11;
    static constexpr int kListRowHeight = 16;
    static constexpr int kScrollStripWidth = 16;

    // Each returns false when the strip is full.
    bool addSeparator();
    bool addIconButton(int iconId, const std::string& tooltip, bool wide);
    bool addToggle(int id, const std::string& tooltip, const std::string& label, int labelWidth, bool* flag);
    bool addDropDown(int id, const std::string& tooltip, int width,
                     const std::vector<std::string>* list, int* selection);
    void finish() { finished_ = true; }
    bool finished() const { return finished_; }

    const std::vector<CaptionControl>& controls() const { return controls_; }
    int totalWidth() const;
    // The controls rectangle, right-aligned in the caption of a window this wide.
    ViewRect rect(int windowWidth) const;
    ViewRect controlRect(int index, int windowWidth) const;
    int controlAt(int x, int y, int windowWidth) const; // -1 for none

    // Mouse over the strip (window coordinates). Returns the tooltip to show
    // when the hovered control changed, through hoverChanged.
    void mouseMove(int x, int y, int windowWidth);
    void mouseLeave();
    int hovered() const { return hovered_; }
    bool pressing() const { return pressed_ >= 0; }
    // Returns true when the press was taken by the strip (a control or the list).
    bool mouseDown(int x, int y, int windowWidth);
    CaptionAction mouseUp(int x, int y, int windowWidth);

    // The open drop-down list.
    bool listOpen() const { return openList_ >= 0; }
    int openList() const { return openList_; }
    int firstRow() const { return firstRow_; }
    int highlightedRow() const { return highlightRow_; }
    ViewRect listRect(int windowWidth) const;
    bool listHasScrollStrip() const;
    int visibleRows() const;
    void closeList();

private:
    bool add(CaptionControl control);
    int entryCount(int index) const;

    std::vector<CaptionControl> controls_;
    bool finished_ = false;
    int hovered_ = -1;
    int pressed_ = -1;
    int openList_ = -1;
    int firstRow_ = 0;
    int highlightRow_ = -1;
    bool justOpened_ = false;
};

} // namespace tsl
