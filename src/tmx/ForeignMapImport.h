#pragma once
// A map drawn in Tiled (not made by the export) into a level: orthogonal,
// 32 x 32 tiles, tilesets as pictures or image collections, at most 8 tile
// layers; the tiles it uses become the level's own tileset.
#include "tmx/LevelTilesetBuilder.h"

#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;

namespace tmx {

// The bytes of a file the map names, by its path relative to the map's
// folder (or absolute); nothing when it cannot be read.
using MapFileSource = std::function<std::optional<std::string>(const std::string& path)>;

struct ForeignImport {
    std::vector<std::string> reasons; // why the map cannot become a level; empty when it did
    std::vector<RgbaTile> tiles;      // the level tileset's slots from 1 on
    int animatedTiles = 0;
    int events = 0;
    std::vector<std::string> skippedObjects;
};

ForeignImport importForeignMap(LevelDocument& doc, pugi::xml_node map, const MapFileSource& files);

} // namespace tmx
} // namespace tsl
