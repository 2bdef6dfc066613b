/*
 * Connects the two palette views to modal dialogs. The tiles view receives the tile type names and
 * two chooser callbacks, and the animated tiles view receives a properties editor. Each callback
 * builds its dialog parented to the frame when invoked, runs it and returns the result. The
 * results are the chosen event word or NoEventChange, the type the dialog holds, or whether the
 * edit was accepted.
 */
#include "app/PaletteDialogs.h"

#include "app/MainWindow.h"
#include "dialogs/AnimPropertiesDialog.h"
#include "dialogs/EventPickerDialog.h"
#include "dialogs/TileTypeDialog.h"
#include "level/LevelDocument.h"
#include "views/AnimTilesView.h"
#include "views/TilesView.h"

namespace tsl {

void connectPaletteDialogs(MainWindow& frame, LevelDocument& document, const std::string& configPath,
                           Prompter& prompter, const TileTypeNames& typeNames)
{
    auto showHelp = [&frame](const std::string& topic) { frame.showHelp(topic); };
    TilesView& tiles = frame.tilesView();
    tiles.setTileTypeNames(&typeNames);
    // frame, document and prompter are captured by reference and must outlive the callback;
    // configPath is copied.
    tiles.setEventChooser([&frame, &document, configPath, &prompter, showHelp](std::uint32_t word) {
        EventPickerSetup setup{document.eventDefinitions, configPath, prompter, document.properties.multiplayer,
                               showHelp};
        EventPickerDialog dialog(std::move(setup), &frame);
        dialog.setEventWord(word);
        if (dialog.exec() != QDialog::Accepted)
            return NoEventChange;
        return dialog.eventWord();
    });
    tiles.setTileTypeChooser([&frame, &typeNames](int type) {
        TileTypeDialog dialog(type, typeNames, &frame);
        // The result of exec is not checked; whatever type() holds afterwards is returned.
        dialog.exec();
        return dialog.type();
    });
    frame.animTilesView().setPropertiesEditor([&frame, showHelp](AnimTile& anim) {
        AnimPropertiesDialog dialog(anim, showHelp, &frame);
        return dialog.exec() == QDialog::Accepted;
    });
}

} // namespace tsl
