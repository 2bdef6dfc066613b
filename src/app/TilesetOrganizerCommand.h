#pragma once
// Ctrl+T and the tiles view's "Bring up Tile Set Manager": the tileset
// organizer on the editor's tileset list. A build that rewrote the level's
// own tileset shows in the views at once. The list goes to the configuration
// file after every build and when the organizer closes, so the work done in
// it survives a crash of the editor.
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
    std::string configPath; // QMP.ini; empty: the list is not written
};

void runTilesetOrganizer(const TilesetOrganizerCommand& command);

// Writes the tileset list to the configuration file; a failure is told
// through the prompter. Returns whether the list was written.
bool saveTilesetList(const TilesetList& list, const std::string& configPath, Prompter& prompter);

} // namespace tsl
