/*
 * Reads a Tiled map's text into a level document. Problems are gathered as readable reasons rather
 * than stopping at the first one. importTiledMap parses the map and checks for the exporter's
 * tileset marker, then hands the map either to the Importer, for maps of the export's layout, or
 * to importForeignMap. Importer::run reads the map's attributes and level properties, then its
 * single tileset, from the map itself or through the source callback; the tileset's firstgid later
 * turns cell gids into tile words. Tile layers are read only once the tileset is accepted, and the
 * Events object layer after them, since it needs the sprite layer's size. The document is written
 * as each part is read, so after a refusal it holds whatever was read before.
 */
#include "tmx/TmxImport.h"

#include "level/LevelDocument.h"
#include "platform/Latin1Text.h"
#include "tmx/EventProperties.h"
#include "tmx/LevelPropertiesImport.h"
#include "tmx/LevelFields.h"
#include "tmx/TmxConventions.h"
#include "tmx/TmxLayerData.h"
#include "tmx/XmlProperties.h"
#include "tmx/XmlText.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <type_traits>
#include <utility>

namespace tsl {

namespace {

using tmx::PropertyReader;

// Lives for one import. It keeps the reasons and the tileset state that layer reading depends on,
// and run is its only entry point.
class Importer {
public:
    Importer(LevelDocument& doc, const TilesetTextSource& tilesets) : doc_(doc), tilesets_(tilesets) {}

    std::vector<std::string> run(std::string_view mapText);

private:
    // Recording a reason never ends reading by itself; only run and readTileset stop early.
    void refuse(const std::string& reason) { reasons_.push_back(reason); }
    // Property problems, one reason per line, prefixed with where they are.
    void refuseProblems(const std::string& where, const std::string& problems);

    void readMap(pugi::xml_node map);
    bool readTileset(pugi::xml_node map);
    void readTilesetTiles(pugi::xml_node tileset);
    void readAnimatedTile(pugi::xml_node tile, int anim);
    void readTileLayers(pugi::xml_node map);
    void readTileLayer(pugi::xml_node layer, int index);
    TileWord wordOf(std::uint32_t gid, std::size_t& flipped, std::size_t& foreign) const;
    void readEvents(pugi::xml_node group);

