#pragma once
// The non-client geometry of a canvas view: the 22-pixel caption strip, the
// 3-pixel borders and the two 17-pixel scrollbars that the view draws itself,
// with the hit codes of their parts. Plain arithmetic, so tests can check it
// without a window.
#include <cstdint>

namespace tsl {

struct ViewRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const ViewRect&) const = default;
};

enum class FrameHit {
    Nowhere,
    Client,
    Border,
    Caption,
    UpArrow,
    DownArrow,
    VerticalThumb,
    TrackAbove,
    TrackBelow,
    LeftArrow,
    RightArrow,
    HorizontalThumb,
    TrackLeft,
    TrackRight,
};

class ViewFrame {
public:
    static constexpr int kCaptionHeight = 22;
    static constexpr int kCaptionHitHeight = 20;
    static constexpr int kBorder = 3;
    static constexpr int kBarThickness = 17;
    static constexpr int kBarInset = kBorder + kBarThickness; // 20
    // Below this inner height there is no room for a horizontal bar; below
    // the second for a vertical one; a frame lower than the third drops the
    // vertical arrows (compact).
    static constexpr int kMinInnerHeightForHorizontal = 17;
    static constexpr int kMinInnerHeightForVertical = 25;
    static constexpr int kMinFrameHeightForArrows = 68;

    // Decides the shown bars for a window of the given size showing content of
    // the given size, and lays out every part.
    void layout(int windowWidth, int windowHeight, int contentWidth, int contentHeight,
                bool forceVertical, bool forceHorizontal);

    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    bool verticalShown() const { return vertical_; }
    bool horizontalShown() const { return horizontal_; }
    bool compact() const { return compact_; }

    ViewRect client() const;
    ViewRect caption() const { return {0, 0, width_, kCaptionHeight}; }
    ViewRect verticalBar() const;   // arrows and track
    ViewRect horizontalBar() const;
    ViewRect upArrow() const;
    ViewRect downArrow() const;
    ViewRect leftArrow() const;
    ViewRect rightArrow() const;
    ViewRect verticalTrack() const;
    ViewRect horizontalTrack() const;
    // The thumbs for a scroll position out of a content size shown in a
    // client of the given extent.
    ViewRect verticalThumb(std::int32_t position, std::int32_t content, std::int32_t clientExtent) const;
    ViewRect horizontalThumb(std::int32_t position, std::int32_t content, std::int32_t clientExtent) const;

    // Window coordinates; the scroll state decides where the thumbs are.
    FrameHit hitTest(int x, int y, std::int32_t posX, std::int32_t posY,
                     std::int32_t contentW, std::int32_t contentH) const;

    // Thumb length and offset along a track of `track` pixels.
    static int thumbLength(int track, std::int32_t clientExtent, std::int32_t content);
    static int thumbOffset(int track, std::int32_t position, std::int32_t content);
    // The position a thumb drag gives: start + (mouse - startMouse) * content / track.
    static std::int64_t dragPosition(std::int32_t startPosition, int mouseDelta,
                                     std::int32_t content, int track);

private:
    int width_ = 0, height_ = 0;
    bool vertical_ = false, horizontal_ = false, compact_ = false;
};

} // namespace tsl
