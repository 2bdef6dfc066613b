#pragma once
// The bundled demo level: a short meadow stage on the Sample Grassland
// tileset, written through the level document like any level the editor
// saves.
#include <string>

namespace tsl {

class LevelDocument;
class EventDefinitionTable;
class PrivateProfile;

namespace content {

inline constexpr const char* DemoTilesetFile = "Grassland.qmt";

// Fills an emptied document whose tileset is loaded. Event ids, parameter
// slots and tile types are looked up by their names in the event table and
// the configuration's [Tiles], so the level keeps matching QMP.ini. Returns
// an empty text, or what is missing.
std::string buildDemoLevel(LevelDocument& doc, const EventDefinitionTable& events, const PrivateProfile& config);

} // namespace content
} // namespace tsl
