#pragma once
// One row of the list of known tilesets: a TILE file in the program folder
// and, for tilesets set up for compiling, the source images it is built from.
#include <string>
#include <string_view>

namespace tsl {

struct TilesetEntry {
    bool remap = false;      // "Remap tile set palette"
    std::string fileName;    // the TILE file in the program folder
    std::string description; // shown in lists; written into the TILE header
    // True for entries from the configuration file or confirmed in the entry
    // dialog: only these are written back and rebuilt by Rebuild All.
    bool hasSources = false;
    std::string sourceImage; // in the tiles folder
    std::string sourceMasks; // in the tiles folder; empty: masks made from the tiles
};

// Whether a tileset file name is a single name in the program folder: not
// empty, no slash or backslash and no "..". Anything else could make a build write
// outside the program folder, so the list refuses it when reading, writing
// and in the entry dialog.
inline bool isSingleTilesetFileName(std::string_view name)
{
    return !name.empty() && name != "." && name.find_first_of("/\\") == std::string_view::npos
        && name.find("..") == std::string_view::npos;
}

} // namespace tsl
