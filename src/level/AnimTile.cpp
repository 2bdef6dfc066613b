/*
 * Edits the frame list of one animated tile and turns time into the frame shown. insertFrame and
 * removeFrame keep the frames packed from index 0, and inUse follows whether any frame is left.
 * Playback turns a millisecond tick into a step at speed steps per second, and frameIndexAtStep
 * maps that step into one cycle whose length comes from cycleSteps.
 */
#include "level/AnimTile.h"

#include "platform/Prompter.h"

#include <algorithm>

namespace tsl {

std::uint32_t AnimTile::frame(int i) const
{
    // Checking against MaxAnimFrames as well keeps the array read in bounds even if numFrames
    // holds more than the array can.
    if (i < 0 || i >= numFrames || i >= MaxAnimFrames)
        return 0;
    return frames[i];
}

bool AnimTile::insertFrame(int position, std::uint32_t tileWord, Prompter& prompter)
{
    if (numFrames >= MaxAnimFrames) {
        prompter.message(TooManyFramesText, PromptIcon::Stop);
        return false;
    }
    // Moving from the end down means no frame is overwritten before it has been moved;
    // frames[numFrames] is in range because the 64-frame case was refused above.
    position = std::clamp(position, 0, numFrames);
    for (int i = numFrames; i > position; --i)
        frames[i] = frames[i - 1];
    frames[position] = tileWord;
    ++numFrames;
    // Inserting into a free slot makes it a used slot.
    inUse = true;
    return true;
}

void AnimTile::removeFrame(int position)
{
    if (position < 0 || position >= numFrames)
        return;
    for (int i = position; i + 1 < numFrames; ++i)
        frames[i] = frames[i + 1];
    // The vacated last entry is zeroed, so frames past numFrames read as 0.
    frames[--numFrames] = 0;
    if (numFrames == 0)
        inUse = false;
}

bool AnimTile::containsTile(std::uint32_t tileWord) const
{
    for (int i = 0; i < numFrames; ++i)
        if (frames[i] == tileWord)
            return true;
    return false;
}

std::uint32_t AnimTile::cycleSteps() const
{
    const std::uint32_t n = static_cast<std::uint32_t>(std::clamp(numFrames, 0, MaxAnimFrames));
    if (n == 0)
        return 0;
    // Wraps to 0 only with waits near 2^32, which no file can hold.
    return n + pingPongWait + (pingPong ? n : 0) + wait;
}

int AnimTile::frameIndexAtStep(std::uint32_t step) const
{
    const std::uint32_t n = static_cast<std::uint32_t>(std::clamp(numFrames, 0, MaxAnimFrames));
    const std::uint32_t cycle = cycleSteps();
    if (cycle == 0)
        return 0;
    // Example: 4 frames, pingPongWait 2, ping-pong on, wait 3 give a cycle of 13, a = 6 and b =
    // 10. Steps 0..3 show 0..3, steps 4..5 hold 3, and steps 6..9 show 13 - k - 3 - 1, that is 3,
    // 2, 1, 0. Steps 10..12 hold 0.
    const std::uint32_t k = step % cycle;
    const std::uint32_t a = n + pingPongWait;
    const std::uint32_t b = a + (pingPong ? n : 0);
    if (k < n)
        return static_cast<int>(k);
    if (k < a)
        return static_cast<int>(n - 1);
    if (k < b)
        return static_cast<int>(cycle - k - wait - 1);
    return 0;
}

int AnimTile::currentFrameIndex(std::uint32_t tickCount) const
{
    // At tick 2500 and speed 10 this is step 25. The product is computed in 32 bits.
    return frameIndexAtStep(tickCount * static_cast<std::uint32_t>(speed) / 1000u);
}

std::uint32_t AnimTile::currentFrame(std::uint32_t tickCount) const
{
    return frame(currentFrameIndex(tickCount));
}

} // namespace tsl
