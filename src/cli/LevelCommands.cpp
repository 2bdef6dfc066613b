// The level commands of tessellate-cli: the level reader's view of a file as
// JSON, and the same rewrite that the editor's "/convert:" does.
#include "cli/LevelCommands.h"

#include "cli/JsonWriter.h"
#include "level/LevelDocument.h"
#include "platform/ByteView.h"
#include "level/LevelConvert.h"
#include "level/LevelFileBytes.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace tsl {

namespace {

// Messages on standard error; the password request gets the one from the
// command line (once, so a wrong one ends the read instead of looping).
class CliPrompter : public HeadlessPrompter {
public:
    explicit CliPrompter(std::optional<std::string> password) : password_(std::move(password)) {}
    std::optional<std::string> askPassword() override
    {
        std::optional<std::string> answer = std::move(password_);
        password_.reset();
        return answer;
    }

private:
    std::optional<std::string> password_;
};

void writeLayer(JsonWriter& json, const Layer& layer, bool cells)
{
    json.beginObject();
    json.key("index").value(layer.index());
    json.key("width").value(layer.width());
    json.key("height").value(layer.height());
    json.key("tileWidth").value(layer.tileWidth);
    json.key("tileHeight").value(layer.tileHeight);
    json.key("limitVisibleRegion").value(layer.limitVisibleRegion);
    json.key("textureMode").value(layer.textureMode);
    json.key("starBackground").value(layer.starBackground);
    json.key("depth").value(layer.depth);
    json.key("speedX").value(layer.speedX);
    json.key("speedY").value(layer.speedY);
    json.key("autoSpeedX").value(layer.autoSpeedX);
    json.key("autoSpeedY").value(layer.autoSpeedY);
    json.key("textureType").value(layer.textureType);
    json.key("textureParams").array(layer.textureParams);
    json.key("spare1").value(layer.spare1);
    json.key("spare2").value(layer.spare2);
    if (cells)
        json.key("tiles").array(layer.tiles());
    json.endObject();
}

std::string levelJson(const LevelDocument& doc, std::uint16_t version, bool cells)
{
    const LevelProperties& p = doc.properties;
    JsonWriter json;
    json.beginObject();
    json.key("version").value(version);
    json.key("passwordHash").value(doc.passwordHash());
    json.key("hideInList").value(p.hideInList);
    json.key("b1Filename").value(p.b1Filename);
    json.key("tileset").value(p.tilesetName);
    json.key("tilesetDescription").value(doc.tileset.description);
    json.key("tileCount").value(doc.tileset.tileCount);
    json.key("startPos").value(p.startPosition);
    json.key("nextLevel").value(p.nextLevel);
    json.key("waterHeight").value(p.waterHeight);
    json.key("musicFile").value(p.musicFile);
    json.key("helpStrings").beginArray();
    for (const std::string& help : p.helpStrings)
        json.value(help);
    json.endArray();
    json.key("currentLayer").value(doc.frame.currentLayer);
    json.key("scrollX").value(doc.frame.scrollX);
    json.key("scrollY").value(doc.frame.scrollY);
    json.key("ambientMin").value(p.ambientMin);
    json.key("ambientStart").value(p.ambientStart);
    json.key("splitScreen").value(p.splitScreen);
    json.key("multiplayer").value(p.multiplayer);
    json.key("layers").beginArray();
    for (int i = 0; i < LayerCount; ++i)
        writeLayer(json, doc.layer(i), cells);
    json.endArray();
    if (cells)
        json.key("events").array(doc.layer(SpriteLayerIndex).events());
    json.key("tileEvents").beginArray();
    for (const TileRecord& slot : doc.tileset.slots)
        json.value(slot.tileEvent);
    json.endArray();
    json.key("tileTypes").beginArray();
    for (const TileRecord& slot : doc.tileset.slots)
        json.value(slot.tileType);
    json.endArray();
    json.key("animTiles").beginArray();
    for (int a = 0; a < AnimTileCount; ++a) {
        const AnimTile& anim = doc.animTile(a);
        if (!anim.inUse)
            continue;
        json.beginObject();
        json.key("wait").value(anim.wait);
        json.key("randomAdder").value(anim.randomAdder);
        json.key("pingPongWait").value(anim.pingPongWait);
        json.key("pingPong").value(anim.pingPong);
        json.key("speed").value(anim.speed);
        json.key("frames").beginArray();
        for (int f = 0; f < anim.frameCount(); ++f)
            json.value(anim.frame(f));
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text();
}

int usage()
{
    std::fprintf(stderr, "usage: tessellate-cli info FILE.qmp [--password TEXT] [--no-cells]\n"
                         "       tessellate-cli convert IN.qmp [OUT.qmp]\n");
    return 2;
}

} // namespace

int runInfoCommand(int argc, char** argv)
{
    std::string path;
    std::optional<std::string> password;
    bool cells = true;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-cells") == 0)
            cells = false;
        else if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc)
            password = argv[++i];
        else if (path.empty() && argv[i][0] != '-')
            path = argv[i];
        else
            return usage();
    }
    if (path.empty())
        return usage();

    CliPrompter prompter(password);
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    const std::optional<std::vector<std::uint8_t>> read = readLevelFileBytes(path, prompter);
    if (!read)
        return 1;
    const std::vector<std::uint8_t>& bytes = *read;
    if (!LevelSerializer::read(*doc, bytes, fileNameOf(path)))
        return 1;
    // As opening the level in the editor does: its tileset from the program
    // folder (a failure is reported on standard error; the count stays 0).
    doc->loadLevelTileset(doc->properties.tilesetName);
    const std::uint16_t version = ByteView(bytes).readU16(levelfile::HeaderOffset + levelfile::header::Version);
    const std::string json = levelJson(*doc, version, cells);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int runConvertCommand(int argc, char** argv)
{
    if (argc < 1 || argc > 2)
        return usage();
    HeadlessPrompter prompter;
    NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    // The save checks name events from the configuration beside the program.
    doc->eventDefinitions.load(programFolder() + "QMP.ini", prompter);
    return convertLevel(*doc, argv[0], argc == 2 ? argv[1] : argv[0]);
}

} // namespace tsl
