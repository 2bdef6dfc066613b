#pragma once
// One command of tessellate-cli: its name, the line the command list shows,
// its usage (for --help and after bad arguments) and what runs it.
#include <string_view>

namespace tsl {

struct CliCommand {
    std::string_view name;
    std::string_view summary; // one line
    std::string_view usage;   // "usage: tessellate-cli NAME ..." lines, each ending in '\n'
    // Runs on the arguments after the command name; returns the exit code.
    int (*run)(int argc, char** argv);
};

// The exit code of bad arguments: the caller then shows the command's usage
// on standard error (after any more precise line the command wrote).
constexpr int kBadArguments = 2;

// An argument that starts with '-' is an option, never a file name.
inline bool isOption(std::string_view argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace tsl
