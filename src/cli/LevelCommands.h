#pragma once
// tessellate-cli info FILE.qmp [--password TEXT] [--no-cells]
// tessellate-cli convert IN.qmp [OUT.qmp] [--password TEXT]
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand infoCommand;
extern const CliCommand convertCommand;

} // namespace tsl
