#pragma once
// "Select Event" of the layer view (the menu entry and the E key): the
// "Set event" dialog on the event of the cell under the pointer.
#include <string>

namespace tsl {

class LevelDocument;
class MainWindow;
class Prompter;

void selectEventInLayerView(MainWindow& frame, LevelDocument& document, const std::string& configPath,
                            Prompter& prompter);

} // namespace tsl
