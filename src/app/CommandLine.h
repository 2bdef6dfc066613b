#pragma once
// The editor's command line: a level file to open, or "/convert:" and a level
// to open, save in place and quit.
#include <string>

namespace tsl {

struct CommandLine {
    bool empty = true;      // nothing was given
    bool convert = false;
    std::string fileName;   // quotes removed, ".qmp" appended when missing

    // `text` is the whole command line after the program name.
    static CommandLine parse(const std::string& text);
};

// The argument words joined back into one command line, as the editor
// received it on the system it was designed for.
std::string joinArguments(int argc, const char* const* argv);

} // namespace tsl
