/*
 * Keeps one composed canvas and composes it again only when the drawn offsets, the viewport, the
 * client size, the stale flag or a visible animation frame changed.
 */
#include "level/ParallaxPicture.h"

namespace tsl {

bool ParallaxPicture::resize(int clientWidth, int clientHeight)
{
    // The same size on a valid canvas keeps the picture. Any other size marks it stale, even when
    // the resize fails.
    if (canvas_.valid() && clientWidth == canvas_.clientWidth() && clientHeight == canvas_.clientHeight())
        return true;
    stale_ = true;
    return canvas_.resize(clientWidth, clientHeight);
}

bool ParallaxPicture::update(const LevelDocument& doc, const ParallaxOffsets& offsets, ParallaxViewport viewport,
                             std::uint32_t tick)
{
    if (!canvas_.valid())
        return false;
    // Only whole pixels of the limited offsets reach the picture.
    const ParallaxOffsets shown = shownOffsets(doc, offsets, canvas_.clientWidth(), canvas_.clientHeight());
    // The comparison uses the offsets after shownOffsets, so sub-pixel movement, or scrolling held
    // at a limited edge, composes nothing.
    if (!stale_ && shown == shownOffsets_ && viewport == viewport_ && !shownFrames_.advanced(doc, tick))
        return false;
    composeParallax(doc, shown, viewport, tick, canvas_, shownFrames_);
    shownOffsets_ = shown;
    viewport_ = viewport;
    stale_ = false;
    return true;
}

} // namespace tsl
