#pragma once
#include "cli/CliCommand.h"

namespace tsl {

// tessellate-cli diff: what differs between two levels, in a designer's words.
extern const CliCommand diffCommand;

} // namespace tsl
