#pragma once
// Hover activation: the canvas view under the mouse pointer is the active one
// (bold caption, keyboard input) without a click. The main frame owns one
// tracker; each view registers itself when its caption row is finished.
#include <vector>

namespace tsl {

class CanvasView;

class HoverTracker {
public:
    void registerView(CanvasView* view);
    void unregisterView(CanvasView* view);
    const std::vector<CanvasView*>& views() const { return views_; }

    // The pointer moved over `view` (its client area or its frame).
    void pointerOver(CanvasView* view);
    CanvasView* activeView() const { return active_; }

private:
    std::vector<CanvasView*> views_;
    CanvasView* active_ = nullptr;
};

} // namespace tsl
