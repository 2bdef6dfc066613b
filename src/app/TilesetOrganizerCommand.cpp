/*
 * Opens the tileset organizer modally and keeps the configuration file and the open level in step
 * with it. runTilesetOrganizer puts a callback into the dialog's setup that saves the list and
 * reloads the level's tileset after each build, then saves the list once more after exec returns.
 * saveTilesetList turns a file error into a message instead of an exception.
 */
#include "app/TilesetOrganizerCommand.h"

#include "dialogs/TilesetOrganizerDialog.h"
#include "level/LevelDocument.h"
#include "platform/AsciiCase.h"
#include "platform/FileError.h"
#include "platform/Prompter.h"
#include "tileset/TilesetList.h"

#include <algorithm>

namespace tsl {

void runTilesetOrganizer(const TilesetOrganizerCommand& command)
{
    LevelDocument& document = command.document;
    TilesetOrganizerSetup setup{command.list, command.programFolder, command.tilesFolder, command.prompter,
                                command.showHelp};
    // Captures command by reference; it is only called while this function runs, because the
    // dialog holding the copy in afterBuild lives on this stack frame.
    auto keepList = [&command] {
        if (!command.configPath.empty())
            saveTilesetList(command.list, command.configPath, command.prompter);
    };
    setup.afterBuild = [&document, keepList](const std::vector<TilesetEntry>& built) {
        keepList();
        const std::string& current = document.properties.tilesetName;
        // File names are compared ignoring case, so building "Tiles.qmt" reloads a level whose
        // tileset is "tiles.qmt"; a level with no tileset never reloads.
        const bool rebuilt = !current.empty() && std::any_of(built.begin(), built.end(), [&](const TilesetEntry& e) {
            return equalsIgnoringCase(e.fileName, current);
        });
        if (rebuilt)
            document.reloadTileset();
    };
    TilesetOrganizerDialog dialog(std::move(setup), command.parent);
    dialog.exec();
    keepList(); // the organizer edits the list in place: whatever way it closed
}

bool saveTilesetList(const TilesetList& list, const std::string& configPath, Prompter& prompter)
{
    try {
        list.save(configPath);
        return true;
    } catch (const FileError& error) {
        prompter.message("Could not save the tile set list to \"" + configPath + "\"\nError: " +
                             fileErrorReason(error.cause()),
                         PromptIcon::Stop);
        return false;
    }
}

} // namespace tsl
