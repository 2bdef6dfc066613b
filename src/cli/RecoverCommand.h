#pragma once
// tessellate-cli recover: the autosaved levels of the recovery folder, for
// users without a display.
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand recoverCommand;

} // namespace tsl
