#pragma once
// The end of every command that draws a picture (render, thumbnail): the
// rows written as a PNG through the safe write, a failure told in one line,
// and {"picture", "width", "height"} printed.
#include "image/PngWriter.h"

#include <string>

namespace tsl {

// Returns the command's exit code: 0 when written and printed, 1 otherwise.
int writePicture(const std::string& picturePath, int width, int height, const RgbaRowSource& rows);

} // namespace tsl
