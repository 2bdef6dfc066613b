// tessellate-cli compile: runs the tileset compiler without a window. It
// builds either the named entries of the tileset list of a configuration, or
// one tileset straight from image files. The compiler's log lines go to
// standard output as they are written; image reader diagnostics and argument
// errors go to standard error.
#include "cli/CompileCommand.h"

#include "cli/CliOutputs.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/PrivateProfile.h"
#include "tileset/TilesetCompiler.h"
#include "tileset/TilesetFormat.h"
#include "tileset/TilesetList.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tsl {

namespace {

// Writes each compiler log line to standard output as it arrives; flushing keeps the log visible
// during a long build and in order with lines on standard error.
class PrintingHost : public CompilerHost {
public:
    void logLineAdded(const std::string& line, const std::string&) override
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

struct Arguments {
    std::string config;
    std::string programFolder;
    std::string source;
    std::string mask;
    std::string description;
    bool remap = false;
    bool fromFiles = false; // --source given
    std::vector<std::string> names; // descriptions, or the output file
};

// Lets a folder be joined to a file name by plain concatenation; an empty folder stays empty.
std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool parse(int argc, char** argv, Arguments& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and skips it; fails when the option comes
        // last, as with "--mask" at the end.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        // For --source, file mode is set inside the condition only after a value was taken.
        if (arg == "--config")
            ok = value(args.config);
        else if (arg == "--program-folder")
            ok = value(args.programFolder);
        else if (arg == "--source")
            ok = value(args.source) && (args.fromFiles = true);
        else if (arg == "--mask")
            ok = value(args.mask);
        else if (arg == "--description")
            ok = value(args.description);
        else if (arg == "--remap")
            args.remap = true;
        else if (isOption(arg))
            ok = false;
        else
            args.names.push_back(arg);
        if (!ok)
            return false;
    }
    if (args.names.empty())
        return false;
    // File mode needs exactly one output file and a description, and refuses the list options.
    // List mode refuses the file-only options, so mixing the two forms is a bad-arguments exit.
    if (args.fromFiles)
        return args.names.size() == 1 && !args.description.empty() && args.config.empty()
            && args.programFolder.empty();
    return args.mask.empty() && args.description.empty() && !args.remap;
}

int finish(const TilesetCompiler& compiler, std::size_t wanted, bool allFound)
{
    // Success needs every wanted tileset built and no errors. With three names of which one is
    // unknown, allFound is false and the exit code is 1, even if the other two built.
    return allFound && compiler.errorCount() == 0 && compiler.successCount() == wanted ? 0 : 1;
}

// One tileset from files: names are paths as given.
int compileFromFiles(const Arguments& args)
{
    // Refused, not cut: the tileset would carry another name than the one given.
    if (args.description.size() > tileset_header::DescriptionSize) {
        std::fprintf(stderr, "--description is %zu characters long; a tileset stores at most %zu\n",
                     args.description.size(), tileset_header::DescriptionSize);
        return 1;
    }
    TilesetEntry entry;
    entry.description = args.description;
    entry.fileName = args.names.front();
    entry.sourceImage = args.source;
    entry.sourceMasks = args.mask;
    entry.remap = args.remap;
    entry.hasSources = true;
    PrintingHost host;
    TilesetCompiler compiler({entry}, host);
    // Empty folders leave the paths as given, relative to the current directory.
    compiler.setSourceFolder("");
    compiler.setOutputFolder("");
    compiler.build();
    // File mode builds one entry and looks nothing up, so nothing can be missing.
    return finish(compiler, 1, true);
}

// The named entries of the configuration's tileset list.
int compileFromList(const Arguments& args)
{
    const std::string folder = withSlash(args.programFolder.empty() ? programFolder() : args.programFolder);
    const std::string config = args.config.empty() ? folder + "QMP.ini" : args.config;
    PrivateProfile profile; // a missing configuration has no entries
    try {
        profile = PrivateProfile::fromFile(config);
    } catch (const FileError& error) {
        // A configuration that is too large gets its own text; any other file error goes through
        // the shared printer.
        if (error.cause() == FileErrorTooLarge)
            std::fprintf(stderr, "%s\n", PrivateProfile::tooLargeText(config).c_str());
        else
            printCurrentError();
        return 1;
    }
    TilesetList list;
    list.load(profile, folder);
    // Entries the list refused are reported, but they do not stop the build.
    for (const std::string& refused : list.refusedEntries())
        std::fprintf(stderr, "%s: %s\n", config.c_str(), refused.c_str());
    std::vector<TilesetEntry> entries;
    bool allFound = true;
    for (const std::string& name : args.names) {
        const TilesetEntry* entry = list.findByDescription(name);
        // An entry without source images cannot be compiled. It is skipped and counts as not
        // found, so the exit code becomes 1.
        if (!entry || !entry->hasSources) {
            std::fprintf(stderr, entry ? "Tileset \"%s\" has no source images in %s\n"
                                       : "No tileset \"%s\" in %s\n",
                         name.c_str(), config.c_str());
            allFound = false;
            continue;
        }
        entries.push_back(*entry);
    }
    // With nothing to build, the command exits 1 without starting the compiler.
    if (entries.empty())
        return 1;
    PrintingHost host;
    TilesetCompiler compiler(entries, host);
    // Source pictures come from Tiles/ below the program folder, and built tilesets go to the
    // program folder itself.
    compiler.setSourceFolder(folder + "Tiles/");
    compiler.setOutputFolder(folder);
    compiler.build();
    return finish(compiler, entries.size(), allFound);
}

int runCompileCommand(int argc, char** argv)
{
    Arguments args;
    if (!parse(argc, argv, args))
        return kBadArguments;
    return args.fromFiles ? compileFromFiles(args) : compileFromList(args);
}

} // namespace

const CliCommand compileCommand = {
    "compile",
    "build tilesets from the tileset list of QMP.ini, or one tileset from picture files",
    "usage: tessellate-cli compile [--config QMP.ini] [--program-folder DIR] DESCRIPTION...\n"
    "       tessellate-cli compile --source IMG [--mask IMG] [--remap] --description TEXT OUT.qmt\n"
    "Prints the compiler's log; exit code 0 when every named tileset was built.\n",
    runCompileCommand,
};

} // namespace tsl
