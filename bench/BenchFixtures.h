#pragma once
// Inputs that several benchmarks share: the large level, a full tileset of
// mixed tiles, and the memcpy floor the pixel ratios divide by.
#include "level/LevelDocument.h"
#include "tileset/Tileset.h"

#include <cstddef>
#include <memory>

namespace tsl {
class Prompter;
class StatusSink;
} // namespace tsl

namespace tsl::bench {

// All eight layers 1023 x 1023 with about 40 % of the cells used (tile
// slots 1..299 named, their pictures left empty).
std::unique_ptr<LevelDocument> largeLevel(Prompter& prompter, StatusSink& status);

// A full tileset of mixed tiles: opaque, scattered holes, transparent rows;
// every fifth tile of tile type 1.
std::unique_ptr<Tileset> mixedTileset();

// The best time of one memcpy of `bytes`.
double memcpySeconds(std::size_t bytes);

} // namespace tsl::bench
