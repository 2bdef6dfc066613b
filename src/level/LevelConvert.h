#pragma once
// Opening a level named on a command line, and convert mode: open (or start
// a new level when the file is missing), save under a name, report an exit code.
#include <string>

namespace tsl {

class LevelDocument;

enum ConvertExitCode : int {
    ConvertDone = 0,
    // The level exists but its reading ended early (message shown): nothing is
    // saved, so a file the editor cannot read is never replaced by an empty level.
    ConvertReadFailed = 3,
    // Saving failed or was abandoned (message shown); the old file is untouched.
    ConvertSaveFailed = 4,
};

// Opens the level when a file of that name exists; otherwise shows
// "Could not find level file '<path>'.\nCreating new level." and leaves a new
// empty level. Returns false only when an existing file could not be read.
bool openLevelOrStartNew(LevelDocument& doc, const std::string& path);

// Reads `input` (or starts a new level when it is missing) and saves the level
// to `output` in the current format, through the document's save checks.
ConvertExitCode convertLevel(LevelDocument& doc, const std::string& input, const std::string& output);
inline ConvertExitCode convertLevel(LevelDocument& doc, const std::string& path)
{
    return convertLevel(doc, path, path);
}

} // namespace tsl
