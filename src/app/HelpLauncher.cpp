#include "app/HelpLauncher.h"

#include "app/QtText.h"
#include "platform/Prompter.h"

#include <QDesktopServices>
#include <QUrl>

namespace tsl {

const char* const kHelpTopics[12] = {
    "Index", "LayerProperties", "LevelProperties", "atProperties", "srEvents", "SetEvent",
    "tsProperties", "tsOrganizer", "View_Layer", "View_Tiles", "View_AnimTiles", "View_Parallax",
};

namespace {
bool openWithDesktop(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path)));
}
} // namespace

HelpLauncher::HelpLauncher(std::string programFolder, bool htmlHelp, Prompter& prompter, Opener opener)
    : programFolder_(std::move(programFolder)), htmlHelp_(htmlHelp), prompter_(prompter),
      opener_(opener ? std::move(opener) : Opener(openWithDesktop))
{
}

std::string HelpLauncher::browserFailure(const std::string& path)
{
    return "Could not find a WWW-browser to open the help file \"" + path +
           "\".\nYou need to install a web browser to view the TSL Help files.";
}

void HelpLauncher::help(const std::string& topic)
{
    if (htmlHelp_)
        return; // the compiled-help viewer is missing on this platform
    const std::string path = topicPath(topic);
    if (!opener_(path))
        prompter_.message(browserFailure(path), PromptIcon::None);
}

} // namespace tsl
