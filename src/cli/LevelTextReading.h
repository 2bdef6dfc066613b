#pragma once
// Reading levels for the text commands (check, diff, dump): with the event
// definitions of the program folder, so events are named as the editor names
// them, and without drawing any tile.
#include "cli/CliLevelReading.h"

#include <optional>
#include <string>
#include <vector>

namespace tsl {

// The exit code of a level that could not be read (as convert's).
constexpr int kUnreadableLevel = 3;

// The arguments of the text commands: files, --password and, where the
// command takes it, --json. False for anything else.
struct TextCommandArguments {
    std::vector<std::string> files;
    std::optional<std::string> password;
    bool json = false;
};
bool parseTextCommandArguments(int argc, char** argv, bool takesJson, TextCommandArguments& args);

// Reads the level (and, with loadTileset, its tileset); false after a
// message on standard error.
bool readLevelForText(DrawableLevel& level, const std::string& path, bool loadTileset);

} // namespace tsl
