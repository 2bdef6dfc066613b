#pragma once
// Fetching a level file's bytes for the level reader without trusting the
// file: only a regular file is read, and none longer than the longest level
// file, so a huge file or a FIFO named like a level cannot exhaust memory or
// keep the editor waiting.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

class Prompter;

// The bytes of the file, or nothing after one message through the prompter:
//   "The level file \"<name>\" could not be opened: <reason>."  the file system refused;
//   the reader's "not a level file" / "corrupted" texts       a file too long to be a
//                                                             level (chosen by its head);
//   "There is not enough memory to open the level file \"<name>\"."
std::optional<std::vector<std::uint8_t>> readLevelFileBytes(const std::string& path, Prompter& prompter);

} // namespace tsl
