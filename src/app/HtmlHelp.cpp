#include "app/HtmlHelp.h"

namespace tsl {

namespace {
constexpr int kHelpWindowWidth = 700;
constexpr int kHelpWindowMargin = 10;
} // namespace

HelpWindowRect helpWindowPlacement(const HelpWindowRect& workArea)
{
    return {
        .left = workArea.right - kHelpWindowWidth - kHelpWindowMargin,
        .top = workArea.top + kHelpWindowMargin,
        .right = workArea.right - kHelpWindowMargin,
        .bottom = workArea.bottom - kHelpWindowMargin,
    };
}

bool HtmlHelp::available()
{
    if (load_ == Load::NotTried)
        load_ = viewer_.load() ? Load::Loaded : Load::Missing;
    return load_ == Load::Loaded;
}

HelpWindowHandle HtmlHelp::display(const std::string& helpFolder, const std::string& page,
                                   const HelpWindowRect& workArea)
{
    if (!available())
        return 0;
    const std::string file = helpFolder + "TSL.chm";

    // The help file defines "tagDefault"; the editor derives its own
    // "Default" from it, docked beside the editor with the navigation pane
    // collapsed. A help file without "tagDefault" still gets a window: the
    // definition then starts empty rather than from nothing at all.
    HelpWindowType type;
    viewer_.getWindowType(file + " >tagDefault", type);
    type.typeName = "Default";
    type.positionValid = true;
    type.expansionValid = true;
    type.position = helpWindowPlacement(workArea);
    type.navigationExpanded = false;
    viewer_.setWindowType(file, type);

    lastWindow_ = viewer_.displayTopic(file + " >Default", page);
    return lastWindow_;
}

} // namespace tsl
