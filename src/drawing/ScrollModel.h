#pragma once
// The scroll state of one canvas view in content pixels: the shown position,
// the target it glides towards, and the arithmetic of the glide. Kept apart
// from the widget so the timing can be driven by a manual clock.
#include <cstdint>

namespace tsl {

enum class Axis { X = 0, Y = 1 };

class ScrollModel {
public:
    // The glide closes 3/1024 of the remaining distance per millisecond and
    // arrives at once after kArrivalMs: a step that long after the last input
    // lands on the target, so the tail of one-pixel steps that the integer
    // arithmetic would otherwise leave (and repaint) never runs.
    static constexpr int kGlidePerMs = 3;
    static constexpr int kGlideScale = 1024;
    static constexpr int kArrivalMs = (kGlideScale + kGlidePerMs - 1) / kGlidePerMs;

    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Point&) const = default;
    };

    Point position() const { return position_; }
    Point target() const { return target_; }
    Point contentSize() const { return content_; }
    Point clientSize() const { return client_; }
    bool moving(Axis axis) const { return moving_[index(axis)]; }
    bool moving() const { return moving_[0] || moving_[1]; }

    std::int32_t lineStep() const { return lineStep_; }
    void setLineStep(std::int32_t step) { lineStep_ = step > 0 ? step : 1; }

    // The largest position on an axis: 0 when the content fits the client.
    std::int32_t maxPosition(Axis axis) const;
    std::int32_t clamp(Axis axis, std::int64_t value) const;

    // Stores the content size and clamps the position into the new range;
    // the target becomes the position. Returns how far the position moved.
    Point setContentSize(std::int32_t width, std::int32_t height);
    // The client area changed size (window resize, scrollbars shown or hidden):
    // the position and target are clamped into the new range.
    Point setClientSize(std::int32_t width, std::int32_t height);

    // Jumps without gliding; the chosen target axes follow the position.
    // Returns how far the position moved.
    Point scrollTo(std::int64_t x, std::int64_t y, bool setTargetX, bool setTargetY);
    // Moves the target (clamped) and starts the glide; `now` is the tick count.
    void scrollBy(std::int32_t dx, std::int32_t dy, std::uint32_t now);
    void setTarget(std::int64_t x, std::int64_t y, std::uint32_t now);

    // One step of the glide at tick `now`: returns how far the position moved.
    Point step(std::uint32_t now);

private:
    static int index(Axis axis) { return axis == Axis::X ? 0 : 1; }
    std::int32_t& coord(Point& p, Axis axis) { return axis == Axis::X ? p.x : p.y; }
    std::int32_t coord(const Point& p, Axis axis) const { return axis == Axis::X ? p.x : p.y; }
    void startMoving(Axis axis, std::uint32_t now);
    Point clampAll();

    Point content_;
    Point client_;
    Point position_;
    Point target_;
    bool moving_[2] = {false, false};
    std::uint32_t lastStep_[2] = {0, 0};
    std::uint32_t lastInput_[2] = {0, 0};
    std::int32_t lineStep_ = 10;
};

} // namespace tsl
