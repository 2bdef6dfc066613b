#pragma once
// The parts of start-up that run before (or instead of) any window: the
// configuration-file check and convert mode. Kept free of the toolkit so that
// convert mode runs without a display.
#include <string>

namespace tsl {

class Prompter;

// The configuration file beside the program.
std::string configFilePath();

// True when the configuration file exists; otherwise shows the missing-file
// message (kConfigMissingText) with a stop icon.
bool checkConfigFile(Prompter& prompter);

// "/convert:LEVEL": open (or create) the level, save it in place and return
// the exit code (kExitConfigMissing without the configuration file, else a
// ConvertExitCode), with every message on standard error and no window.
int runConvertMode(const std::string& levelPath);

} // namespace tsl
