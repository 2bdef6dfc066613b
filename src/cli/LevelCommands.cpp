// The level commands of tessellate-cli: the level reader's view of a file as
// JSON, and the rewrite of an existing level that the editor's "/convert:" does.
#include "cli/LevelCommands.h"

#include "cli/CliLevelReading.h"
#include "cli/CliOutputs.h"
#include "cli/JsonOutput.h"
#include "level/LevelDocument.h"
#include "platform/ByteView.h"
#include "level/LevelConvert.h"
#include "level/LevelFormat.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tsl {

namespace {

// The arguments both level commands take: one or more files, a password and flags.
struct LevelArguments {
    std::vector<std::string> files;
    std::optional<std::string> password;
    bool noCells = false;
};

// False for an unknown option, a flag the command does not take or a missing value.
bool parseLevelArguments(int argc, char** argv, bool takesNoCells, LevelArguments& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--password" && i + 1 < argc)
            args.password = argv[++i];
        else if (arg == "--no-cells" && takesNoCells)
            args.noCells = true;
        else if (isOption(arg))
            return false;
        else
            args.files.emplace_back(arg);
    }
    return true;
}

Json layerJson(const Layer& layer, bool cells)
{
    Json json;
    json["index"] = layer.index();
    json["width"] = layer.width();
    json["height"] = layer.height();
    json["tileWidth"] = layer.tileWidth;
    json["tileHeight"] = layer.tileHeight;
    json["limitVisibleRegion"] = layer.limitVisibleRegion;
    json["textureMode"] = layer.textureMode;
    json["starBackground"] = layer.starBackground;
    json["depth"] = layer.depth;
    json["speedX"] = layer.speedX;
    json["speedY"] = layer.speedY;
    json["autoSpeedX"] = layer.autoSpeedX;
    json["autoSpeedY"] = layer.autoSpeedY;
    json["textureType"] = layer.textureType;
    json["textureParams"] = layer.textureParams;
    json["spare1"] = layer.spare1;
    json["spare2"] = layer.spare2;
    if (cells)
        json["tiles"] = layer.tiles();
    return json;
}

Json animTileJson(const AnimTile& anim)
{
    Json json;
    json["wait"] = anim.wait;
    json["randomAdder"] = anim.randomAdder;
    json["pingPongWait"] = anim.pingPongWait;
    json["pingPong"] = anim.pingPong;
    json["speed"] = anim.speed;
    Json frames = Json::array();
    for (int f = 0; f < anim.frameCount(); ++f)
        frames.push_back(anim.frame(f));
    json["frames"] = std::move(frames);
    return json;
}

Json levelJson(const LevelDocument& doc, std::uint16_t version, bool cells)
{
    const LevelProperties& p = doc.properties;
    Json json;
    json["version"] = version;
    json["passwordHash"] = doc.passwordHash();
    json["hideInList"] = p.hideInList;
    json["b1Filename"] = latin1ToUtf8(p.b1Filename);
    json["tileset"] = latin1ToUtf8(p.tilesetName);
    json["tilesetDescription"] = latin1ToUtf8(doc.tileset.description);
    json["tileCount"] = doc.tileset.tileCount;
    json["startPos"] = latin1ToUtf8(p.startPosition);
    json["nextLevel"] = latin1ToUtf8(p.nextLevel);
    json["waterHeight"] = latin1ToUtf8(p.waterHeight);
    json["musicFile"] = latin1ToUtf8(p.musicFile);
    Json help = Json::array();
    for (const std::string& line : p.helpStrings)
        help.push_back(latin1ToUtf8(line));
    json["helpStrings"] = std::move(help);
    json["currentLayer"] = doc.frame.currentLayer;
    json["scrollX"] = doc.frame.scrollX;
    json["scrollY"] = doc.frame.scrollY;
    json["ambientMin"] = p.ambientMin;
    json["ambientStart"] = p.ambientStart;
    json["splitScreen"] = p.splitScreen;
    json["multiplayer"] = p.multiplayer;
    Json layers = Json::array();
    for (int i = 0; i < LayerCount; ++i)
        layers.push_back(layerJson(doc.layer(i), cells));
    json["layers"] = std::move(layers);
    if (cells)
        json["events"] = doc.layer(SpriteLayerIndex).events();
    Json tileEvents = Json::array(), tileTypes = Json::array();
    for (const TileRecord& slot : doc.tileset.slots) {
        tileEvents.push_back(slot.tileEvent);
        tileTypes.push_back(slot.tileType);
    }
    json["tileEvents"] = std::move(tileEvents);
    json["tileTypes"] = std::move(tileTypes);
    Json anims = Json::array();
    for (int a = 0; a < AnimTileCount; ++a)
        if (doc.animTile(a).inUse)
            anims.push_back(animTileJson(doc.animTile(a)));
    json["animTiles"] = std::move(anims);
    return json;
}

