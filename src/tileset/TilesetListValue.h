#pragma once
// The value of a [TileSets] key in QMP.ini:
//     "file name", "description", "source masks", "source image", Yes|No
#include "tileset/TilesetEntry.h"

#include <array>
#include <string>
#include <string_view>

namespace tsl {

// What the mask drop-down shows for masks made from the tiles; stored as empty.
inline constexpr std::string_view AutoMaskText = "(auto mask)";

// A field cannot hold a double quote, so one in a description or file name is
// written as a single quote; otherwise the value would read back with its
// fields shifted and the entry would lose its sources.
std::string formatTilesetListValue(const TilesetEntry& entry);

// Five fields from the left. A field that starts with a double quote runs to
// the next double quote (quotes dropped, the one character after the closing
// quote skipped); any other field runs to the first blank or tab. Blanks and
// tabs before each field are skipped; missing fields are empty.
std::array<std::string, 5> splitTilesetListValue(std::string_view value);

} // namespace tsl
