/*
 * Encodes the rows as a PNG in memory, writes it with the safe write, and only after that prints
 * the path and size as JSON. Any exception gives exit code 1.
 */
#include "cli/PictureOutput.h"

#include "cli/CliOutputs.h"
#include "cli/JsonOutput.h"
#include "platform/Files.h"

#include <vector>

namespace tsl {

int writePicture(const std::string& picturePath, int width, int height, const RgbaRowSource& rows)
{
    try {
        const std::vector<std::uint8_t> png = writeRgbaPng(width, height, rows);
        writeFileSafely(picturePath, png);
    } catch (...) {
        printCurrentError();
        return 1;
    }
    Json json;
    json["picture"] = picturePath;
    json["width"] = width;
    json["height"] = height;
    return printJson(json) ? 0 : 1;
}

} // namespace tsl
