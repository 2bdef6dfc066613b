#pragma once
// tessellate-cli image FILE [--frame N] [--ppm OUT.ppm]
namespace tsl {

// Runs the image command on the arguments after "image"; returns the exit code.
int runImageCommand(int argc, char** argv);

} // namespace tsl
