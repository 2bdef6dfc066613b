/*
 * Lets the user pick a new event for the layer view's cell through the event picker dialog.
 */
#include "app/SelectEventCommand.h"

#include "app/MainWindow.h"
#include "dialogs/EventPickerDialog.h"
#include "level/LevelDocument.h"
#include "views/LayerView.h"

namespace tsl {

void selectEventInLayerView(MainWindow& frame, LevelDocument& document, const std::string& configPath,
                            Prompter& prompter)
{
    // The view passes in the cell's current event word. The callback returns the chosen word, or
    // NoEventChange when the dialog is cancelled.
    frame.layerView().selectEvent([&](std::uint32_t word) {
        EventPickerSetup setup{document.eventDefinitions, configPath, prompter, document.properties.multiplayer,
                               [&frame](const std::string& topic) { frame.showHelp(topic); }};
        EventPickerDialog dialog(std::move(setup), &frame);
        dialog.setEventWord(word);
        if (dialog.exec() != QDialog::Accepted)
            return NoEventChange;
        return dialog.eventWord();
    });
    frame.updateTitle();
}

} // namespace tsl
