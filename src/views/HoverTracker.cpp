#include "views/HoverTracker.h"

#include "views/CanvasView.h"

#include <algorithm>

namespace tsl {

void HoverTracker::registerView(CanvasView* view)
{
    if (std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void HoverTracker::unregisterView(CanvasView* view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    if (active_ == view)
        active_ = nullptr;
}

void HoverTracker::pointerOver(CanvasView* view)
{
    if (view == active_ || std::find(views_.begin(), views_.end(), view) == views_.end())
        return;
    CanvasView* previous = active_;
    active_ = view;
    if (previous)
        previous->setHot(false);
    view->setHot(true);
}

} // namespace tsl
