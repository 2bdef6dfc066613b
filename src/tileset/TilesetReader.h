#pragma once
// Reading a TILE file into the document's tileset fields.
//
// Beyond the note, magic, size and CRC checks every TILE reader makes, this
// one never trusts a count or offset from the file, even when its CRC
// matches. It refuses, with these texts:
//   "The tile data is corrupt"          a stream runs past the end of the file,
//                                       declares an impossible unpacked size, or
//                                       does not inflate to exactly that size;
//   "The tile count is out of range"    a tile count above 1,024;
//   "The tile offsets are out of range" an image or mask offset of a tile in
//                                       use whose block does not lie inside
//                                       its stream.
#include "platform/Prompter.h"
#include "tileset/Tileset.h"

#include <cstdint>
#include <span>
#include <string>

namespace tsl {

// The texts of the failed checks (the second line of the message).
namespace tileset_failure {
inline constexpr const char* HeaderCorrupt = "The tile header is corrupt";
inline constexpr const char* FileSizeIncorrect = "File size incorrect";
inline constexpr const char* CrcError = "File CRC error";
inline constexpr const char* DataCorrupt = "The tile data is corrupt";
inline constexpr const char* CountOutOfRange = "The tile count is out of range";
inline constexpr const char* OffsetsOutOfRange = "The tile offsets are out of range";
} // namespace tileset_failure

// Checks and decodes the bytes of a TILE file into `tileset`. Returns an empty
// text on success, else the failed check's text; then the tile count is 0 and
// the slots and palette are as they were (the description is replaced once
// the CRC has passed).
std::string readTileset(Tileset& tileset, std::span<const std::uint8_t> file);

// Loads folder + fileName (matched ignoring case when the exact name is
// missing). Every failure is shown through the prompter:
//   "Couldn't load tileset %s (reason)"  for file-system failures,
//   "Couldn't load tilset %s\n\n%s"      for failed checks (full path, check text).
// An empty file name (a level that names no tileset) loads nothing: tile
// count 0, no message. Returns whether the tileset was loaded.
bool loadTileset(Tileset& tileset, const std::string& folder, const std::string& fileName,
                 Prompter& prompter);

// The folder a level's tileset is read from: the level's own folder when the
// file is there (a level made from a Tiled map brings its tileset along),
// else the program folder, where the shared tilesets live. An empty level
// path (a level not saved yet) looks in the program folder only.
std::string levelTilesetFolder(const std::string& levelPath, const std::string& programFolder,
                               const std::string& fileName);

} // namespace tsl
