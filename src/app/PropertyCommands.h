#pragma once
// The property dialogs of the Layer menu: layer properties (for any layer:
// Ctrl+1..Ctrl+8, the current layer's item and the layer view's caption
// button) and level properties. The views are redrawn after either closes.
namespace tsl {

class LevelDocument;
class MainWindow;

void editLayerProperties(MainWindow& frame, LevelDocument& document, int layer);
void editLevelProperties(MainWindow& frame, LevelDocument& document);

} // namespace tsl
