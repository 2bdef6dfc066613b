#pragma once
// The parallax preview's picture, composed again only when what it shows
// changed: the layers' drawn offsets, the viewport, the client size, a frame
// of a visible animated tile, or the level itself (the owner says so through
// invalidate). The result is the same as composing every time.
#include "drawing/IndexedSurface.h"
#include "level/ParallaxComposer.h"

namespace tsl {

class Prompter;

class ParallaxPicture {
public:
    explicit ParallaxPicture(Prompter& prompter) : canvas_(prompter) {}

    // The client size; a new size makes a new canvas.
    bool resize(int clientWidth, int clientHeight);
    // The level's cells, layers or tileset changed.
    void invalidate() { stale_ = true; }
    // Brings the picture up to date; returns whether it was composed again.
    bool update(const LevelDocument& doc, const ParallaxOffsets& offsets, ParallaxViewport viewport,
                std::uint32_t tick);

    IndexedSurface& canvas() { return canvas_; }
    const IndexedSurface& canvas() const { return canvas_; }

private:
    IndexedSurface canvas_;
    AnimatedFramesShown shownFrames_;
    ParallaxOffsets shownOffsets_{};
    ParallaxViewport viewport_;
    bool stale_ = true;
};

} // namespace tsl
