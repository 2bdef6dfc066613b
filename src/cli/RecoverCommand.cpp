// tessellate-cli recover --list: the recovery files, as JSON.
// tessellate-cli recover FILE OUT.qmp: writes a recovered level where the
// user wants it (the recovery files stay; the editor offers them until it
// is told to discard them).
#include "cli/RecoverCommand.h"

#include "cli/CliOutputs.h"
#include "cli/JsonOutput.h"
#include "level/RecoveryFiles.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/UserDataFolder.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace tsl {

namespace {

Json entryJson(const RecoveryEntry& entry)
{
    Json json;
    json["file"] = entry.levelPath;
    json["name"] = latin1ToUtf8(entry.displayName());
    json["original"] = entry.note ? entry.note->originalPath : std::string();
    // What that path is on this machine (a link, not writable, ...); empty for an ordinary one.
    json["originalRemark"] = entry.note ? originalPathRemark(entry.note->originalPath) : std::string();
    json["savedAt"] = entry.note ? entry.note->savedAt : 0;
    json["pid"] = entry.editor.pid;
    json["editorRunning"] = processIsRunning(entry.editor);
    json["readable"] = entry.readable;
    return json;
}

int list()
{
    const RecoveryFolder folder(recoveryFolderFromEnvironment());
    Json entries = Json::array();
    for (const RecoveryEntry& entry : folder.allEntries())
        entries.push_back(entryJson(entry));
    Json json;
    json["folder"] = folder.path();
    json["entries"] = std::move(entries);
    return printJson(json) ? 0 : 1;
}

// FILE is a path, or a file name inside the recovery folder.
std::string locate(const std::string& file)
{
    if (file.find('/') != std::string::npos || fileExists(file))
        return file;
    return RecoveryFolder(recoveryFolderFromEnvironment()).path() + file;
}

int recover(const std::string& file, const std::string& out)
{
    const std::string path = locate(file);
    if (!fileExists(path)) {
        std::fprintf(stderr, "tessellate-cli: \"%s\": %s\n", file.c_str(),
                     folderExists(path) ? "is a folder, not a recovery file" : "no such recovery file");
        return 1;
    }
    const RecoveryEntry entry = RecoveryFolder::readEntry(path);
    if (!entry.readable) {
        std::fprintf(stderr, "tessellate-cli: \"%s\" is not a whole recovery file, it cannot be recovered\n",
                     file.c_str());
        return 1;
    }
    const std::string inputs[] = {entry.levelPath, entry.notePath};
    if (!outputAllowed(out, inputs))
        return 4;
    try {
        writeFileSafely(out, readFileBytes(entry.levelPath));
    } catch (...) {
        printCurrentError("tessellate-cli: could not write the level");
        return 4;
    }
    Json json = entryJson(entry);
    json["written"] = out;
    return printJson(json) ? 0 : 1;
}

int run(int argc, char** argv)
{
    if (argc == 1 && std::string_view(argv[0]) == "--list")
        return list();
    if (argc == 2 && !isOption(argv[0]) && !isOption(argv[1]))
        return recover(argv[0], argv[1]);
    return kBadArguments;
}

} // namespace

const CliCommand recoverCommand{
    "recover", "lists the autosaved levels, or writes one out as a level file",
    "usage: tessellate-cli recover --list\n"
    "       tessellate-cli recover FILE OUT.qmp   (FILE: a recovery file or its name in the folder)\n",
    run};

} // namespace tsl
