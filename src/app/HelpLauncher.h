#pragma once
// showHelp(topic) of the editor. Two mechanisms, chosen once at start-up from the
// machine-wide "HTMLHelp" setting:
//  - "Yes": the compiled help file through the HTML Help viewer (HtmlHelp.h).
//    Linux has no such viewer, so with this setting help does nothing.
//  - otherwise: TSLHelp/<topic>.htm beside the program, opened with the
//    desktop's default handler; when nothing can open it (no web browser
//    installed) the built-in viewer shows it, and without one the user is told.
#include "app/HelpTopics.h"
#include "app/HtmlHelp.h"

#include <functional>
#include <memory>
#include <string>

namespace tsl {

class Prompter;

class HelpLauncher {
public:
    // Opens a file with the default handler; false when nothing could.
    using Opener = std::function<bool(const std::string& path)>;
    using WorkAreaSource = std::function<HelpWindowRect()>;
    // Shows a page without the desktop's help; false when it could not.
    using PageViewer = std::function<bool(const std::string& path)>;

    // programFolder ends with '/'. Without an opener, pages go to the desktop.
    HelpLauncher(std::string programFolder, bool htmlHelp, Prompter& prompter, Opener opener = {});

    // Replaces the viewer of the compiled help (normally the missing one) and
    // the desktop work area it is placed in; for tests.
    void useHtmlHelpViewer(HtmlHelpViewer& viewer, WorkAreaSource workArea);

    std::string helpFolder() const { return helpFolderOf(programFolder_); }
    std::string topicPath(const std::string& topic) const { return helpTopicPath(programFolder_, topic); }
    static std::string browserFailure(const std::string& path) { return browserFailureMessage(path); }

    void help(const std::string& topic);
    void setBuiltInViewer(PageViewer viewer) { builtIn_ = std::move(viewer); }

    // The viewer's window of the last compiled-help topic (0 when none).
    HelpWindowHandle lastHelpWindow() const { return htmlHelp_->lastWindow(); }

private:
    std::string programFolder_;
    bool useHtmlHelp_;
    Prompter& prompter_;
    Opener opener_;
    PageViewer builtIn_;
    MissingHtmlHelpViewer missingViewer_;
    std::unique_ptr<HtmlHelp> htmlHelp_;
    WorkAreaSource workArea_;
};

// The desktop's default handler for a local file (QDesktopServices); false
// also when the desktop has no web browser to hand a page to.
bool openWithDesktop(const std::string& path);

// The primary screen's available area (without panels), exclusive edges.
HelpWindowRect desktopWorkArea();

} // namespace tsl
