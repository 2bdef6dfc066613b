#pragma once
// The parts of start-up that run before (or instead of) any window: the
// configuration-file check and convert mode. Kept free of the toolkit so that
// convert mode runs without a display.
#include <string>

namespace tsl {

class Prompter;

constexpr const char* MissingConfigText =
    "Tessellate was not able to find the \"QMP.ini\" file that is\nrequired for Tessellate to run properly. It is "
    "not possible to\ncontinue without this file. Please reinstall Bounder 2.\n\nTessellate will now exit.";
constexpr int ExitConfigMissing = 1;

// The configuration file beside the program.
std::string configFilePath();

// True when the configuration file exists; otherwise shows MissingConfigText
// with a stop icon.
bool checkConfigFile(Prompter& prompter);

// "/convert:LEVEL": open (or create) the level, save it in place and return
// the exit code, with every message on standard error and no window.
int runConvertMode(const std::string& levelPath);

} // namespace tsl
