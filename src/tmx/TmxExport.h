#pragma once
// A level as a Tiled map: the TMX text, its TSX tileset and the tileset's
// picture, made in memory so the caller saves all three the safe way.
// The layout of the map is told in TmxConventions.h and LevelFields.h.
#include <cstdint>
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;

struct TmxExport {
    std::string map;                      // the .tmx text
    std::string tileset;                  // the .tsx text
    std::vector<std::uint8_t> tilesPicture; // the tileset's PNG
};

// `tilesetFile` and `pictureFile` are the names the map and the tileset use
// for the other files (relative to the map's folder). The event names and
// parameter names come from the document's event definitions.
TmxExport exportTmx(const LevelDocument& doc, const std::string& tilesetFile, const std::string& pictureFile);

// The number of animated tile ids the tileset holds: enough for every used
// animated tile and every animated word a layer or frame names.
std::uint32_t animatedTileIdCount(const LevelDocument& doc);

} // namespace tsl
