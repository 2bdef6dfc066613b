#pragma once
// Ctrl+T and the tiles view's "Bring up Tile Set Manager": the tileset
// organizer on the editor's tileset list. A build that rewrote the level's
// own tileset shows in the views at once.
#include <functional>
#include <string>

class QWidget;

namespace tsl {

class LevelDocument;
class Prompter;
class TilesetList;

struct TilesetOrganizerCommand {
    QWidget* parent = nullptr;
    TilesetList& list;
    LevelDocument& document;
    std::string programFolder;
    std::string tilesFolder;
    Prompter& prompter;
    std::function<void(const std::string& topic)> showHelp;
};

void runTilesetOrganizer(const TilesetOrganizerCommand& command);

} // namespace tsl
