#pragma once
// "&Replace Events..." (the Layer menu and the layer view's caption button,
// on the sprite layer): the search and replace dialog over the level.
#include <string>

namespace tsl {

class LevelDocument;
class MainWindow;
class SearchReplaceProfiles;

void replaceEvents(MainWindow& frame, LevelDocument& document, SearchReplaceProfiles& profiles,
                   const std::string& configPath);

} // namespace tsl
