#pragma once
// The two checks a save runs before the level writer: references to tiles
// and animated tiles that do not exist, and - for multiplayer levels - events
// the game does not allow in a multiplayer game. Each may change the level
// (when the user agrees) or abandon the save.
namespace tsl {

class LevelDocument;

enum class SaveCheckResult { Continue, Abandon };

// Runs only while the level's tileset is loaded; without one the cells are
// kept unchecked. Enter answers No, and removing is one undo step.
SaveCheckResult checkUnknownTiles(LevelDocument& doc);
// After a save that could not check the tiles (no tileset loaded): one note
// that the cells were kept, when the level has any.
void noteUncheckedTiles(LevelDocument& doc);
SaveCheckResult checkMultiplayerEvents(LevelDocument& doc);

} // namespace tsl
