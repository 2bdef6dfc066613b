#pragma once
// tessellate-cli compile: builds tilesets headlessly.
//   compile [--config QMP.ini] [--program-folder DIR] DESCRIPTION...
//   compile --source IMG [--mask IMG] [--remap] --description TEXT OUT.qmt
// Exit code 0 when every tileset was built, 1 otherwise, 2 for bad arguments.
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand compileCommand;

} // namespace tsl
