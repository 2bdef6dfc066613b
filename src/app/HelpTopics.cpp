/*
 * Builds help locations by plain string joins, and helpTopicPath combines the other two. For
 * example, programFolder "/opt/tsl/" and topic "SetEvent" give "/opt/tsl/TSLHelp/SetEvent.htm".
 */
#include "app/HelpTopics.h"

namespace tsl {

const char* const kHelpTopics[12] = {
    "Index",      "LayerProperties", "LevelProperties", "atProperties",
    "srEvents",   "SetEvent",        "tsProperties",    "tsOrganizer",
    "View_Layer", "View_Tiles",      "View_AnimTiles",  "View_Parallax",
};

std::string helpFolderOf(const std::string& programFolder)
{
    // No separator is inserted here.
    return programFolder + "TSLHelp/";
}

std::string helpTopicPage(const std::string& topic)
{
    return topic + ".htm";
}

std::string helpTopicPath(const std::string& programFolder, const std::string& topic)
{
    return helpFolderOf(programFolder) + helpTopicPage(topic);
}

std::string browserFailureMessage(const std::string& path)
{
    return "Could not find a WWW-browser to open the help file \"" + path +
           "\".\nYou need to install a web browser to view the TSL Help files.";
}

} // namespace tsl
