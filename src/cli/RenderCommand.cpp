// tessellate-cli render: a picture of a level for sharing, with an alpha
// channel so that pictures of single layers can be laid over anything.
#include "cli/RenderCommand.h"

#include "cli/CliLevelReading.h"
#include "cli/CliOutputs.h"
#include "cli/PictureOutput.h"
#include "image/PngWriter.h"
#include "level/LevelDocument.h"
#include "level/LevelRender.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace tsl {

namespace {

// The level, then the picture, in files; the options go straight to the renderer.
struct RenderArguments {
    std::vector<std::string> files;
    std::optional<std::string> password;
    RenderOptions options;
};

// Accepts one to four decimal digits only, so std::stoi cannot throw or overflow. "0012" gives 12,
// while "", "-3", "+3" and "12345" are refused.
bool parseNumber(std::string_view text, int& value)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    value = std::stoi(std::string(text));
    return true;
}

bool parseRenderArguments(int argc, char** argv, RenderArguments& args)
{
    bool layerGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--password" && hasValue) {
            args.password = argv[++i];
        } else if (arg == "--layer" && hasValue) {
            int shown = 0;
            // Users count layers from 1; the options keep the index from 0, so --layer 4 stores 3.
            if (!parseNumber(argv[++i], shown) || shown < 1 || shown > LayerCount) {
                std::fprintf(stderr, "render: --layer takes a layer number from 1 to %d\n", LayerCount);
                return false;
            }
            args.options.layer = shown - 1;
            layerGiven = true;
        } else if (arg == "--zoom" && hasValue) {
            int size = 0;
            // Any other number of pixels a tile, such as 24, is refused with a message.
            if (!parseNumber(argv[++i], size) || (size != 32 && size != 16 && size != 8 && size != 4)) {
                std::fprintf(stderr, "render: --zoom takes 32, 16, 8 or 4\n");
                return false;
            }
            args.options.tileSize = size;
        } else if (arg == "--all") {
            args.options.allLayers = true;
        } else if (arg == "--events") {
            args.options.events = true;
        } else if (arg == "--masks") {
            args.options.masks = true;
        } else if (isOption(arg)) {
            return false;
        } else {
            args.files.emplace_back(arg);
        }
    }
    // Checked after the loop, so the order in which the two flags appear makes no difference.
    if (layerGiven && args.options.allLayers) {
        std::fprintf(stderr, "render: --layer and --all exclude each other\n");
        return false;
    }
    // Exactly two plain arguments are needed: the level and the picture.
    return args.files.size() == 2;
}

// Tells how far a long render has come, once it has taken a second.
class RenderProgress {
public:
    explicit RenderProgress(int rows) : rows_(rows), start_(std::chrono::steady_clock::now()) {}
    // Reports at most once per ten-percent step. With 1000 rows, row 0 gives 0 percent and moves
    // the next mark to 10, so rows 1 to 99 return at once. Marks reached in the first second are
    // used up silently, so a quick render prints nothing.
    void at(int row)
    {
        // Widened to 64 bits so that row times 100 cannot overflow on a very tall picture.
        const int percent = int(std::int64_t(row) * 100 / rows_);
        if (percent < nextPercent_)
            return;
        nextPercent_ = percent + 10;
        if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
            return;
        shown_ = true;
        std::fprintf(stderr, "render: %d%%\n", percent);
    }
    void done()
    {
        // The final line appears only when earlier progress was printed.
        if (shown_)
            std::fprintf(stderr, "render: 100%%\n");
    }

private:
    int rows_;
    int nextPercent_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

int runRender(int argc, char** argv)
{
    RenderArguments args;
    if (!parseRenderArguments(argc, argv, args))
        return kBadArguments;
    const std::string& levelPath = args.files[0];
    const std::string& picturePath = args.files[1];

    DrawableLevel level(levelPath, args.password);
    if (!level.read(levelPath))
        return 1;
    auto& doc = level.doc;
    // The picture must not overwrite the level or its tileset; this is checked before any
    // rendering.
    if (!outputAllowed(picturePath, levelInputs(levelPath, doc->properties.tilesetName)))
        return 1;
    if (!renderableSize(*doc, args.options)) {
        // Names the sprite layer for --all, otherwise the chosen layer, counted from 1 again.
        std::fprintf(stderr, "render: layer %d has no cells\n",
                     (args.options.allLayers ? SpriteLayerIndex : args.options.layer) + 1);
        return 1;
    }
    LevelRender render(*doc, args.options, level.prompter);
    RenderProgress progress(render.height());
    // The row callback drives progress: each row reports before it is drawn.
    return writePicture(picturePath, render.width(), render.height(), [&](int y, std::uint8_t* row) {
        progress.at(y);
        render.row(y, row);
        // The last row is where the render ends, so the closing progress line is printed there.
        if (y + 1 == render.height())
            progress.done();
    });
}

} // namespace

const CliCommand renderCommand = {
    "render",
    "draw a level or one of its layers into a PNG picture",
    "usage: tessellate-cli render LEVEL.qmp OUT.png [--layer N | --all] [--zoom 32|16|8|4]\n"
    "                              [--events] [--masks] [--password TEXT]\n"
    "Draws layer N (1 to 8, default 4, the sprite layer) or, with --all, every layer from\n"
    "back to front as the game shows them at scroll 0, at 32 (default), 16, 8 or 4 pixels\n"
    "a tile. Empty cells and palette index 0 are transparent. --events marks the event\n"
    "cells as the layer view does, --masks draws the collision masks instead of the tiles.\n",
    runRender,
};

} // namespace tsl
