/*
 * Runs the search and replace dialog over the level. The layer view is redrawn after OK, and the
 * title and command states are refreshed in every case.
 */
#include "app/ReplaceEventsCommand.h"

#include "app/MainWindow.h"
#include "dialogs/SearchReplaceEventsDialog.h"
#include "views/LayerView.h"

namespace tsl {

void replaceEvents(MainWindow& frame, LevelDocument& document, SearchReplaceProfiles& profiles,
                   const std::string& configPath)
{
    SearchReplaceEventsDialog dialog({document, profiles, configPath,
                                      [&frame](const std::string& topic) { frame.showHelp(topic); }},
                                     &frame);
    // exec() returns 1 for Accepted and 0 for Rejected, so only an accepted dialog redraws the
    // view.
    if (dialog.exec() != 0)
        frame.layerView().update();
    frame.updateTitle();
    frame.updateCommandStates(); // Undo
}

} // namespace tsl
