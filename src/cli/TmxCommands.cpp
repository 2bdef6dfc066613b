// The Tiled commands of tessellate-cli: a level written as a TMX map with its
// tileset beside it, and a map made that way read back into a level.
#include "cli/TmxCommands.h"

#include "cli/CliLevelReading.h"
#include "cli/CliOutputs.h"
#include "cli/JsonOutput.h"
#include "level/LevelDocument.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"
#include "level/LevelSerializer.h"
#include "tmx/TmxExport.h"
#include "tmx/TmxImport.h"
#include "tileset/TilesetReader.h"
#include "tmx/LevelTilesetBuilder.h"
#include "tmx/XmlText.h"
#include "codec/StreamCodec.h"
#include "level/LevelProperties.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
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

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int runExportTmx(int argc, char** argv)
{
    TmxArguments args;
    if (!parseTmxArguments(argc, argv, args))
        return kBadArguments;
    const std::string& levelPath = args.files[0];
    const std::string& mapPath = args.files[1];

    DrawableLevel level(levelPath, args.password);
    if (!level.read(levelPath))
        return 1;
    auto& doc = level.doc;

    const std::string stem = withoutExtension(mapPath);
    const std::string tilesetPath = stem + ".tsx", picturePath = stem + "-tiles.png";
    const std::vector<std::string> inputs = levelInputs(levelPath, doc->properties.tilesetName);
    for (const std::string& output : {mapPath, tilesetPath, picturePath})
        if (!outputAllowed(output, inputs))
            return 1;
    try {
        const TmxExport files = exportTmx(*doc, fileNameOf(tilesetPath), fileNameOf(picturePath));
        // All three or none: a map must never sit beside a tileset of another export.
        const FileToWrite outputs[] = {
            {picturePath, files.tilesPicture}, {tilesetPath, bytesOf(files.tileset)}, {mapPath, bytesOf(files.map)}};
        writeFilesSafely(outputs);
    } catch (...) {
        printCurrentError();
        return 1;
    }
    Json json;
    json["map"] = mapPath;
    json["tileset"] = tilesetPath;
    json["picture"] = picturePath;
    return printJson(json) ? 0 : 1;
}

