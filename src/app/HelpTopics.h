#pragma once
// Where help pages live and what they are called. Every "&Help..." button,
// F1 and "&Contents" name one of the topics below; the page of a topic is
// TSLHelp/<topic>.htm in the program folder. No Qt here: the rules are
// plain string work and tested as such.
#include <string>

namespace tsl {

// The twelve help topics, "Index" first.
extern const char* const kHelpTopics[12];

// programFolder (with its trailing '/') + "TSLHelp/".
std::string helpFolderOf(const std::string& programFolder);

// The loose page of a topic: help folder + topic + ".htm".
std::string helpTopicPath(const std::string& programFolder, const std::string& topic);

// The page name of a topic inside the compiled help file: topic + ".htm".
std::string helpTopicPage(const std::string& topic);

// The message shown when no program could open a help page.
std::string browserFailureMessage(const std::string& path);

} // namespace tsl
