#pragma once
// The built-in help window: the bundled help pages in a QTextBrowser, for a
// machine where no web browser can show them. One window serves every
// topic; the links between the pages are followed inside it, and Back and
// Forward go through the pages seen.
#include <QWidget>

#include <functional>
#include <string>

class QTextBrowser;
class QToolButton;

namespace tsl {

class HelpBrowserWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tessellate Help";

    explicit HelpBrowserWindow(QWidget* parent = nullptr);

    // Shows the page (an absolute path) and brings the window to the front.
    void showPage(const std::string& path);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
};

// The built-in viewer for the help launcher: one HelpBrowserWindow, made on
// first use. It belongs to the modal dialog open at the time, if any (that
// dialog would otherwise keep the mouse and keys from it), else to `owner`.
// Answers false for a page that does not exist.
std::function<bool(const std::string& path)> builtInHelpViewer(QWidget* owner);

} // namespace tsl