    LevelDocument& doc_;
    const TilesetTextSource& tilesets_;
    std::vector<std::string> reasons_;
    // Holds an external tileset's XML for the Importer's lifetime, so the tileset node read by
    // readTilesetTiles stays valid.
    pugi::xml_document tilesetDocument_;
    // Set from the tileset's firstgid; wordOf subtracts it from every cell gid.
    std::uint32_t firstGid_ = tmx::FirstGid;
    // readTileset accepts only a tileset whose marker equals FirstAnimatedTileId, so this value
    // always stays the convention's id.
    std::uint32_t firstAnimatedId_ = tmx::FirstAnimatedTileId;
};

// Splits the text at each newline, giving one reason per line. A trailing newline adds no empty
// reason: "a\nb\n" gives "where: a" and "where: b". Empty text adds nothing.
void Importer::refuseProblems(const std::string& where, const std::string& problems)
{
    std::size_t start = 0;
    while (start < problems.size()) {
        const std::size_t end = problems.find('\n', start);
        refuse(where + ": " + problems.substr(start, end - start));
        start = end == std::string::npos ? problems.size() : end + 1;
    }
}

std::vector<std::string> Importer::run(std::string_view mapText)
{
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(mapText.data(), mapText.size());
    pugi::xml_node map = xml.child("map");
    // A parse failure reports pugixml's description. Readable XML with no map element gets its own
    // reason.
    if (!parsed || !map) {
        refuse(parsed ? "the file is not a TMX map" : std::string("the map is not readable XML: ") + parsed.description());
        return reasons_;
    }
    readMap(map);
    // Without an accepted tileset, gids cannot become tile words, so the layers and events are not
    // read.
    if (!readTileset(map))
        return reasons_;
    readTileLayers(map);
    return reasons_;
}

void Importer::readMap(pugi::xml_node map)
{
    // A missing orientation counts as orthogonal, and a missing infinite counts as 0, so both
    // pass. A missing tile width reads as 0 and is refused.
    if (std::string_view(map.attribute("orientation").as_string("orthogonal")) != "orthogonal")
        refuse("the map is not orthogonal");
    if (map.attribute("infinite").as_int(0) != 0)
        refuse("the map is infinite; a level's layers have fixed sizes");
    if (map.attribute("tilewidth").as_int() != TileSize || map.attribute("tileheight").as_int() != TileSize)
        refuse("the map's tiles are not 32 x 32 pixels");
    refuseProblems("map", tmx::readLevelProperties(doc_, map));
}

bool Importer::readTileset(pugi::xml_node map)
{
    const auto tilesets = map.children("tileset");
    const std::size_t count = std::size_t(std::distance(tilesets.begin(), tilesets.end()));
    // Both no tileset and several tilesets are refused, with the count in the reason.
    if (count != 1) {
        refuse("the map uses " + std::to_string(count) + " tilesets; a level has exactly one");
        return false;
    }
    pugi::xml_node reference = map.child("tileset");
    // A missing firstgid reads as 0, and the check below refuses it.
    firstGid_ = reference.attribute("firstgid").as_uint(0);
    pugi::xml_node tileset = reference;
    const std::string source = reference.attribute("source").as_string();
    // An empty source means the tileset is written inside the map, so its own node is read.
    if (!source.empty()) {
        const std::optional<std::string> text = tilesets_(source);
        if (!text) {
            refuse("unknown tileset \"" + source + "\": the file cannot be read");
            return false;
        }
        if (!tilesetDocument_.load_buffer(text->data(), text->size()) || !tilesetDocument_.child("tileset")) {
            refuse("unknown tileset \"" + source + "\": it is not a TSX tileset");
            return false;
        }
        tileset = tilesetDocument_.child("tileset");
    }
    const PropertyReader properties(tileset);
    const std::optional<std::int64_t> firstAnimated = properties.integer(tmx::FirstAnimatedTileProperty);
    // The marker must be present and equal to FirstAnimatedTileId. Only its presence decides
    // between this import and the foreign one.
    if (firstGid_ == 0 || !firstAnimated || *firstAnimated != tmx::FirstAnimatedTileId ||
        tileset.attribute("tilewidth").as_int() != TileSize || tileset.attribute("tileheight").as_int() != TileSize) {
        refuse("unknown tileset \"" + std::string(tileset.attribute("name").as_string()) +
               "\": only a tileset of 32 x 32 tiles written by tessellate-cli export-tmx fits a level");
        return false;
    }
    readTilesetTiles(tileset);
    return true;
}

void Importer::readTilesetTiles(pugi::xml_node tileset)
{
    for (pugi::xml_node tile : tileset.children("tile")) {
        // A missing id reads as ~0u, which falls in neither range, so that tile is skipped. Ids
        // between the last slot and the first animated id, and ids past the animated range, are
        // also skipped without a reason.
        const std::uint32_t id = tile.attribute("id").as_uint(~0u);
        const PropertyReader properties(tile);
        std::string problems;
        if (id < TileSlotCount) {
            TileRecord& slot = doc_.tileset.slots[id];
            properties.read(tmx::TileTypeProperty, slot.tileType, problems);
            properties.read(tmx::TileEventProperty, slot.tileEvent, problems);
        } else if (id >= firstAnimatedId_ && id < firstAnimatedId_ + AnimTileCount) {
            readAnimatedTile(tile, int(id - firstAnimatedId_));
        }
        refuseProblems("tile " + std::to_string(id), problems);
    }
}

void Importer::readAnimatedTile(pugi::xml_node tile, int index)
{
    AnimTile& anim = doc_.animTile(index);
    const PropertyReader properties(tile);
    std::string problems;
    tmx::visitAnimTileFields(anim, [&](const std::string& name, auto& field) { properties.read(name, field, problems); });
    // The exact frame words; a tile animated in Tiled alone brings its frames.
    std::vector<std::uint32_t> frames;
    if (properties.has(tmx::AnimFramesProperty)) {
        const std::string& text = properties.all().at(tmx::AnimFramesProperty);
        const char* at = text.data();
        const char* end = at + text.size();
        // Reads numbers one by one and skips a single comma after each. "5,6,7" gives three words.
        // "5,,6" and "5x" fail, because from_chars then meets a comma or a letter. Any value above
        // 0xFFFF is refused.
        while (at < end) {
            std::uint32_t word = 0;
            const auto [next, error] = std::from_chars(at, end, word);
            if (error != std::errc() || word > 0xFFFF) {
                problems += "property \"frames\" is not a list of tile words\n";
                // Clearing the list keeps a partly read list from being applied.
                frames.clear();
                break;
            }
            frames.push_back(word);
            at = next < end && *next == ',' ? next + 1 : next;
        }
    } else {
        // A frame id below TileSlotCount stays a plain slot. Otherwise it becomes an animated word
        // for id − firstAnimatedId_, so 1027 becomes animated tile 3.
        for (pugi::xml_node frame : tile.child("animation").children("frame")) {
            const std::uint32_t id = frame.attribute("tileid").as_uint();
            frames.push_back(id < TileSlotCount ? id : makeTileWord(id - firstAnimatedId_, false, true));
        }
    }
    // With too many frames, the animated tile's frames and inUse flag stay unchanged. With no
    // frames, the same holds, but the fields read above still apply.
    if (frames.size() > MaxAnimFrames)
        problems += "has more than 64 frames\n";
    else if (!frames.empty()) {
        anim.inUse = true;
        anim.numFrames = int(frames.size());
        std::copy(frames.begin(), frames.end(), anim.frames.begin());
    }
    // Numbered from 1 in the reason, so index 0 is reported as animated tile 1.
    refuseProblems("animated tile " + std::to_string(index + 1), problems);
}

void Importer::readTileLayers(pugi::xml_node map)
{
    std::vector<pugi::xml_node> layers;
    // Other child elements, such as the tileset or properties, are passed over without a reason.
    for (pugi::xml_node child : map.children()) {
        const std::string_view kind = child.name();
        if (kind == "layer")
            layers.push_back(child);
        else if (kind == "objectgroup" && std::string_view(child.attribute("name").as_string()) == tmx::EventLayerName)
            continue; // read once the sprite layer has its size
        else if (kind == "objectgroup" || kind == "imagelayer" || kind == "group")
            refuse(std::string(kind) + " \"" + child.attribute("name").as_string() +
                   "\" has no place in a level (only tile layers and the object layer \"Events\")");
    }
    if (layers.size() > LayerCount) {
        refuse("the map has " + std::to_string(layers.size()) + " tile layers; a level has at most 8");
        return;
    }
    // A layer keeps the index it was exported from; others take the free
    // places from the back, in the map's order (Tiled lists the back first).
    std::array<bool, LayerCount> taken{};
    std::vector<int> indices(layers.size(), -1);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::optional<std::int64_t> index = PropertyReader(layers[i]).integer(tmx::LayerIndexProperty);
        if (index && *index >= 0 && *index < LayerCount && !taken[std::size_t(*index)]) {
            indices[i] = int(*index);
            taken[std::size_t(*index)] = true;
        }
    }
    int next = LayerCount - 1;
    for (int& index : indices) {
        if (index >= 0)
            continue;
        // At most LayerCount layers reach this point, so a free place always remains and next
        // never goes below 0.
        while (taken[std::size_t(next)])
            --next;
        index = next;
        taken[std::size_t(next)] = true;
    }
    for (std::size_t i = 0; i < layers.size(); ++i)
        readTileLayer(layers[i], indices[i]);
    // Every object layer named Events is read, each with its own set of placed cells.
    for (pugi::xml_node group : map.children("objectgroup"))
        if (std::string_view(group.attribute("name").as_string()) == tmx::EventLayerName)
            readEvents(group);
}

// With firstGid_ 1, gid 0x80000006 becomes slot 5 mirrored, and gid 1030 becomes animated tile 5.
// Vertical, diagonal or hexagonal flips give an empty cell and count as flipped. Gids outside both
// ranges give an empty cell and count as foreign.
TileWord Importer::wordOf(std::uint32_t gid, std::size_t& flipped, std::size_t& foreign) const
{
    if (gid == 0)
        return 0;
    if (gid & (tmx::FlipVertical | tmx::FlipDiagonal | tmx::FlipHexagonal)) {
        ++flipped;
        return 0;
    }
    const std::uint32_t plain = gid & ~tmx::FlipFlags;
    const bool mirrored = (gid & tmx::FlipHorizontal) != 0;
    if (plain < firstGid_) {
        ++foreign;
        return 0;
    }
    const std::uint32_t id = plain - firstGid_;
    if (id < TileSlotCount)
        return makeTileWord(id, mirrored);
    if (id >= firstAnimatedId_ && id < firstAnimatedId_ + TileSlotCount)
        return makeTileWord(id - firstAnimatedId_, mirrored, true);
    ++foreign;
    return 0;
}

void Importer::readTileLayer(pugi::xml_node node, int index)
{
    Layer& layer = doc_.layer(index);
    const std::string where = "layer \"" + std::string(node.attribute("name").as_string()) + "\"";
    // A missing size reads as −1 and is refused. The 64-bit read keeps huge numbers from wrapping
    // into a valid size.
    const std::int64_t width = node.attribute("width").as_llong(-1), height = node.attribute("height").as_llong(-1);
    if (width < 1 || height < 1 || width > MaxLayerSize || height > MaxLayerSize) {
        // The sizes as written: a number past 64 bits reads as the largest one.
        const auto written = [&](const char* name) {
            const pugi::xml_attribute size = node.attribute(name);
            return size ? std::string(size.as_string()) : std::string("(no ") + name + ")";
        };
        refuse(where + " is " + written("width") + " x " + written("height") +
               " tiles; a level's layers are 1 to 1023 tiles wide and high");
        return;
    }
    const PropertyReader properties(node);
    std::string problems;
    tmx::visitLayerFields(layer, [&](const std::string& name, auto& field) { properties.read(name, field, problems); });
    // The exact speed stays unless the parallax factor was changed in Tiled.
    auto speedFrom = [&](const char* attribute, std::int32_t& speed) {
        const double factor = node.attribute(attribute).as_double(1.0);
        const double scaled = std::round(factor * tmx::SpeedUnit);
        if (!std::isfinite(factor) || std::abs(scaled) > 2147483647.0)
            problems += std::string(attribute) + " is out of range\n";
        else if (std::abs(scaled - speed) > 1)
            speed = std::int32_t(scaled);
    };
    speedFrom("parallaxx", layer.speedX);
    speedFrom("parallaxy", layer.speedY);
    refuseProblems(where, problems);

    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::string problem;
    // When the data is refused, the layer keeps its old size and tiles, although its properties
    // and speeds above are already set.
    const std::vector<std::uint32_t> gids = tmx::readLayerData(node.child("data"), count, problem);
    if (!problem.empty()) {
        refuse(where + " " + problem);
        return;
    }
    // The layer is resized before filling, so tiles() holds exactly count cells for the loop.
    layer.resize(std::uint32_t(width), std::uint32_t(height));
    std::size_t flipped = 0, foreign = 0;
    for (std::size_t i = 0; i < count; ++i)
        layer.tiles()[i] = wordOf(gids[i], flipped, foreign);
    // One reason per layer gives the count of bad cells, which are left empty rather than stopping
    // the layer.
    if (flipped)
        refuse(where + ": " + std::to_string(flipped) +
               " cells are flipped vertically or diagonally (unsupported flip flags; a level mirrors only left to right)");
    if (foreign)
        refuse(where + ": " + std::to_string(foreign) + " cells use tiles outside the level's tileset");
}

void Importer::readEvents(pugi::xml_node group)
{
    Layer& sprites = doc_.layer(SpriteLayerIndex);
    // The first object in a cell keeps it; later objects in the same cell are refused and not
    // placed.
    std::set<std::pair<std::uint32_t, std::uint32_t>> placed;
    for (pugi::xml_node object : group.children("object")) {
        const std::string where = "event object " + std::to_string(object.attribute("id").as_uint());
        // The cell under the object's centre, so a slightly moved object stays put.
        const double x = object.attribute("x").as_double() + object.attribute("width").as_double() / 2;
        const double y = object.attribute("y").as_double() + object.attribute("height").as_double() / 2;
        // The negated test also refuses NaN coordinates, since every comparison with NaN is false.
        if (!(x >= 0 && y >= 0 && x < double(sprites.width()) * TileSize && y < double(sprites.height()) * TileSize)) {
            refuse(where + " lies outside the sprite layer");
            continue;
        }
        const std::uint32_t column = std::uint32_t(x / TileSize), row = std::uint32_t(y / TileSize);
        if (!placed.insert({column, row}).second) {
            refuse(where + " shares cell " + std::to_string(column) + ", " + std::to_string(row) +
                   " with another event");
            continue;
        }
        std::string problems;
        const PropertyReader properties(object);
        // An object drawn in Tiled may name its event instead of giving its
        // id; its parameters are then those of the named event.
        std::uint8_t namedId = 0;
        // The object's name is used only when it has no event id property; a namedId of 0 means no
        // event has that name.
        if (!properties.has(tmx::EventIdProperty)) {
            namedId = tmx::eventIdNamed(object.attribute("name").as_string(), doc_.eventDefinitions);
            if (namedId == 0)
                problems += "has no \"event\" property and its name is not the name of an event\n";
        }
        const EventWord word = tmx::readEventProperties(properties, doc_.eventDefinitions, problems, namedId);
        // The word is stored even when problems were found. The problems are reported beside it.
        sprites.setEvent(column, row, word);
        refuseProblems(where, problems);
    }
}

} // namespace

