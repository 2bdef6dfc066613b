/*
 * Tracks one view's scroll as a shown position and a target, both kept within 0 .. content -
 * client on each axis. Size changes clamp both and return how far the position moved, so the
 * caller can scroll its pixels. scrollBy and setTarget move only the target and stamp the input
 * time. Repeated step calls then move the position towards the target, and an axis stops moving
 * once they meet.
 */
#include "drawing/ScrollModel.h"

#include <algorithm>

namespace tsl {

std::int32_t ScrollModel::maxPosition(Axis axis) const
{
    return std::max<std::int32_t>(coord(content_, axis) - coord(client_, axis), 0);
}

std::int32_t ScrollModel::clamp(Axis axis, std::int64_t value) const
{
    // Content narrower than the client gives a negative upper bound; the max with 0 then pins the
    // position at 0.
    const std::int64_t upper = std::int64_t(coord(content_, axis)) - coord(client_, axis);
    value = std::min(value, upper);
    return std::int32_t(std::max<std::int64_t>(value, 0));
}

ScrollModel::Point ScrollModel::clampAll()
{
    const Point before = position_;
    position_ = {clamp(Axis::X, position_.x), clamp(Axis::Y, position_.y)};
    target_ = {clamp(Axis::X, target_.x), clamp(Axis::Y, target_.y)};
    // An axis whose target was clamped onto its position has nothing left to glide.
    for (Axis axis : {Axis::X, Axis::Y})
        if (coord(target_, axis) == coord(position_, axis))
            moving_[index(axis)] = false;
    return {position_.x - before.x, position_.y - before.y};
}

ScrollModel::Point ScrollModel::setContentSize(std::int32_t width, std::int32_t height)
{
    content_ = {std::max(width, 0), std::max(height, 0)};
    const Point moved = clampAll();
    // New content cancels any glide in progress: the target snaps to the clamped position.
    target_ = position_;
    moving_[0] = moving_[1] = false;
    return moved;
}

ScrollModel::Point ScrollModel::setClientSize(std::int32_t width, std::int32_t height)
{
    client_ = {std::max(width, 0), std::max(height, 0)};
    return clampAll();
}

ScrollModel::Point ScrollModel::scrollTo(std::int64_t x, std::int64_t y, bool setTargetX, bool setTargetY)
{
    const Point before = position_;
    position_ = {clamp(Axis::X, x), clamp(Axis::Y, y)};
    if (setTargetX) {
        target_.x = position_.x;
        moving_[0] = false;
    }
    if (setTargetY) {
        target_.y = position_.y;
        moving_[1] = false;
    }
    return {position_.x - before.x, position_.y - before.y};
}

void ScrollModel::startMoving(Axis axis, std::uint32_t now)
{
    const int i = index(axis);
    // An axis at rest starts its glide now; one already gliding keeps its
    // time stamp, so a second key press extends the same smooth movement.
    if (!moving_[i])
        lastStep_[i] = now;
    lastInput_[i] = now;
    // A target equal to the position, such as a scroll clamped at an edge, starts no glide.
    moving_[i] = coord(target_, axis) != coord(position_, axis);
}

void ScrollModel::scrollBy(std::int32_t dx, std::int32_t dy, std::uint32_t now)
{
    setTarget(std::int64_t(target_.x) + dx, std::int64_t(target_.y) + dy, now);
}

void ScrollModel::setTarget(std::int64_t x, std::int64_t y, std::uint32_t now)
{
    target_ = {clamp(Axis::X, x), clamp(Axis::Y, y)};
    startMoving(Axis::X, now);
    startMoving(Axis::Y, now);
}

ScrollModel::Point ScrollModel::step(std::uint32_t now)
{
    const Point before = position_;
    for (Axis axis : {Axis::X, Axis::Y}) {
        const int i = index(axis);
        if (!moving_[i])
            continue;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        const std::int64_t elapsed = std::uint32_t(now - lastStep_[i]);
        const std::int64_t f = std::min<std::int64_t>(kGlidePerMs * elapsed, kGlideScale);
        const std::int64_t target = coord(target_, axis);
        const std::int64_t current = coord(position_, axis);
        // C++ division truncates towards zero, so the remaining distance
        // shrinks symmetrically in both directions.
        const bool due = std::uint32_t(now - lastInput_[i]) >= std::uint32_t(kArrivalMs);
        // Example: target 1000, position 0, 10 ms since the last step: f = 30, so next = 1000 -
        // 1000 * 994 / 1024 = 30. At 342 ms after the last input the step lands on the target.
        const std::int64_t next = due ? target : target - (target - current) * (kGlideScale - f) / kGlideScale;
        coord(position_, axis) = clamp(axis, next);
        moving_[i] = coord(position_, axis) != target;
    }
    // Both stamps move even for an idle axis; startMoving restamps a resting axis before its glide
    // begins.
    lastStep_[0] = lastStep_[1] = now;
    return {position_.x - before.x, position_.y - before.y};
}

} // namespace tsl
