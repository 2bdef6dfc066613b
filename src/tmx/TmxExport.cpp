/*
 * Builds three outputs from a level document in memory: the map text, the tileset text and the
 * tileset's PNG. exportTmx first counts the animated tile ids, and that count sets both the
 * picture's height and the tileset's tilecount, so the two always agree. mapText writes the map's
 * attributes, the level's properties and one external tileset reference, then the tile layers from
 * back to front, with the event object layer placed right after the sprite layer. tilesetText
 * writes the tileset header, the picture reference with the picture's own sizes, and one tile
 * element per slot or animated tile that carries data.
 */
#include "tmx/TmxExport.h"

#include "codec/StreamCodec.h"
#include "level/LevelDocument.h"
#include "platform/Latin1Text.h"
#include "tmx/Base64.h"
#include "tmx/EventProperties.h"
#include "tmx/LevelFields.h"
#include "tmx/TiledAnimation.h"
#include "tmx/TilesetPicture.h"
#include "tmx/TmxConventions.h"
#include "tmx/XmlProperties.h"
#include "tmx/XmlText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace tsl {

namespace {

using tmx::PropertyWriter;

// What Tiled 1.8 itself writes, so it opens the files without a warning.
constexpr const char* FormatVersion = "1.8";
constexpr const char* TiledVersion = "1.8.2";

// The layers in Tiled's order, bottom first: the game draws layer 8 (index 7)
// farthest back and layer 1 in front.
constexpr int LayersBackToFront[LayerCount] = {7, 6, 5, 4, 3, 2, 1, 0};
// The tile layers take ids 1 to LayerCount (index + 1), so the object layer takes the next one and
// the map's nextlayerid is one past it.
constexpr int EventLayerId = LayerCount + 1;

// With no precision given, to_chars writes the shortest text that reads back as the same double,
// so a speed of 98304 becomes "1.5" and not "1.500000".
std::string shortestDecimal(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string xmlText(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // The text is indented with one space and encoded as UTF-8, for both the map and the tileset.
    doc.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Cells as little-endian gids, zlib-compressed and base64-encoded: the
// compact form Tiled reads and keeps when it saves the map again.
std::string layerData(const Layer& layer)
{
    // Four bytes per cell in the layer's row order. This assumes tiles() holds exactly width ×
    // height words, since the loop writes one gid per word it visits.
    std::vector<std::uint8_t> gids(std::size_t(layer.width()) * layer.height() * 4);
    std::uint8_t* out = gids.data();
    for (const TileWord word : layer.tiles()) {
        const std::uint32_t gid = tmx::gidOf(word);
        out[0] = std::uint8_t(gid);
        out[1] = std::uint8_t(gid >> 8);
        out[2] = std::uint8_t(gid >> 16);
        out[3] = std::uint8_t(gid >> 24);
        out += 4;
    }
    std::vector<std::uint8_t> compressed;
    StreamCodec::write(compressed, gids.data(), gids.size(), 6);
    return base64Encode(compressed);
}

void writeTileLayer(pugi::xml_node map, const Layer& layer)
{
    pugi::xml_node node = map.append_child("layer");
    // Ids run from 1 because index + 1 is used; none is 0, and none clashes with EventLayerId.
    node.append_attribute("id") = layer.index() + 1;
    node.append_attribute("name") = tmx::xmlText(layer.name).c_str();
    node.append_attribute("width") = layer.width();
    node.append_attribute("height") = layer.height();
    // Tiled reads a missing parallax as 1, which is a speed of exactly 65536, so the attribute is
    // written only when the speed differs. For example, 32768 is written as parallaxx="0.5".
    if (layer.speedX != std::int32_t(tmx::SpeedUnit))
        node.append_attribute("parallaxx") = shortestDecimal(layer.speedX / tmx::SpeedUnit).c_str();
    if (layer.speedY != std::int32_t(tmx::SpeedUnit))
        node.append_attribute("parallaxy") = shortestDecimal(layer.speedY / tmx::SpeedUnit).c_str();
    PropertyWriter properties(node);
    // The import reads this index to put the layer back in its slot, even if the layer was moved
    // or renamed in Tiled.
    properties.addInt(tmx::LayerIndexProperty, layer.index());
    tmx::visitLayerFields(layer, [&](const std::string& name, const auto& field) { properties.add(name, field); });
    pugi::xml_node data = node.append_child("data");
    data.append_attribute("encoding") = "base64";
    data.append_attribute("compression") = "zlib";
    data.text() = layerData(layer).c_str();
}

// One rectangle object per event cell of the sprite layer.
int writeEventLayer(pugi::xml_node map, const LevelDocument& doc)
{
    pugi::xml_node group = map.append_child("objectgroup");
    group.append_attribute("id") = EventLayerId;
    group.append_attribute("name") = tmx::EventLayerName;
    const Layer& sprites = doc.layer(SpriteLayerIndex);
    // Object ids count up from 1 in row order, top row first. The returned count is the highest id
    // used, or 0 when there are no events.
    int objectId = 0;
    for (std::uint32_t y = 0; y < sprites.height(); ++y) {
        for (std::uint32_t x = 0; x < sprites.width(); ++x) {
            const EventWord word = sprites.event(x, y);
            if (word == 0)
                continue;
            pugi::xml_node object = group.append_child("object");
            object.append_attribute("id") = ++objectId;
            object.append_attribute("name") = tmx::xmlText(tmx::eventObjectName(word, doc.eventDefinitions)).c_str();
            object.append_attribute("type") = tmx::EventObjectType;
            // Positions are in pixels at the cell's top-left corner: cell (3, 2) gives x 96 and y
            // 64.
            object.append_attribute("x") = x * TileSize;
            object.append_attribute("y") = y * TileSize;
            object.append_attribute("width") = TileSize;
            object.append_attribute("height") = TileSize;
            PropertyWriter properties(object);
            tmx::writeEventProperties(word, doc.eventDefinitions, properties);
        }
    }
    return objectId;
}

std::string mapText(const LevelDocument& doc, const std::string& tilesetFile)
{
    pugi::xml_document xml;
    pugi::xml_node map = xml.append_child("map");
    // The map is as large as the largest layer in each direction, and at least 1 × 1. Each smaller
    // layer keeps its own width and height attributes.
    std::uint32_t width = 1, height = 1;
    for (int i = 0; i < LayerCount; ++i) {
        width = std::max(width, doc.layer(i).width());
        height = std::max(height, doc.layer(i).height());
    }
    map.append_attribute("version") = FormatVersion;
    map.append_attribute("tiledversion") = TiledVersion;
    map.append_attribute("orientation") = "orthogonal";
    map.append_attribute("renderorder") = "right-down";
    map.append_attribute("width") = width;
    map.append_attribute("height") = height;
    map.append_attribute("tilewidth") = TileSize;
    map.append_attribute("tileheight") = TileSize;
    map.append_attribute("infinite") = 0;
    map.append_attribute("nextlayerid") = EventLayerId + 1;
    // The attribute is added now so it keeps its place among the map's attributes. Its value is
    // set only once the events have been counted.
    pugi::xml_attribute nextObjectId = map.append_attribute("nextobjectid");

    PropertyWriter properties(map);
    tmx::visitLevelFields(doc.properties, doc.frame,
                          [&](const std::string& name, const auto& field) { properties.add(name, field); });
    properties.addInt(tmx::PasswordHashProperty, doc.passwordHash());

    pugi::xml_node tileset = map.append_child("tileset");
    // This matches the FirstGid that gidOf adds, so the cells' gids index this tileset directly.
    tileset.append_attribute("firstgid") = tmx::FirstGid;
    tileset.append_attribute("source") = tmx::xmlFileReference(tilesetFile).c_str();

    int objects = 0;
    // The event object layer follows the sprite layer, so in Tiled it sits just above that layer
    // in the stack.
    for (int index : LayersBackToFront) {
        writeTileLayer(map, doc.layer(index));
        if (index == SpriteLayerIndex)
            objects = writeEventLayer(map, doc);
    }
    nextObjectId = objects + 1;
    return xmlText(xml);
}

void writeAnimatedTile(pugi::xml_node tile, const AnimTile& anim)
{
    PropertyWriter properties(tile);
    tmx::visitAnimTileFields(anim, [&](const std::string& name, const auto& field) { properties.add(name, field); });
    std::string frames;
    for (int f = 0; f < anim.frameCount(); ++f)
        frames += (f ? "," : "") + std::to_string(anim.frame(f));
    properties.addString(tmx::AnimFramesProperty, frames);
    pugi::xml_node animation = tile.append_child("animation");
    // This element only lets Tiled play the animation; its frame ids and durations come from
    // tiledAnimation.
    for (const tmx::TiledFrame& frame : tmx::tiledAnimation(anim)) {
        pugi::xml_node node = animation.append_child("frame");
        node.append_attribute("tileid") = frame.tileId;
        node.append_attribute("duration") = frame.durationMs;
    }
}

std::string tilesetText(const LevelDocument& doc, std::uint32_t tileIdCount, const TilesetPicture& picture,
                        const std::string& pictureFile)
{
    pugi::xml_document xml;
    pugi::xml_node tileset = xml.append_child("tileset");
    tileset.append_attribute("version") = FormatVersion;
    tileset.append_attribute("tiledversion") = TiledVersion;
    const std::string& name = doc.properties.tilesetName.empty() ? std::string("tiles") : doc.properties.tilesetName;
    tileset.append_attribute("name") = tmx::xmlText(name).c_str();
    tileset.append_attribute("tilewidth") = TileSize;
    tileset.append_attribute("tileheight") = TileSize;
    // The count is FirstAnimatedTileId plus the animated id count, the same figure tilesetPicture
    // used for the picture's rows.
    tileset.append_attribute("tilecount") = tileIdCount;
    tileset.append_attribute("columns") = tmx::TilesPerRow;

    PropertyWriter properties(tileset);
    // The import accepts a tileset only if this property holds exactly FirstAnimatedTileId.
    properties.addInt(tmx::FirstAnimatedTileProperty, tmx::FirstAnimatedTileId);
    properties.addString("description", doc.tileset.description);

    pugi::xml_node image = tileset.append_child("image");
    image.append_attribute("source") = tmx::xmlFileReference(pictureFile).c_str();
    image.append_attribute("width") = picture.width;
    image.append_attribute("height") = picture.height;

    // Slots whose type and event are both 0 get no tile element. The import then leaves those
    // slots as they are.
    for (std::uint32_t slot = 0; slot < TileSlotCount; ++slot) {
        const TileRecord& record = doc.tileset.slots[slot];
        if (record.tileType == 0 && record.tileEvent == 0)
            continue;
        pugi::xml_node tile = tileset.append_child("tile");
        tile.append_attribute("id") = slot;
        PropertyWriter tileProperties(tile);
        tileProperties.add(tmx::TileTypeProperty, record.tileType);
        tileProperties.add(tmx::TileEventProperty, record.tileEvent);
    }
    for (int a = 0; a < AnimTileCount; ++a) {
        if (!doc.animTile(a).inUse)
            continue;
        pugi::xml_node tile = tileset.append_child("tile");
        // Animated tile a takes tile id FirstAnimatedTileId + a; for example, animated tile 3
        // becomes 1027.
        tile.append_attribute("id") = tmx::FirstAnimatedTileId + a;
        writeAnimatedTile(tile, doc.animTile(a));
    }
    return xmlText(xml);
}

} // namespace

// The count is one past the highest animated index in use. Every in-use animated tile counts its
// own index, and every animated word in its frames or in any layer also counts. For example, if
// tile 2 is in use and a layer names animated word 5, the count is 6. Frames of tiles not in use
// are not scanned.
std::uint32_t animatedTileIdCount(const LevelDocument& doc)
{
    std::uint32_t count = 0;
    auto cover = [&](std::uint32_t word) {
        if (isAnimated(static_cast<TileWord>(word)))
            count = std::max(count, tileIndex(static_cast<TileWord>(word)) + 1);
    };
    for (int a = 0; a < AnimTileCount; ++a) {
        const AnimTile& anim = doc.animTile(a);
        if (!anim.inUse)
            continue;
        count = std::max(count, std::uint32_t(a) + 1);
        for (int f = 0; f < anim.frameCount(); ++f)
            cover(anim.frame(f));
    }
    for (int i = 0; i < LayerCount; ++i)
        for (const TileWord word : doc.layer(i).tiles())
            cover(word);
    return count;
}

TmxExport exportTmx(const LevelDocument& doc, const std::string& tilesetFile, const std::string& pictureFile)
{
    // With 6 animated ids, there are 1030 tile ids. The picture then has ceil(1030 / 10) = 103
    // rows of 32 pixels, which makes it 3296 pixels high.
    const std::uint32_t tileIdCount = tmx::FirstAnimatedTileId + animatedTileIdCount(doc);
    TilesetPicture picture = tilesetPicture(doc, tileIdCount);
    TmxExport files;
    files.map = mapText(doc, tilesetFile);
    files.tileset = tilesetText(doc, tileIdCount, picture, pictureFile);
    files.tilesPicture = std::move(picture.png);
    return files;
}

} // namespace tsl