std::vector<std::string> importTmx(LevelDocument& doc, std::string_view mapText, const TilesetTextSource& tilesets)
{
    return Importer(doc, tilesets).run(mapText);
}

namespace {

// A map the export wrote has exactly one tileset, marked with its first
// animated tile id.
bool madeByExport(pugi::xml_node map, const tmx::MapFileSource& files)
{
    const auto tilesets = map.children("tileset");
    if (std::distance(tilesets.begin(), tilesets.end()) != 1)
        return false;
    pugi::xml_node tileset = map.child("tileset");
    pugi::xml_document external;
    if (const std::string source = tileset.attribute("source").as_string(); !source.empty()) {
        const std::optional<std::string> text = files(source);
        if (!text || !external.load_buffer(text->data(), text->size()))
            return true; // its reasons come from the export's import
        tileset = external.child("tileset");
    }
    return PropertyReader(tileset).has(tmx::FirstAnimatedTileProperty);
}

} // namespace

TiledMapImport importTiledMap(LevelDocument& doc, std::string_view mapText, const tmx::MapFileSource& files)
{
    TiledMapImport result;
    pugi::xml_document xml;
    pugi::xml_node map;
    // When parsing fails, map stays null, and importTmx gives the parse reason.
    if (xml.load_buffer(mapText.data(), mapText.size()))
        map = xml.child("map");
    if (!map || madeByExport(map, files)) {
        result.reasons = importTmx(doc, mapText, files);
        return result;
    }
    result.foreign = true;
    // Only the ForeignImport part of the result is assigned; foreign was set just above.
    static_cast<tmx::ForeignImport&>(result) = tmx::importForeignMap(doc, map, files);
    return result;
}

} // namespace tsl
