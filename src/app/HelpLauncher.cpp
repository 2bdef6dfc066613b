#include "app/HelpLauncher.h"

#include "platform/Prompter.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QScreen>
#include <QUrl>

namespace tsl {

namespace {

// xdg-open starts, and reports success, even where nothing can show a web
// page: the page would then silently never appear. A browser is there when
// the user named one, the system has its stand-in, or the desktop has a
// handler for web pages.
bool desktopHasBrowser()
{
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char* name : {"x-www-browser", "www-browser"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // nothing to ask: the desktop's opener decides
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return true;
    }
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool openWithDesktop(const std::string& path)
{
    if (!desktopHasBrowser())
        return false;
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
    if (opener_(path))
        return;
    if (builtIn_ && builtIn_(path))
        return;
    prompter_.message(browserFailure(path), PromptIcon::Warning);
}

} // namespace tsl
