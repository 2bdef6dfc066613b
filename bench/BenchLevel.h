#pragma once
// The benchmark level: all eight layers 1023 x 1023, shared by the file
// benchmarks and the layer view benchmarks.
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
std::unique_ptr<LevelDocument> largeLevel();

} // namespace tsl::bench