// The level writer's messages during an import: a refusal becomes one reason
// line, a warning (the level is still written) goes to standard error.
class ImportPrompter : public HeadlessPrompter {
public:
    void message(const std::string& text, PromptIcon icon) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Maps are text; the largest a level can come from (8 layers of 1023 x 1023
// cells as CSV) is well under this.
constexpr std::uint64_t MaxMapBytes = std::uint64_t(256) << 20;

std::optional<std::string> readText(const std::string& path)
{
    try {
        const std::vector<std::uint8_t> bytes = readFileBytes(path, MaxMapBytes);
        return std::string(bytes.begin(), bytes.end());
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// Reads the written level back as the editor will open it; throws when the
// reader refuses it, so the save is abandoned and the old file stays.
void checkLevelReadsBack(const std::string& temporaryPath, const std::string& levelPath, PasswordHash hash)
{
    ImportPrompter prompter;
    NullStatusSink status;
    LevelDocument check(prompter, status);
    check.setDrawsTiles(false);
    if (!LevelSerializer::read(check, readFileBytes(temporaryPath), fileNameOf(levelPath), hash)) {
        std::string said;
        for (const std::string& message : prompter.messages)
            said += (said.empty() ? "" : " ") + message;
        throw std::runtime_error(levelPath + ": the level made from the map does not read back (" + said +
                                 "); nothing was written");
    }
}

int runImportTmx(int argc, char** argv)
{
    TmxArguments args;
    if (!parseTmxArguments(argc, argv, args) || args.password)
        return kBadArguments;
    const std::string& mapPath = args.files[0];
    const std::string& levelPath = args.files[1];
    std::vector<std::string> inputs{mapPath, programFolder() + "QMP.ini"};
    if (!outputAllowed(levelPath, inputs))
        return 1;
    std::string mapText;
    try {
        const std::vector<std::uint8_t> bytes = readFileBytes(mapPath, MaxMapBytes);
        mapText.assign(bytes.begin(), bytes.end());
    } catch (...) {
        printCurrentError();
        return 1;
    }
    const std::size_t slash = mapPath.rfind('/');
    const std::string mapFolder = slash == std::string::npos ? std::string() : mapPath.substr(0, slash + 1);

    ImportPrompter prompter;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    doc->setDrawsTiles(false);
    doc->eventDefinitions.load(programFolder() + "QMP.ini", prompter);
    const TiledMapImport imported = importTiledMap(*doc, mapText, [&](const std::string& source) {
        // The name as written, then the bytes of a name the export wrote in
        // its Latin-1 reading because it was not UTF-8.
        std::vector<std::string> names{source};
        if (const std::optional<std::string> bytes = tmx::latin1FromXmlText(source); bytes && *bytes != source)
            names.push_back(*bytes);
        for (const std::string& name : names) {
            const std::string path = !name.empty() && name.front() == '/' ? name : mapFolder + name;
            if (std::optional<std::string> text = readText(path)) {
                inputs.push_back(path);
                return text;
            }
        }
        return std::optional<std::string>();
    });
    std::vector<std::string> reasons = imported.reasons;
    // A map drawn in Tiled brings its own tileset, named by the level.
    const std::string tilesetPath = withoutExtension(levelPath) + ".qmt";
    if (imported.foreign && reasons.empty()) {
        doc->properties.tilesetName = fileNameOf(tilesetPath);
        if (doc->properties.tilesetName.size() > LevelTextFieldSize)
            reasons.push_back("the tileset's name \"" + doc->properties.tilesetName + "\" is longer than the 32 " +
                              "characters a level stores; choose a shorter level name");
    }
    for (const std::string& reason : reasons)
        std::fprintf(stderr, "%s: %s\n", mapPath.c_str(), reason.c_str());
    if (!reasons.empty())
        return 1;
    if (!outputAllowed(levelPath, inputs)) // the map's tileset is an input too
        return 1;
    if (imported.foreign && !outputAllowed(tilesetPath, inputs))
        return 1;

    prompter.messages.clear();
    const std::optional<std::vector<std::uint8_t>> bytes = LevelSerializer::write(*doc);
    if (!bytes) {
        std::fprintf(stderr, "%s: too many distinct 4-tile groups: the layers hold more than 65,536, "
                             "more than a level file can store\n", mapPath.c_str());
        return 1;
    }
    for (const std::string& warning : prompter.messages)
        std::fprintf(stderr, "%s\n", warning.c_str());
    tmx::BuiltTileset tileset;
    try {
        if (imported.foreign) {
            tileset = tmx::buildLevelTileset(imported.tiles, fileNameOf(withoutExtension(mapPath)).substr(0, 32),
                                             StreamCodec::FileCompressionLevel);
            auto check = std::make_unique<Tileset>();
            if (const std::string failure = readTileset(*check, tileset.file); !failure.empty())
                throw std::runtime_error(tilesetPath + ": the tileset made from the map does not read back (" +
                                         failure + "); nothing was written");
        }
        // The tileset replaces its file only once the level is complete and
        // reads back, and the level only once the tileset is written: a
        // failure of either leaves both files as they were.
        writeFileSafely(levelPath, *bytes, [&](const std::string& temporaryPath) {
            checkLevelReadsBack(temporaryPath, levelPath, doc->passwordHash());
            if (imported.foreign)
                writeFileSafely(tilesetPath, tileset.file);
        });
    } catch (...) {
        printCurrentError();
        return 1;
    }
    Json json;
    json["level"] = levelPath;
    if (imported.foreign) {
        std::fprintf(stderr, "%s: %zu tiles, %u colours, %d animated tiles, %d events\n", mapPath.c_str(),
                     imported.tiles.size(), tileset.colourCount, imported.animatedTiles, imported.events);
        if (tileset.unremappedCount != 0)
            std::fprintf(stderr, "%s: %u colours found no place in the game's palette\n", mapPath.c_str(),
                         tileset.unremappedCount);
        for (const std::string& skipped : imported.skippedObjects)
            std::fprintf(stderr, "%s: skipped %s: it names no event\n", mapPath.c_str(), skipped.c_str());
        json["tileset"] = tilesetPath;
    } else {
        json["passwordProtected"] = doc->passwordHash() != NoPassword;
    }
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

namespace tsl {

const CliCommand importTmxCommand = {
    "import-tmx",
    "read a Tiled map (made by export-tmx, or drawn in Tiled) into a level",
    "usage: tessellate-cli import-tmx IN.tmx OUT.qmp\n"
    "Reads IN.tmx with its tileset and writes the level OUT.qmp. A map made by export-tmx\n"
    "comes back as the level it was. A map drawn in Tiled (orthogonal, 32 x 32 tiles) also\n"
    "gets its own tileset beside the level (OUT with the tileset extension), built from the\n"
    "tiles it uses. A map that does not fit a level (more than 8 tile layers, a layer over\n"
    "1023 x 1023, more than 1,023 different tiles, too many distinct 4-tile groups, ...) is\n"
    "refused with one line per reason.\n",
    runImportTmx,
};

} // namespace tsl
