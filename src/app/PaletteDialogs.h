#pragma once
// The dialogs the two palettes open: "Set event" for a tile's default event
// (E), "Set tile type" (T) and the animation properties of an animated tile
// (right click on its preview).
#include <string>

namespace tsl {

class LevelDocument;
class MainWindow;
class Prompter;
struct TileTypeNames;

void connectPaletteDialogs(MainWindow& frame, LevelDocument& document, const std::string& configPath,
                           Prompter& prompter, const TileTypeNames& typeNames);

} // namespace tsl
