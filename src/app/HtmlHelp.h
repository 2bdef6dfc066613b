#pragma once
// The compiled-help mechanism: help pages packed into TSL.chm and shown by
// the HTML Help viewer in a window docked at the right edge of the desktop.
// The viewer is a library loaded on first use; where it cannot be loaded
// (always the case on Linux) that is remembered and help quietly does
// nothing, which is how the editor behaves on any machine without it.
// No Qt here: the viewer is an interface and the placement is arithmetic.
#include <cstdint>
#include <string>

namespace tsl {

// A screen rectangle with exclusive right and bottom edges.
struct HelpWindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const HelpWindowRect&) const = default;
};

// The part of a viewer window-type definition the editor touches; a viewer
// keeps the rest of its definition behind `opaque` and gets it back unchanged.
struct HelpWindowType {
    std::string typeName;
    HelpWindowRect position;
    bool positionValid = false;
    bool expansionValid = false;
    bool navigationExpanded = true;
    std::uintptr_t opaque = 0;
};

using HelpWindowHandle = std::uintptr_t; // 0 = no window

// The entry points of the HTML Help viewer ("hhctrl.ocx", HtmlHelpA).
class HtmlHelpViewer {
public:
    virtual ~HtmlHelpViewer() = default;
    // Loads the library and finds its entry point; false when either is missing.
    virtual bool load() = 0;
    // The definition of the window type named in "file >type"; false when the
    // help file has none.
    virtual bool getWindowType(const std::string& fileAndType, HelpWindowType& type) = 0;
    virtual void setWindowType(const std::string& file, const HelpWindowType& type) = 0;
    virtual HelpWindowHandle displayTopic(const std::string& fileAndWindow, const std::string& page) = 0;
};

// The viewer of a platform that has none: it never loads.
class MissingHtmlHelpViewer : public HtmlHelpViewer {
public:
    bool load() override { return false; }
    bool getWindowType(const std::string&, HelpWindowType&) override { return false; }
    void setWindowType(const std::string&, const HelpWindowType&) override {}
    HelpWindowHandle displayTopic(const std::string&, const std::string&) override { return 0; }
};

// The help window: 700 pixels wide against the right edge of the work area,
// 10-pixel margins on the right, top and bottom.
HelpWindowRect helpWindowPlacement(const HelpWindowRect& workArea);

// Shows topics through a viewer, loading it once.
class HtmlHelp {
public:
    explicit HtmlHelp(HtmlHelpViewer& viewer) : viewer_(viewer) {}

    // Shows page (e.g. "Index.htm") of helpFolder + "TSL.chm" in the docked
    // window; returns the viewer's window, or 0 when the viewer is missing.
    HelpWindowHandle display(const std::string& helpFolder, const std::string& page,
                             const HelpWindowRect& workArea);

    HelpWindowHandle lastWindow() const { return lastWindow_; }

private:
    bool available();

    enum class Load { NotTried, Loaded, Missing };
    HtmlHelpViewer& viewer_;
    Load load_ = Load::NotTried;
    HelpWindowHandle lastWindow_ = 0;
};

} // namespace tsl
