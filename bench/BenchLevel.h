#pragma once
// The benchmark levels: all eight layers 1023 x 1023, shared by the file
// benchmarks and the layer view benchmarks, and the same patterns on a new
// level's layer sizes.
#include <memory>

namespace tsl {
class LevelDocument;
class Prompter;
class StatusSink;
} // namespace tsl

namespace tsl::bench {

// A prompter that stays silent and a status sink that drops every text.
Prompter& quietPrompter();
StatusSink& quietStatus();

// All eight layers 1023 x 1023 with about 40 % of the cells used: backdrop
// bands, platforms and walls drawn from ~300 tiles in repeating patterns,
// some mirrored, some animated, and events along the sprite layer's platforms.
std::unique_ptr<LevelDocument> largeLevel(StatusSink& status = quietStatus());
// The same patterns on the layer sizes of a new level (864 x 216 down to
// 10 x 7, about 335,000 cells).
std::unique_ptr<LevelDocument> defaultShapedLevel();
// The default-shaped level without animated tiles: nothing in it moves.
std::unique_ptr<LevelDocument> stillLevel();

} // namespace tsl::bench
