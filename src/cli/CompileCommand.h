#pragma once
// tessellate-cli compile: builds tilesets headlessly.
//   compile [--config QMP.ini] [--program-folder DIR] DESCRIPTION...
//   compile --source IMG [--mask IMG] [--remap] --description TEXT OUT.qmt
namespace tsl {

// Runs the compile command on the arguments after "compile"; returns the exit
// code: 0 when every tileset was built, 1 otherwise, 2 for bad arguments.
int runCompileCommand(int argc, char** argv);

} // namespace tsl
