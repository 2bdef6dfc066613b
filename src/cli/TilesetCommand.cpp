// tessellate-cli tileset: what the tileset reader makes of a compiled TILE
// file, as JSON, so a tileset can be checked from a script. A tile's type and
// event are level data, kept in the level file: with --level they come from
// that level, as the editor shows them with this tileset.
#include "cli/TilesetCommand.h"

#include "cli/CliLevelReading.h"
#include "cli/JsonOutput.h"
#include "level/LevelDocument.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"
#include "tileset/TilesetReader.h"

#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tsl {

namespace {

struct Arguments {
    std::string tileset;
    std::optional<std::string> level;
    std::optional<std::string> password;
};

bool parse(int argc, char** argv, Arguments& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--level" && i + 1 < argc)
            args.level = argv[++i];
        else if (arg == "--password" && i + 1 < argc)
            args.password = argv[++i];
        else if (isOption(arg) || !args.tileset.empty())
            return false;
        else
            args.tileset = arg;
    }
    return !args.tileset.empty() && (args.level || !args.password);
}

// "empty" (nothing solid), "solid" (every pixel) or "partial".
const char* maskKind(int solidPixels)
{
    return solidPixels == 0 ? "empty" : solidPixels == TileSize * TileSize ? "solid" : "partial";
}

Json slotJson(const TileRecord& slot, bool levelData)
{
    int solid = 0;
    for (std::uint32_t row : slot.mask)
        solid += std::popcount(row);
    int transparent = 0;
    for (std::uint8_t index : slot.image)
        transparent += index == 0;
    Json json;
    json["slot"] = slot.slot;
    if (levelData) {
        json["type"] = slot.tileType;
        json["event"] = slot.tileEvent;
    }
    json["mask"] = maskKind(solid);
    json["solidPixels"] = solid;
    json["transparentPixels"] = transparent;
    return json;
}

Json tilesetJson(const Tileset& tileset, bool levelData)
{
    Json json;
    json["description"] = latin1ToUtf8(tileset.description);
    json["tileCount"] = tileset.tileCount;
    Json slots = Json::array();
    for (std::uint32_t i = 0; i < tileset.tileCount; ++i)
        if (tileset.slots[i].present())
            slots.push_back(slotJson(tileset.slots[i], levelData));
    json["slots"] = std::move(slots);
    return json;
}

int runTilesetCommand(int argc, char** argv)
{
    Arguments args;
    if (!parse(argc, argv, args))
        return kBadArguments;
    CliPrompter prompter(args.level.value_or(""), args.password);
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    if (args.level && !readLevelFile(*doc, *args.level))
        return 1;
    // Read straight into the tile slots, which keep the level's types and events.
    const std::string& path = args.tileset;
    const std::string name = fileNameOf(path);
    if (!loadTileset(doc->tileset, path.substr(0, path.size() - name.size()), name, prompter))
        return 1;
    return printJson(tilesetJson(doc->tileset, args.level.has_value())) ? 0 : 1;
}

} // namespace

const CliCommand tilesetCommand = {
    "tileset",
    "print a compiled tileset (.qmt) as the tileset reader sees it, as JSON",
    "usage: tessellate-cli tileset FILE.qmt [--level LEVEL.qmp [--password TEXT]]\n"
    "Prints {\"description\", \"tileCount\", \"slots\"}: per tile slot 1 to tileCount-1 its\n"
    "\"mask\" (\"empty\", \"solid\" or \"partial\"), \"solidPixels\" and \"transparentPixels\"\n"
    "(palette index 0); with --level also the \"type\" and \"event\" that level gives the slot.\n"
    "A file the tileset reader refuses gives its message on standard error and exit code 1.\n",
    runTilesetCommand,
};

} // namespace tsl
