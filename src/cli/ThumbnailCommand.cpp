// tessellate-cli thumbnail: the picture file managers show for a level (the
// desktop's thumbnailer entry runs it). Quick on the largest level: the
// tileset is read for its colours, no tile cache is built. A level whose
// tileset is missing still gets a picture.
#include "cli/ThumbnailCommand.h"

#include "cli/CliLevelReading.h"
#include "cli/CliOutputs.h"
#include "cli/PictureOutput.h"
#include "level/LevelDocument.h"
#include "level/LevelThumbnail.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsl {

namespace {

constexpr int kDefaultSize = 256;
constexpr int kLargestSize = 1024;

struct ThumbnailArguments {
    std::vector<std::string> files;
    std::optional<std::string> password;
    int size = kDefaultSize;
};

bool parseThumbnailArguments(int argc, char** argv, ThumbnailArguments& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--password" && i + 1 < argc) {
            args.password = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string_view::npos
                || std::stoi(std::string(value)) < 1 || std::stoi(std::string(value)) > kLargestSize) {
                std::fprintf(stderr, "thumbnail: --size takes a number of pixels from 1 to %d\n", kLargestSize);
                return false;
            }
            args.size = std::stoi(std::string(value));
        } else if (isOption(arg)) {
            return false;
        } else {
            args.files.emplace_back(arg);
        }
    }
    return args.files.size() == 2;
}

int runThumbnail(int argc, char** argv)
{
    ThumbnailArguments args;
    if (!parseThumbnailArguments(argc, argv, args))
        return kBadArguments;
    const std::string& levelPath = args.files[0];
    const std::string& picturePath = args.files[1];

    CliPrompter prompter(levelPath, args.password);
    NullStatusSink status;
    LevelDocument doc(prompter, status);
    doc.setDrawsTiles(false); // the thumbnail needs the tiles' colours, not their drawn strips
    if (!readLevelFile(doc, levelPath))
        return 1;
    doc.loadLevelTileset(doc.properties.tilesetName, levelPath); // a missing one has said so and draws grey
    if (!outputAllowed(picturePath, levelInputs(levelPath, doc.properties.tilesetName)))
        return 1;

    const Thumbnail thumbnail = makeThumbnail(doc, args.size);
    if (thumbnail.width == 0) {
        std::fprintf(stderr, "thumbnail: the level's sprite layer has no cells\n");
        return 1;
    }
    return writePicture(picturePath, thumbnail.width, thumbnail.height, [&](int y, std::uint8_t* row) {
        std::memcpy(row, &thumbnail.rgba[std::size_t(y) * std::size_t(thumbnail.width) * 4],
                    std::size_t(thumbnail.width) * 4);
    });
}

} // namespace

const CliCommand thumbnailCommand = {
    "thumbnail",
    "draw the small picture of a level that file managers show",
    "usage: tessellate-cli thumbnail LEVEL.qmp OUT.png [--size N] [--password TEXT]\n"
    "Draws the part of the level the sprite layer fills (the whole layer when it is\n"
    "empty), every layer laid over each other, scaled so the longer side is N pixels\n"
    "(default 256, at most 1024). A level whose tileset is missing is drawn in grey.\n",
    runThumbnail,
};

} // namespace tsl
