/*
 * Matches cell event words against a search profile and rewrites the id, difficulty and
 * illumination of each match in place, counting only the words that actually change.
 */
#include "events/EventReplacer.h"

namespace tsl {

namespace {

constexpr std::uint32_t IdMask = 0xFF;
constexpr int DifficultyShift = 8;
constexpr int IlluminateShift = 10;

std::uint32_t difficultyOf(std::uint32_t word)
{
    return (word >> DifficultyShift) & 3u;
}

std::uint32_t illuminationOf(std::uint32_t word)
{
    return (word >> IlluminateShift) & 1u;
}

} // namespace

bool eventMatches(const SearchReplaceProfile& c, std::uint32_t word)
{
    // Illumination 2 matches either state; difficultyFind counts from 1 so 0 can mean any, and
    // difficultyFind 3 matches difficulty bits 2.
    if (c.illuminationFind != 2 && std::uint32_t(c.illuminationFind) != illuminationOf(word))
        return false;
    if (c.difficultyFind != 0 && std::uint32_t(c.difficultyFind) != difficultyOf(word) + 1)
        return false;
    return !c.eventSpecific || c.findEvents[word & IdMask];
}

std::uint32_t replaceEvents(const SearchReplaceProfile& c, std::span<std::uint32_t> cells,
                            const std::function<void()>& beforeFirstChange)
{
    std::uint32_t changes = 0;
    for (std::uint32_t& word : cells) {
        if (!eventMatches(c, word))
            continue;
        const std::uint32_t oldId = word & IdMask;
        const std::uint32_t oldIllumination = illuminationOf(word);
        const std::uint32_t oldDifficulty = difficultyOf(word);
        const std::uint32_t id = c.replaceFlag ? std::uint32_t(c.replaceWith) & IdMask : oldId;
        const std::uint32_t illumination =
            c.illuminationReplace == 2 ? oldIllumination : std::uint32_t(c.illuminationReplace) & 1u;
        const std::uint32_t difficulty =
            c.difficultyReplace == 0 ? oldDifficulty : std::uint32_t(c.difficultyReplace - 1) & 3u;
        // A match that would come out the same is skipped, so it neither counts nor runs the
        // callback.
        if (id == oldId && illumination == oldIllumination && difficulty == oldDifficulty)
            continue;
        if (changes == 0 && beforeFirstChange)
            beforeFirstChange();
        // Rebuilt from the three fields alone, so every bit from 11 up is cleared.
        word = id | difficulty << DifficultyShift | illumination << IlluminateShift;
        ++changes;
    }
    return changes;
}

} // namespace tsl
