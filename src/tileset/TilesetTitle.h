#pragma once
// The description of a TILE file, read from its header without loading the tiles.
#include <optional>
#include <string>

namespace tsl {

// Reads the 180-byte note and the 82-byte header of folder + fileName. The
// file is taken as a tileset when its note is the file note, or, when it is
// not, when the header starts with the TILE magic (such a file is listed and
// refused later by the reader with its own message). The result is the
// header's description, at most 32 characters; nothing when the file cannot
// be opened, is shorter than the two blocks, or is not a tileset.
std::optional<std::string> readTilesetTitle(const std::string& folder, const std::string& fileName);

} // namespace tsl
