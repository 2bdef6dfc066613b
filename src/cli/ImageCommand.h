#pragma once
// tessellate-cli image FILE [--frame N] [--ppm OUT.ppm]
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand imageCommand;

} // namespace tsl
