#pragma once
// Inputs that several benchmarks share: the large level (BenchLevel.h), a
// full tileset of mixed tiles, and the memcpy floor the pixel ratios divide by.
#include "BenchLevel.h"
#include "level/LevelDocument.h"
#include "tileset/Tileset.h"

#include <cstddef>
#include <memory>

namespace tsl {
class Prompter;
class StatusSink;
} // namespace tsl

namespace tsl::bench {

// A full tileset of mixed tiles: opaque, scattered holes, transparent rows;
// every fifth tile of tile type 1.
std::unique_ptr<Tileset> mixedTileset();

// The best time of one memcpy of `bytes`.
double memcpySeconds(std::size_t bytes);

} // namespace tsl::bench
