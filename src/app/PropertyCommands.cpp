#include "app/PropertyCommands.h"

#include "app/MainWindow.h"
#include "dialogs/LayerPropertiesDialog.h"
#include "dialogs/LevelPropertiesDialog.h"
#include "level/LevelDocument.h"

namespace tsl {

namespace {

auto helpOf(MainWindow& frame)
{
    return [&frame](const std::string& topic) { frame.showHelp(topic); };
}

} // namespace

void editLayerProperties(MainWindow& frame, LevelDocument& document, int layer)
{
    LayerPropertiesDialog dialog(document, layer, helpOf(frame), &frame);
    dialog.exec();
    // Layers left before a Cancel keep what was stored for them.
    frame.refreshAllViews();
}

void editLevelProperties(MainWindow& frame, LevelDocument& document)
{
    LevelPropertiesDialog dialog(document, helpOf(frame), &frame);
    if (dialog.exec() == QDialog::Accepted)
        frame.refreshAllViews(); // the title, and the multiplayer flag for the event picker
}

} // namespace tsl
