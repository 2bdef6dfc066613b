#include "app/PropertyCommands.h"

#include "app/MainWindow.h"
#include "dialogs/LayerPropertiesDialog.h"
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

} // namespace tsl
