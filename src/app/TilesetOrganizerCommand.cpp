#include "app/TilesetOrganizerCommand.h"

#include "dialogs/TilesetOrganizerDialog.h"
#include "level/LevelDocument.h"
#include "platform/AsciiCase.h"

#include <algorithm>

namespace tsl {

void runTilesetOrganizer(const TilesetOrganizerCommand& command)
{
    LevelDocument& document = command.document;
    TilesetOrganizerSetup setup{command.list, command.programFolder, command.tilesFolder, command.prompter,
                                command.showHelp};
    setup.afterBuild = [&document](const std::vector<TilesetEntry>& built) {
        const std::string& current = document.properties.tilesetName;
        const bool rebuilt = !current.empty() && std::any_of(built.begin(), built.end(), [&](const TilesetEntry& e) {
            return equalsIgnoringCase(e.fileName, current);
        });
        if (rebuilt)
            document.reloadTileset();
    };
    TilesetOrganizerDialog dialog(std::move(setup), command.parent);
    dialog.exec();
}

} // namespace tsl
