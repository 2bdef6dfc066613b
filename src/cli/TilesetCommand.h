#pragma once
// tessellate-cli tileset FILE.qmt: a compiled tileset as JSON.
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand tilesetCommand;

} // namespace tsl
