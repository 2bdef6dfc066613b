// tessellate-cli dump LEVEL.qmp: the level as line-oriented text on standard
// output, so `git diff` (through a textconv driver) shows which lines changed.
#include "cli/DumpCommand.h"

#include "cli/LevelTextReading.h"
#include "level/LevelDump.h"

#include <cstdio>

namespace tsl {

namespace {

int runDumpCommand(int argc, char** argv)
{
    TextCommandArguments args;
    if (!parseTextCommandArguments(argc, argv, false, args) || args.files.size() != 1)
        return kBadArguments;
    DrawableLevel level(args.files[0], args.password);
    if (!readLevelForText(level, args.files[0], false))
        return kUnreadableLevel;
    const std::string text = levelDump(*level.doc);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return kUnreadableLevel;
    return 0;
}

} // namespace

const CliCommand dumpCommand = {
    "dump",
    "print a level as stable text lines (a git textconv filter)",
    "usage: tessellate-cli dump LEVEL.qmp [--password TEXT]\n"
    "Prints one line per property, per run of non-empty cells (at most 32 columns, from a\n"
    "multiple of 32), per event, per tile type or tile event set and per animated-tile field.\n"
    "Cells count from 1. Exit code 0 printed, 2 bad arguments, 3 the level could not be read.\n",
    runDumpCommand,
};

} // namespace tsl
