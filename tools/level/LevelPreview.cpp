#include "LevelPreview.h"

#include "drawing/IndexedSurface.h"
#include "level/LevelDocument.h"
#include "level/ParallaxComposer.h"
#include "platform/Prompter.h"

#include <cstring>

namespace tsl::content {

imagewrite::Picture renderLevelPreview(const LevelDocument& doc, int cameraX, int cameraY, int width, int height)
{
    imagewrite::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            picture.palette[i * 3 + c] = doc.tileset.palette[i * 4 + c];

    // The parallax view's own composition, with the sprite layer as the
    // current layer and a viewport as large as the picture (its frame falls
    // into the hidden margin). Tick 0 shows every animation's first frame.
    HeadlessPrompter prompter;
    IndexedSurface canvas(prompter);
    if (!canvas.resize(width, height))
        return picture;
    const ParallaxOffsets offsets = parallaxOffsets(doc, SpriteLayerIndex, std::int64_t(cameraX) << 16,
                                                    std::int64_t(cameraY) << 16);
    AnimatedFramesShown shown;
    composeParallax(doc, offsets, {width, height}, 0, canvas, shown);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * width,
                    canvas.row(y + IndexedSurface::Margin) + IndexedSurface::Margin, static_cast<std::size_t>(width));
    return picture;
}

} // namespace tsl::content
