#pragma once
// tessellate-cli info FILE.qmp [--password TEXT] [--no-cells]
// tessellate-cli convert IN.qmp [OUT.qmp]
namespace tsl {

// Each runs on the arguments after its command name and returns the exit code.
int runInfoCommand(int argc, char** argv);
int runConvertCommand(int argc, char** argv);

} // namespace tsl
