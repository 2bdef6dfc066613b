#pragma once
// Turning the file names a user gives (on a command line, in a file dialog,
// from the recent-file list) into one absolute spelling, so that a relative
// name means the folder the user was in and one file has one name.
#include <string>

namespace tsl {

// The process's current folder, with a trailing '/'.
std::string currentFolder();

// `path` when it is absolute; otherwise `path` taken relative to `folder`.
// "." and ".." components are folded away; symbolic links are kept.
std::string absolutePath(const std::string& path, const std::string& folder);

// The absolute path with symbolic links of its existing part resolved, so
// that two spellings of one file compare equal. An empty path stays empty.
std::string canonicalPath(const std::string& path);

} // namespace tsl
