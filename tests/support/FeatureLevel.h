#pragma once
// A level that uses every field the level model has, for tests that carry a
// level through another format and back: layers of different sizes with
// plain, mirrored and animated tiles, events with parameters, difficulty,
// illuminate, a generator and stray bits, animated tiles with every timing
// field, tile types and tile events, Latin-1 text and non-default layer fields.
#include "level/LevelDocument.h"

namespace tsl::test {

// Fills an emptied document; uses the sample tileset "Grassland.qmt".
void fillFeatureLevel(LevelDocument& doc);

// Empty when the two levels hold the same fields and cells; otherwise the
// first differences, one per line.
std::string levelDifferences(const LevelDocument& a, const LevelDocument& b);

} // namespace tsl::test
