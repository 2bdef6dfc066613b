#pragma once
// The order in which the tileset organizer lists the entries: the tilesets
// set up for compiling (with sources) first, then the files found in the
// program folder; within each group by the text of the sort column, ignoring
// case.
#include <cstddef>
#include <string>
#include <vector>

namespace tsl {

class TilesetList;
struct TilesetEntry;

enum class OrganizerColumn { Name = 0, TileSet = 1, SourceImage = 2, SourceMasks = 3 };
constexpr int OrganizerColumnCount = 4;

// The text an entry shows in a column.
const std::string& organizerColumnText(const TilesetEntry& entry, OrganizerColumn column);

// The positions of the list's entries in the order the organizer shows them
// (entries that compare equal keep their list order).
std::vector<std::size_t> organizerRowOrder(const TilesetList& list, OrganizerColumn sortColumn);

} // namespace tsl
