/*
 * Declares the thumbnail command, which main's command table lists and dispatches to.
 */
#pragma once
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand thumbnailCommand;

} // namespace tsl
