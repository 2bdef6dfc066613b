#pragma once
// The editor's folders in the user's data folder, computed by the same rule
// the toolkit uses for its application data location, so the editor and
// the command-line tool (which has no toolkit) agree on them.
#include <string>
#include <vector>

namespace tsl {

// $XDG_DATA_HOME (when absolute) or $HOME/.local/share, then
// "/Kestrelworks/Tessellate/".
std::string userFolderFromEnvironment();
// The user's folder, then "recovery/".
std::string recoveryFolderFromEnvironment();

// Makes the folder and any missing parents. Throws FileError.
void makeFolders(const std::string& folder);

// The names of everything in a folder but "." and ".."; empty when it
// cannot be read.
std::vector<std::string> entryNamesIn(const std::string& folder);

// The names of the regular files in a folder; empty when it cannot be read.
std::vector<std::string> fileNamesIn(const std::string& folder);

// Removes a file; true when it is gone (also when it was not there).
bool removeFile(const std::string& path);

// Renames a file over another; false when the system refused.
bool renameFile(const std::string& from, const std::string& to);

} // namespace tsl
