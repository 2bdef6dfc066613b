// tessellate-cli check: runs the level checker over levels without changing
// them; one line per finding (or JSON), and an exit code a CI job can use.
#include "cli/CheckCommand.h"

#include "cli/JsonOutput.h"
#include "cli/LevelTextReading.h"
#include "level/LevelCheckSettings.h"
#include "level/LevelChecks.h"
#include "level/LevelDocument.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/PrivateProfile.h"
#include "tileset/TilesetList.h"

#include <cstdio>

namespace tsl {

namespace {

// Exit code for a level with error findings; the final choice ranks an unreadable level or failed
// output above it.
constexpr int kLevelHasErrors = 1;

LevelCheckSettings readSettings(const std::string& configPath)
{
    try {
        // A configuration that cannot be read gives default settings instead of ending the check.
        return LevelCheckSettings::read(PrivateProfile::fromFile(configPath));
    } catch (const FileError&) {
        return {}; // the event definitions' read has the same file and says what is wrong
    }
}

// File names are bytes; JSON wants UTF-8. A name that is not UTF-8 is shown
// as Latin-1 rather than failing the whole report.
std::string jsonFileName(const std::string& path)
{
    try {
        (void)Json(path).dump();
        return path;
    } catch (const Json::type_error&) {
        return latin1ToUtf8(path);
    }
}

std::string findingLine(const std::string& file, const LevelFinding& f)
{
    std::string line = file + ": " + severityName(f.severity) + ": ";
    if (f.layer)
        line += "layer " + std::to_string(*f.layer + 1) + " ";
    // A cell prints only when both coordinates are present.
    if (f.x && f.y)
        line += "(" + std::to_string(*f.x + 1) + "," + std::to_string(*f.y + 1) + ") ";
    if (f.tile)
        line += "tile " + std::to_string(*f.tile) + " ";
    return line + f.message + " [" + f.check + "]";
}

Json findingJson(const LevelFinding& f)
{
    Json json;
    json["severity"] = severityName(f.severity);
    json["check"] = f.check;
    // Absent fields become JSON null, so every finding object has the same keys.
    json["layer"] = f.layer ? Json(*f.layer + 1) : Json(nullptr);
    json["x"] = f.x ? Json(*f.x + 1) : Json(nullptr);
    json["y"] = f.y ? Json(*f.y + 1) : Json(nullptr);
    json["tile"] = f.tile ? Json(*f.tile) : Json(nullptr);
    json["message"] = f.message;
    return json;
}

int runCheckCommand(int argc, char** argv)
{
    TextCommandArguments args;
    if (!parseTextCommandArguments(argc, argv, true, args) || args.files.empty())
        return kBadArguments;
    const std::string config = programFolder() + "QMP.ini";
    const LevelCheckSettings settings = readSettings(config);
    TilesetList tilesets;
    // Tilesets come from the same configuration and program folder the settings were read from.
    tilesets.load(config, programFolder());

    bool unreadable = false, errors = false;
    Json levels = Json::array();
    for (const std::string& path : args.files) {
        Json level;
        level["file"] = jsonFileName(path);
        DrawableLevel read(path, args.password);
        // An unreadable level is recorded and the loop moves on, so one bad file does not hide the
        // findings in the others.
        if (!readLevelForText(read, path, true)) {
            unreadable = true;
            level["readable"] = false;
            levels.push_back(std::move(level));
            if (!args.json)
                std::printf("%s: unreadable\n", path.c_str());
            continue;
        }
        const std::vector<LevelFinding> findings = checkLevel(*read.doc, tilesets, settings);
        int errorCount = 0;
        Json list = Json::array();
        for (const LevelFinding& f : findings) {
            // The comparison adds as 0 or 1, counting errors.
            errorCount += f.severity == FindingSeverity::Error;
            if (args.json)
                list.push_back(findingJson(f));
            else
                std::printf("%s\n", findingLine(path, f).c_str());
        }
        if (!args.json && findings.empty())
            std::printf("%s: ok\n", path.c_str());
        errors |= errorCount != 0;
        level["readable"] = true;
        level["errors"] = errorCount;
        // Every finding that is not an error counts as a warning.
        level["warnings"] = int(findings.size()) - errorCount;
        level["findings"] = std::move(list);
        levels.push_back(std::move(level));
    }
    // With --json the whole report is one object, printed only after every level was checked; a
    // failed print gives the unreadable exit code.
    if (args.json && !printJson(Json{{"levels", std::move(levels)}}))
        return kUnreadableLevel;
    // A write failure on standard output, such as a closed pipe, shows up here, so a truncated
    // report does not exit with success.
    if (std::fflush(stdout) != 0)
        return kUnreadableLevel;
    // An unreadable level outranks errors: a run with one unreadable and one faulty level exits
    // with kUnreadableLevel.
    return unreadable ? kUnreadableLevel : errors ? kLevelHasErrors : 0;
}

} // namespace

const CliCommand checkCommand = {
    "check",
    "check levels for faults without changing them (for CI)",
    "usage: tessellate-cli check LEVEL.qmp... [--password TEXT] [--json]\n"
    "Runs the editor's save checks and the checks for faults a player would meet: one line\n"
    "per finding (FILE: error|warning: layer N (x,y) message [check]), or with --json one\n"
    "JSON object. Cells count from 1. Exit code 0 no errors (warnings allowed), 1 a level\n"
    "has errors, 2 bad arguments, 3 a level could not be read.\n",
    runCheckCommand,
};

} // namespace tsl
