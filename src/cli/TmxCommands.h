/*
 * Declares the export-tmx and import-tmx commands for main's command table.
 */
#pragma once
#include "cli/CliCommand.h"

namespace tsl {

extern const CliCommand exportTmxCommand;
extern const CliCommand importTmxCommand;

} // namespace tsl
