#pragma once
// What differs between two levels, in a designer's words: properties (old ->
// new), layer sizes and speeds, the changed cells of each layer and of the
// event map as rectangles of one change, tile types and tile events, and
// animated tiles. Events are named with the first level's definitions.
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;

// One line per difference, without line ends; empty when the levels are equal.
std::vector<std::string> levelDifferences(const LevelDocument& a, const LevelDocument& b);

} // namespace tsl