int runInfoCommand(int argc, char** argv)
{
    LevelArguments args;
    if (!parseLevelArguments(argc, argv, true, args) || args.files.size() != 1)
        return kBadArguments;
    const std::string& path = args.files.front();

    CliPrompter prompter(path, args.password);
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    doc->setDrawsTiles(false);
    const std::optional<std::vector<std::uint8_t>> bytes = readLevelFile(*doc, path);
    if (!bytes)
        return 1;
    // As opening the level in the editor does: its tileset from the level's
    // folder or the program folder (a failure is reported on standard error;
    // the count stays 0).
    doc->loadLevelTileset(doc->properties.tilesetName, path);
    const std::uint16_t version = ByteView(*bytes).readU16(levelfile::HeaderOffset + levelfile::header::Version);
    return printJson(levelJson(*doc, version, !args.noCells)) ? 0 : 1;
}

// Unlike the editor's "/convert:", a converter never makes a level from a name
// that does not exist: a mistyped name must not leave an empty level behind.
int runConvertCommand(int argc, char** argv)
{
    LevelArguments args;
    if (!parseLevelArguments(argc, argv, false, args) || args.files.empty() || args.files.size() > 2)
        return kBadArguments;
    const std::string& input = args.files.front();
    const std::string& output = args.files.back();
    if (!fileExists(input)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(),
                     folderExists(input) ? "is a folder, not a level file" : "File not found");
        return ConvertReadFailed;
    }
    // A rewrite in place is what convert is for; another output must not be
    // the configuration it reads (or anything that is no regular file).
    const std::string configuration = programFolder() + "QMP.ini";
    if (!isSameFile(input, output) && !outputAllowed(output, std::span(&configuration, 1)))
        return ConvertSaveFailed;
    CliPrompter prompter(input, args.password);
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    doc->setDrawsTiles(false);
    // The save checks name events from the configuration beside the program.
    doc->eventDefinitions.load(programFolder() + "QMP.ini", prompter);
    return convertLevel(*doc, input, output);
}

} // namespace

const CliCommand infoCommand = {
    "info",
    "print a level as the level reader sees it, as JSON",
    "usage: tessellate-cli info FILE.qmp [--password TEXT] [--no-cells]\n"
    "Prints the level's header, layers, events, tile types and animated tiles as JSON;\n"
    "--password opens a protected level, --no-cells leaves out the cells of the layers.\n",
    runInfoCommand,
};

const CliCommand convertCommand = {
    "convert",
    "rewrite an existing level in the current format",
    "usage: tessellate-cli convert IN.qmp [OUT.qmp] [--password TEXT]\n"
    "Reads IN.qmp and saves it to OUT.qmp (default: IN.qmp) with the editor's save checks.\n"
    "Exit code 0 saved, 3 IN.qmp is missing or could not be read, 4 the save failed.\n",
    runConvertCommand,
};

} // namespace tsl
