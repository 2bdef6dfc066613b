#pragma once
// A Tiled map back into a level, for maps that fit the level model: one
// tileset made by the TMX export (32 x 32 tiles, marked with its first
// animated tile id), at most 8 tile layers of at most 1,023 x 1,023 cells,
// only horizontal flips, and the event object layer. Everything the export
// keeps as properties comes back, so level -> TMX -> level is the same level.
#include "tmx/ForeignMapImport.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsl {

class LevelDocument;

// The text of the tileset file a map names (relative to the map), or nothing
// when it cannot be read; the importer reads no file itself.
using TilesetTextSource = std::function<std::optional<std::string>(const std::string& source)>;

// Fills an emptied document from the map's text. Returns the reasons the map
// does not fit, one line each; empty when the level is complete. The event
// parameters are named by the document's event definitions.
std::vector<std::string> importTmx(LevelDocument& doc, std::string_view mapText, const TilesetTextSource& tilesets);

// Any Tiled map: one made by the export goes through importTmx (foreign is
// false, only reasons are filled); any other through the foreign import,
// which also gives the tiles the level's tileset is built from.
struct TiledMapImport : tmx::ForeignImport {
    bool foreign = false;
};
TiledMapImport importTiledMap(LevelDocument& doc, std::string_view mapText, const tmx::MapFileSource& files);

} // namespace tsl
