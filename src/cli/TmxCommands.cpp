// The Tiled commands of tessellate-cli: a level written as a TMX map with its
// tileset beside it, and a map made that way read back into a level.
#include "cli/TmxCommands.h"

#include "cli/CliLevelReading.h"
#include "cli/JsonOutput.h"
#include "level/LevelDocument.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"
#include "tmx/TmxExport.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tsl {

namespace {

struct TmxArguments {
    std::vector<std::string> files;
    std::optional<std::string> password;
};

bool parseTmxArguments(int argc, char** argv, TmxArguments& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--password" && i + 1 < argc)
            args.password = argv[++i];
        else if (isOption(arg))
            return false;
        else
            args.files.emplace_back(arg);
    }
    return args.files.size() == 2;
}

// "maps/castle.tmx" -> "maps/castle" (the folder and name of the files beside it).
std::string withoutExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

void saveText(const std::string& path, const std::string& text)
{
    writeFileSafely(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

int runExportTmx(int argc, char** argv)
{
    TmxArguments args;
    if (!parseTmxArguments(argc, argv, args))
        return kBadArguments;
    const std::string& levelPath = args.files[0];
    const std::string& mapPath = args.files[1];

    CliPrompter prompter(levelPath, args.password);
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    if (!readLevelFile(*doc, levelPath))
        return 1;
    // The tiles and the event names come from the program folder, as in the
    // editor; a missing tileset is reported and its tiles stay transparent.
    doc->loadLevelTileset(doc->properties.tilesetName);
    doc->eventDefinitions.load(programFolder() + "QMP.ini", prompter);

    const std::string stem = withoutExtension(mapPath);
    const std::string tilesetPath = stem + ".tsx", picturePath = stem + "-tiles.png";
    try {
        const TmxExport files = exportTmx(*doc, fileNameOf(tilesetPath), fileNameOf(picturePath));
        writeFileSafely(picturePath, files.tilesPicture);
        saveText(tilesetPath, files.tileset);
        saveText(mapPath, files.map);
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s: %s\n", error.fileName().c_str(), fileErrorReason(error.cause()));
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    Json json;
    json["map"] = mapPath;
    json["tileset"] = tilesetPath;
    json["picture"] = picturePath;
    return printJson(json) ? 0 : 1;
}

} // namespace

const CliCommand exportTmxCommand = {
    "export-tmx",
    "write a level as a Tiled map (TMX) with its tileset beside it",
    "usage: tessellate-cli export-tmx LEVEL.qmp OUT.tmx [--password TEXT]\n"
    "Writes OUT.tmx, its tileset OUT.tsx and the tiles' picture OUT-tiles.png: the 8 layers as\n"
    "tile layers, the sprite layer's events as the object layer \"Events\", every other level\n"
    "and layer field as custom properties. A protected level needs --password.\n",
    runExportTmx,
};

} // namespace tsl
