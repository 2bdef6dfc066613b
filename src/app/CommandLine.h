#pragma once
// The editor's command line: a level to open, or "/convert:" and a level to
// rewrite without a window. Plain text rules, no toolkit.
#include <optional>
#include <string>

namespace tsl {

struct CommandLineRequest {
    std::string levelPath; // with ".qmp" appended when it had another ending
    bool convert = false;
};

// Nothing for an empty (or blank) command line.
std::optional<CommandLineRequest> parseCommandLine(const std::string& text);

// The program's arguments as the one command-line text the rules work on.
std::string joinArguments(int argc, const char* const* argv);

} // namespace tsl
