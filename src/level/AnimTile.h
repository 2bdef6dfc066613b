#pragma once
// One animated tile: up to 64 frames of tile words with the timing that the
// game and the editor's previews share.
#include "level/TileWord.h"

#include <array>
#include <cstdint>

namespace tsl {

class Prompter;

class AnimTile {
public:
    // Returned by insertFrame when the animation already has 64 frames.
    static constexpr const char* TooManyFramesText =
        "You cannot add more frames.\nAnimating tiles have a maximimum of 64 frames.";

    std::int32_t numFrames = 0;  // 0..64; read through frameCount()
    std::array<std::uint32_t, MaxAnimFrames> frames{};
    std::uint32_t pingPongWait = 0;    // steps the last frame is held after the forward pass
    std::uint32_t randomAdder = 0;     // kept and stored; the editor's preview ignores it
    std::uint32_t wait = 0;            // steps frame 0 is held at the end of a cycle
    bool pingPong = false;
    bool inUse = false;
    std::uint8_t speed = 10;           // frames per second

    // The frame count of a slot in use; 0 for a free slot.
    int frameCount() const { return inUse ? numFrames : 0; }
    // Frame i; 0 at (or past) the end.
    std::uint32_t frame(int i) const;

    // Inserts a frame at position (clamped to the end); later frames move up.
    // At 64 frames shows the refusal through the prompter and returns false.
    bool insertFrame(int position, std::uint32_t tileWord, Prompter& prompter);
    // Removes the frame at position; later frames move down. Removing the last
    // remaining frame frees the slot.
    void removeFrame(int position);

    void copyFrom(const AnimTile& other) { *this = other; }
    void clear() { *this = AnimTile(); }
    bool containsTile(std::uint32_t tileWord) const;

    // The frame shown at millisecond tick t: forward, hold the last frame for
    // the ping-pong wait, backward when ping-pong, hold frame 0 for the wait.
    std::uint32_t currentFrame(std::uint32_t tickCount) const;
    // The index of that frame (0 for an empty animation).
    int currentFrameIndex(std::uint32_t tickCount) const;
    // One cycle in steps of 1/speed seconds (0 for an empty animation), and
    // the frame index shown at a step; the game's timing in whole steps.
    std::uint32_t cycleSteps() const;
    int frameIndexAtStep(std::uint32_t step) const;
};

} // namespace tsl
