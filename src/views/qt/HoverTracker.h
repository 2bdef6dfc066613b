#pragma once
// Hover activation: the canvas view under the mouse pointer is the active one
// (bold caption, keyboard input) without a click. The main frame owns one
// tracker; each view registers itself when its caption row is finished.
#include <vector>

namespace tsl {

class CTSLView;

class HoverTracker {
public:
    void registerView(CTSLView* view);
    void unregisterView(CTSLView* view);
    const std::vector<CTSLView*>& views() const { return views_; }

    // The pointer moved over `view` (its client area or its frame).
    void pointerOver(CTSLView* view);
    CTSLView* activeView() const { return active_; }

private:
    std::vector<CTSLView*> views_;
    CTSLView* active_ = nullptr;
};

} // namespace tsl
