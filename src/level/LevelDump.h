#pragma once
// A level as stable, line-oriented text for `git diff` (a textconv filter):
// one line per property, per run of non-empty cells, per event, per tile
// type or tile event that is set and per animated-tile field. The same level
// always gives the same text, and a change of one cell changes one line.
#include <cstdint>
#include <string>

namespace tsl {

class LevelDocument;

// Cell runs break at empty cells and at every multiple of this many columns,
// so painting one cell rewrites a line of at most this many cells.
inline constexpr std::uint32_t DumpRunColumns = 32;

std::string levelDump(const LevelDocument& doc);

} // namespace tsl
