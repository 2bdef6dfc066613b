/*
 * Works out where a self-drawn canvas frame puts its caption, borders, scrollbars, arrows, tracks
 * and thumbs, and which part a window point falls on. layout must run first: it stores the window
 * size and the shown-bar and compact flags that every rectangle getter reads. The bars come from
 * client size against content size, the tracks from the bars minus the arrows, and the thumbs from
 * the tracks and a scroll position. hitTest calls the same getters, so what is drawn and what is
 * hit come from one calculation.
 */
#include "drawing/ViewFrame.h"

#include <algorithm>

namespace tsl {

void ViewFrame::layout(int windowWidth, int windowHeight, int contentWidth, int contentHeight,
                       bool forceVertical, bool forceHorizontal)
{
    width_ = std::max(windowWidth, 0);
    height_ = std::max(windowHeight, 0);
    // Negative window sizes were raised to zero above, so these inner sizes can still go negative
    // on a tiny window; the room flags then come out false.
    const int innerHeight = height_ - kCaptionHeight - kBorder;
    const int innerWidth = width_ - 2 * kBorder;
    const bool roomH = innerHeight >= kMinInnerHeightForHorizontal;
    const bool roomV = innerHeight >= kMinInnerHeightForVertical && innerWidth >= kBarThickness;
    compact_ = height_ < kMinFrameHeightForArrows;

    // A bar shown on one axis shrinks the client on the other, which can make
    // the second bar necessary: decide twice.
    vertical_ = horizontal_ = false;
    // Worked case: window 200 x 100, content 190 x 80, so the inner size is 194 x 75. Pass 0 shows
    // only the vertical bar (80 > 75). Pass 1 narrows the client to 177, so 190 > 177 adds the
    // horizontal bar. Each pass reads the flags the previous pass left.
    for (int pass = 0; pass < 2; ++pass) {
        const int clientW = innerWidth - (vertical_ ? kBarThickness : 0);
        const int clientH = innerHeight - (horizontal_ ? kBarThickness : 0);
        horizontal_ = roomH && (forceHorizontal || contentWidth > clientW);
        vertical_ = roomV && (forceVertical || contentHeight > clientH);
    }
}

ViewRect ViewFrame::client() const
{
    // With a vertical bar the right edge leaves room for the bar plus the border (20 pixels),
    // otherwise just the border; likewise at the bottom.
    ViewRect r{kBorder, kCaptionHeight, width_ - (vertical_ ? kBarInset : kBorder),
               height_ - (horizontal_ ? kBarInset : kBorder)};
    // Keeps the rectangle from turning inside out on a window smaller than its frame; it is then
    // empty, not negative.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

ViewRect ViewFrame::verticalBar() const
{
    if (!vertical_)
        return {};
    return {width_ - kBarInset, kCaptionHeight, width_ - kBorder,
            height_ - (horizontal_ ? kBarInset : kBorder)};
}

ViewRect ViewFrame::horizontalBar() const
{
    if (!horizontal_)
        return {};
    return {kBorder, height_ - kBarInset, width_ - (vertical_ ? kBarInset : kBorder), height_ - kBorder};
}

ViewRect ViewFrame::upArrow() const
{
    const ViewRect bar = verticalBar();
    // A compact frame has no vertical arrows; its track is the whole bar.
    if (bar.empty() || compact_)
        return {};
    return {bar.left, bar.top, bar.right, bar.top + kBarThickness};
}

ViewRect ViewFrame::downArrow() const
{
    const ViewRect bar = verticalBar();
    if (bar.empty() || compact_)
        return {};
    return {bar.left, bar.bottom - kBarThickness, bar.right, bar.bottom};
}

ViewRect ViewFrame::leftArrow() const
{
    const ViewRect bar = horizontalBar();
    if (bar.empty())
        return {};
    return {bar.left, bar.top, bar.left + kBarThickness, bar.bottom};
}

ViewRect ViewFrame::rightArrow() const
{
    const ViewRect bar = horizontalBar();
    if (bar.empty())
        return {};
    return {bar.right - kBarThickness, bar.top, bar.right, bar.bottom};
}

ViewRect ViewFrame::verticalTrack() const
{
    ViewRect bar = verticalBar();
    if (bar.empty() || compact_)
        return bar;
    bar.top += kBarThickness;
    bar.bottom = std::max(bar.bottom - kBarThickness, bar.top);
    return bar;
}

ViewRect ViewFrame::horizontalTrack() const
{
    ViewRect bar = horizontalBar();
    if (bar.empty())
        return bar;
    bar.left += kBarThickness;
    bar.right = std::max(bar.right - kBarThickness, bar.left);
    return bar;
}

int ViewFrame::thumbLength(int track, std::int32_t clientExtent, std::int32_t content)
{
    // Without content or track the thumb fills the whole track, or is zero on a track of zero or
    // less.
    if (content <= 0 || track <= 0)
        return track > 0 ? track : 0;
    // Rounds up so a visible thumb never shrinks to zero: track 100, client 50, content 300 gives
    // 5299 / 300 = 17. The 64-bit product keeps large contents from overflowing.
    const std::int64_t length = (std::int64_t(track) * clientExtent + content - 1) / content;
    return int(std::clamp<std::int64_t>(length, 0, track));
}

int ViewFrame::thumbOffset(int track, std::int32_t position, std::int32_t content)
{
    if (content <= 0 || track <= 0)
        return 0;
    // Position scaled to the track: track 100, position 150, content 300 gives 50. The clamp
    // covers positions outside 0..content.
    return int(std::clamp<std::int64_t>(std::int64_t(track) * position / content, 0, track));
}

std::int64_t ViewFrame::dragPosition(std::int32_t startPosition, int mouseDelta, std::int32_t content, int track)
{
    if (track <= 0)
        return startPosition;
    // Inverse of thumbOffset, with no clamp: a 10-pixel drag on a 100-pixel track over content 300
    // moves the position by 30. The caller limits the result.
    return std::int64_t(startPosition) + std::int64_t(mouseDelta) * content / track;
}

ViewRect ViewFrame::verticalThumb(std::int32_t position, std::int32_t content, std::int32_t clientExtent) const
{
    ViewRect track = verticalTrack();
    if (track.empty())
        return {};
    const int length = thumbLength(track.height(), clientExtent, content);
    // Keeps the thumb inside the track: in the 17-pixel example the offset cannot pass 83.
    const int offset = std::min(thumbOffset(track.height(), position, content), track.height() - length);
    track.top += offset;
    track.bottom = track.top + length;
    return track;
}

ViewRect ViewFrame::horizontalThumb(std::int32_t position, std::int32_t content, std::int32_t clientExtent) const
{
    ViewRect track = horizontalTrack();
    if (track.empty())
        return {};
    const int length = thumbLength(track.width(), clientExtent, content);
    const int offset = std::min(thumbOffset(track.width(), position, content), track.width() - length);
    track.left += offset;
    track.right = track.left + length;
    return track;
}

FrameHit ViewFrame::hitTest(int x, int y, std::int32_t posX, std::int32_t posY,
                            std::int32_t contentW, std::int32_t contentH) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return FrameHit::Nowhere;
    // Only the top 20 caption rows count as caption; rows 20 and 21 lie above the client and the
    // bars, so they fall through to Border.
    if (y < kCaptionHitHeight)
        return FrameHit::Caption;
    const ViewRect inner = client();
    // Arrows are tested before the thumb and track they adjoin, so an arrow wins where rectangles
    // meet.
    if (vertical_) {
        if (upArrow().contains(x, y))
            return FrameHit::UpArrow;
        if (downArrow().contains(x, y))
            return FrameHit::DownArrow;
        const ViewRect thumb = verticalThumb(posY, contentH, inner.height());
        if (thumb.contains(x, y))
            return FrameHit::VerticalThumb;
        const ViewRect track = verticalTrack();
        // A track point outside the thumb is on the side of the thumb it lies on, which chooses
        // page up or page down.
        if (track.contains(x, y))
            return y < thumb.top ? FrameHit::TrackAbove : FrameHit::TrackBelow;
    }
    if (horizontal_) {
        if (leftArrow().contains(x, y))
            return FrameHit::LeftArrow;
        if (rightArrow().contains(x, y))
            return FrameHit::RightArrow;
        const ViewRect thumb = horizontalThumb(posX, contentW, inner.width());
        if (thumb.contains(x, y))
            return FrameHit::HorizontalThumb;
        const ViewRect track = horizontalTrack();
        if (track.contains(x, y))
            return x < thumb.left ? FrameHit::TrackLeft : FrameHit::TrackRight;
    }
    if (inner.contains(x, y))
        return FrameHit::Client;
    return FrameHit::Border;
}

} // namespace tsl
