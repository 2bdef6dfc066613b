#pragma once
// What every command of tessellate-cli that writes files shares: outputs
// checked before any work, and failures told in one line on standard error.
#include <span>
#include <string>
#include <vector>

namespace tsl {

// False, after a line on standard error, when `output` may not be written:
// it exists and is no regular file (a FIFO, a device, a folder), or it is
// one of the command's inputs (by any name or link).
bool outputAllowed(const std::string& output, std::span<const std::string> inputs);

// The files a command that reads `levelPath` for drawing depends on besides
// the level: the configuration and the level's tileset in the program folder.
std::vector<std::string> levelInputs(const std::string& levelPath, const std::string& tilesetName = {});

// Tells the exception being handled (call it inside a catch block) in one
// line: "<file>: <reason>" for a file error, "Out of memory" for a failed
// allocation, the text of any other.
void printCurrentError(const std::string& context = {});

} // namespace tsl
