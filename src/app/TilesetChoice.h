#pragma once
// The tiles view's tileset drop-down: its entries ("< No TileSet >" and the
// descriptions of the tileset list), which one is selected, and what choosing
// an entry does to the level.
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;
class Prompter;
class TilesetList;

struct TilesetChoices {
    std::vector<std::string> entries;
    int selected = 0;
};

constexpr const char* kNoTilesetEntry = "< No TileSet >";

// Entry 0 is "< No TileSet >", selected when the loaded tileset has no
// description; of the entries whose description equals the loaded one the
// last is selected. A loaded tileset the list does not know is shown as
// ">> description <<" at position 1, selected. A level whose tileset could
// not be loaded shows its file name the same way (missingFileName), so the
// drop-down never claims the level has no tileset.
TilesetChoices tilesetChoices(const TilesetList& list, const std::string& loadedDescription,
                              const std::string& missingFileName = {});

// Entry 0 removes the tileset from the level; an entry beginning with ">> "
// does nothing; any other is looked up by its text and its file becomes the
// level's tileset, or "Can't find tileset "%s"" is shown.
void chooseTileset(LevelDocument& document, const TilesetList& list, int index, const std::string& text,
                   Prompter& prompter);

} // namespace tsl
