// tessellate-cli image: reads a source picture through the image readers the
// tileset compiler uses, prints what they see as JSON and can write a frame
// as a binary PPM, so pictures can be checked from a script.
#include "cli/ImageCommand.h"

#include "cli/CliOutputs.h"
#include "cli/JsonOutput.h"

#include "image/ImageReader.h"
#include "platform/FileError.h"
#include "platform/Files.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tsl {

namespace {

// from_chars must use up the whole text, so "3x" and "" fail; 0 and negative numbers fail the
// range test.
bool parsePositive(const char* text, int& value)
{
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end && value >= 1;
}

// The frame as a binary PPM of its pixels' palette colours.
std::vector<std::uint8_t> framePpm(const ImageReader& reader)
{
    // Binary PPM header: P6, then width and height, then the maximum value 255. A 2x1 frame starts
    // "P6\n2 1\n255\n", and 6 colour bytes follow it.
    std::string header = "P6\n" + std::to_string(reader.width) + " " + std::to_string(reader.height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(header.size() + reader.pixels.size() * 3);
    for (std::uint8_t index : reader.pixels)
        bytes.insert(bytes.end(), reader.palette.begin() + index * 3, reader.palette.begin() + index * 3 + 3);
    return bytes;
}

int runImageCommand(int argc, char** argv)
{
    const char* file = nullptr;
    const char* ppmPath = nullptr;
    int lastFrame = 1;
    for (int i = 0; i < argc; ++i) {
        // An option with no value after it fails this test and the next, then ends in the last
        // branch as bad arguments.
        if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
            if (!parsePositive(argv[++i], lastFrame)) {
                std::fprintf(stderr, "--frame needs a frame number from 1 up\n");
                return kBadArguments;
            }
        } else if (std::strcmp(argv[i], "--ppm") == 0 && i + 1 < argc) {
            ppmPath = argv[++i];
        } else if (!file && !isOption(argv[i])) {
            file = argv[i];
        } else {
            return kBadArguments;
        }
    }
    if (!file)
        return kBadArguments;
    // The picture is the only input, so --ppm may not overwrite it.
    const std::string inputs[] = {file};
    if (ppmPath && !outputAllowed(ppmPath, inputs))
        return 1;

    std::unique_ptr<ImageReader> reader = openImage(file, true);
    if (!reader) {
        // When a reader exists for the file type, nothing more is printed here.
        if (!makeImageReader(file))
            std::fprintf(stderr, "\"%s\" is not a picture the image readers know (.pcx, .bmp, .lbm, .anm, .fli, .flc, .png)\n", file);
        return 1;
    }
    // Checked before any frame is read, so --frame 5 on a 3-frame file exits 1 without reading.
    if (lastFrame > reader->frameCount()) {
        std::fprintf(stderr, "\"%s\" has %d frame(s); frame %d does not exist\n", file, reader->frameCount(), lastFrame);
        return 1;
    }
    // Frames are read in order up to the requested one, and the PPM holds the last frame read.
    for (int frame = 1; frame <= lastFrame; ++frame) {
        reader->nextFrame();
        if (reader->frameCorrupt())
            return 1; // the reader has written its line
    }

    Json json;
    // The format name is converted from Latin-1, so the JSON gets UTF-8.
    json["format"] = latin1ToUtf8(reader->formatName);
    json["width"] = reader->width;
    json["height"] = reader->height;
    json["frames"] = reader->frameCount();
    // The JSON is printed before the PPM is written, so a failed write still leaves the report
    // printed but exits 1.
    if (!printJson(json))
        return 1;
    if (ppmPath) {
        try {
            // Any exception from building or writing the picture is caught and told in one line.
            writeFileSafely(ppmPath, framePpm(*reader));
        } catch (...) {
            printCurrentError("Cannot write the picture");
            return 1;
        }
    }
    return 0;
}

} // namespace

const CliCommand imageCommand = {
    "image",
    "read a source picture as the tileset compiler does; print its format and size",
    "usage: tessellate-cli image FILE [--frame N] [--ppm OUT.ppm]\n"
    "Reads FILE (.pcx, .bmp, .lbm, .anm, .fli, .flc, .png) and frames 1 to N (default 1), prints\n"
    "{\"format\", \"width\", \"height\", \"frames\"}; --ppm writes frame N's colours as a binary PPM.\n",
    runImageCommand,
};

} // namespace tsl
