#pragma once
// The two checks a save runs before the level writer: references to tiles
// and animated tiles that do not exist, and - for multiplayer levels - events
// the game does not allow in a multiplayer game. Each may change the level
// (when the user agrees) or abandon the save.
namespace tsl {

class LevelDocument;

enum class SaveCheckResult { Continue, Abandon };

SaveCheckResult checkUnknownTiles(LevelDocument& doc);
SaveCheckResult checkMultiplayerEvents(LevelDocument& doc);

} // namespace tsl
