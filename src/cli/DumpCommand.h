#pragma once
#include "cli/CliCommand.h"

namespace tsl {

// tessellate-cli dump: a level as stable text, for git's textconv.
extern const CliCommand dumpCommand;

} // namespace tsl
