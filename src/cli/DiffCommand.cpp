// tessellate-cli diff A.qmp B.qmp: one line per difference; the exit code
// tells equal (0) from different (1), as diff does.
#include "cli/DiffCommand.h"

#include "cli/LevelTextReading.h"
#include "level/LevelDiff.h"

#include <cstdio>

namespace tsl {

namespace {

int runDiffCommand(int argc, char** argv)
{
    TextCommandArguments args;
    if (!parseTextCommandArguments(argc, argv, false, args) || args.files.size() != 2)
        return kBadArguments;
    // Tile types and events are level data: neither level needs its tileset.
    DrawableLevel a(args.files[0], args.password), b(args.files[1], args.password);
    if (!readLevelForText(a, args.files[0], false) || !readLevelForText(b, args.files[1], false))
        return kUnreadableLevel;
    const std::vector<std::string> lines = levelDifferences(*a.doc, *b.doc);
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    if (std::fflush(stdout) != 0)
        return kUnreadableLevel;
    return lines.empty() ? 0 : 1;
}

} // namespace

const CliCommand diffCommand = {
    "diff",
    "show what differs between two levels",
    "usage: tessellate-cli diff A.qmp B.qmp [--password TEXT]\n"
    "One line per difference: properties (old \xE2\x86\x92 new), layer sizes and speeds, changed cells\n"
    "as rectangles of one change (layer 4: 12 cells in (10,4)-(21,4): tile 21 \xE2\x86\x92 0), events,\n"
    "tile types and tile events, animated tiles. Cells count from 1. Exit code 0 equal,\n"
    "1 different, 2 bad arguments, 3 a level could not be read.\n",
    runDiffCommand,
};

} // namespace tsl
