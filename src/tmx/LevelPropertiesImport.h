#pragma once
// The level fields a Tiled map carries as its custom properties (the export
// writes them; a designer may set them in Tiled), read into the document.
#include <pugixml.hpp>

#include <string>

namespace tsl {

class LevelDocument;

namespace tmx {

// Reads the map's properties into the document's level fields, frame and
// password; returns the problems, one line each ("" when there are none).
// A text a level file cannot hold whole is a problem, never cut.
std::string readLevelProperties(LevelDocument& doc, pugi::xml_node map);

} // namespace tmx
} // namespace tsl
