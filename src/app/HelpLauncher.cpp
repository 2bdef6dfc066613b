#include "app/HelpLauncher.h"

#include "platform/Prompter.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace tsl {

bool openWithDesktop(const std::string& path)
{
    // Paths are the file system's bytes; decodeName keeps every one of them.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

HelpWindowRect desktopWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
}

HelpLauncher::HelpLauncher(std::string programFolder, bool htmlHelp, Prompter& prompter, Opener opener)
    : programFolder_(std::move(programFolder)), useHtmlHelp_(htmlHelp), prompter_(prompter),
      opener_(opener ? std::move(opener) : Opener(openWithDesktop)),
      htmlHelp_(std::make_unique<HtmlHelp>(missingViewer_)), workArea_(desktopWorkArea)
{
}

void HelpLauncher::useHtmlHelpViewer(HtmlHelpViewer& viewer, WorkAreaSource workArea)
{
    htmlHelp_ = std::make_unique<HtmlHelp>(viewer);
    workArea_ = std::move(workArea);
}

void HelpLauncher::help(const std::string& topic)
{
    if (useHtmlHelp_) {
        htmlHelp_->display(helpFolder(), helpTopicPage(topic), workArea_());
        return;
    }
    const std::string path = topicPath(topic);
    if (!opener_(path))
        prompter_.message(browserFailure(path), PromptIcon::Warning);
}

} // namespace tsl
