// tessellate-cli: the editor's core without a window, for scripts.
#include "cli/CheckCommand.h"
#include "cli/CliCommand.h"
#include "cli/CliOutputs.h"
#include "cli/CompileCommand.h"
#include "cli/DiffCommand.h"
#include "cli/DumpCommand.h"
#include "cli/ImageCommand.h"
#include "cli/LevelCommands.h"
#include "cli/RecoverCommand.h"
#include "cli/RenderCommand.h"
#include "cli/TilesetCommand.h"
#include "cli/ThumbnailCommand.h"
#include "cli/TmxCommands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The table is searched in this order by name, and the listing follows the same order. A command
// not entered here can neither run nor appear in the listing.
const tsl::CliCommand* const commands[] = {&tsl::infoCommand, &tsl::convertCommand, &tsl::tilesetCommand,
                                           &tsl::imageCommand, &tsl::compileCommand,
                                           &tsl::recoverCommand, &tsl::renderCommand,
                                           &tsl::exportTmxCommand, &tsl::importTmxCommand,
                                           &tsl::checkCommand, &tsl::diffCommand, &tsl::dumpCommand,
                                           &tsl::thumbnailCommand};

void listCommands(std::FILE* to)
{
    std::fputs("usage: tessellate-cli COMMAND [ARGUMENTS]   (tessellate-cli COMMAND --help for its arguments)\n"
               "commands:\n",
               to);
    // The %-10.*s format pads each name to ten columns so the summaries line up. The precision
    // arguments pass the string_view lengths because that data need not end in a null.
    for (const tsl::CliCommand* command : commands)
        std::fprintf(to, "  %-10.*s %.*s\n", int(command->name.size()), command->name.data(),
                     int(command->summary.size()), command->summary.data());
}

void print(std::FILE* to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
}

} // namespace

int main(int argc, char** argv)
{
    // With no command given, first is empty, so the unknown-command line below is skipped and only
    // the listing is printed.
    const std::string_view first = argc >= 2 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        listCommands(stdout);
        return 0;
    }
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const tsl::CliCommand* command) { return command->name == first; });
    if (found == std::end(commands)) {
        if (!first.empty())
            std::fprintf(stderr, "tessellate-cli: unknown command \"%s\"\n", argv[1]);
        listCommands(stderr);
        return tsl::kBadArguments;
    }
    const tsl::CliCommand& command = **found;
    // A --help anywhere after the command name wins over running the command. For example,
    // "tessellate-cli tileset x.qmt --help" prints the tileset usage and exits 0 without reading
    // x.qmt.
    const bool help = std::any_of(argv + 2, argv + argc, [](std::string_view a) { return a == "--help" || a == "-h"; });
    if (help) {
        print(stdout, command.usage);
        return 0;
    }
    int code;
    try {
        // The command sees only the arguments from argv[2] onward, so index 0 in its parser is the
        // first argument after the command name.
        code = command.run(argc - 2, argv + 2);
    } catch (...) {
        // Whatever a command did not handle ends with its cause in one line,
        // never with an abort after an output was written.
        tsl::printCurrentError(std::string("tessellate-cli ") + argv[1]);
        return 1;
    }
    // When a parser refuses its arguments, the usage goes to standard error after anything the
    // command wrote, and the code is returned unchanged.
    if (code == tsl::kBadArguments)
        print(stderr, command.usage);
    return code;
}
