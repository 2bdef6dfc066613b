#pragma once
// A copy of everything the level writer stores, taken on the window's thread
// so a worker can write it while the user goes on editing. The copy lives
// in a second document kept for the purpose: after the first snapshot its
// cell arrays already have the right size, so a snapshot is a few copies of
// memory, nothing more.
#include "level/LevelDocument.h"

namespace tsl {

// Copies the stored level data (layers and their cells, animated tiles,
// properties, tile types and events, the tile count, the view position and
// the password hash) from one document into another. The tileset images,
// the tile cache and the undo history are not copied: the writer does not
// read them.
void copyLevelData(const LevelDocument& from, LevelDocument& to);

} // namespace tsl
