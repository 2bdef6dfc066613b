#pragma once
#include "cli/CliCommand.h"

namespace tsl {

// tessellate-cli check: the level checker, for a level pack's CI.
extern const CliCommand checkCommand;

} // namespace tsl
