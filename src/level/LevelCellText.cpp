/*
 * Turns tile words, event words, 16.16 values and cell positions into short text for people.
 * eventWordText asks undescribedEventBits whether any bit lies outside the definition's
 * parameters, and if so appends the raw word, so two different words never print alike.
 */
#include "level/LevelCellText.h"

#include "events/EventDefinitionTable.h"
#include "platform/Latin1Text.h"

#include <cinttypes>
#include <cstdio>

namespace tsl {

std::string tileWordText(std::uint32_t word)
{
    if (word == 0)
        return "0";
    std::string text = isAnimated(TileWord(word)) ? "a" : "";
    text += std::to_string(tileIndex(TileWord(word)));
    if (isMirrored(TileWord(word)))
        text += 'm';
    return text;
}

std::uint32_t undescribedEventBits(const EventDefinitionTable& events, EventWord word)
{
    const std::uint32_t id = eventId(word);
    // Bits 0 to 10 start out covered; bit 11 and everything above count only where a parameter's
    // range reaches them.
    std::uint32_t covered = 0x7FF; // id, difficulty, illuminate
    const EventDefinition& row = events.definition(id);
    for (std::size_t slot = 0; slot < row.parameterCount; ++slot) {
        const EventParameter& p = row.parameters[slot];
        // A negative width is taken by its size, so a parameter of width -4 covers four bits just
        // as one of width 4 does.
        const int bits = p.width < 0 ? -p.width : p.width;
        if (bits == 0 || p.bitOffset >= 32)
            continue;
        // The mask is built in 64 bits so a 32-bit width does not shift past the type; width 3 at
        // offset 12 gives 0x7000, and bits past 31 are dropped on the next line.
        const std::uint64_t mask = ((std::uint64_t(1) << bits) - 1) << p.bitOffset;
        covered |= std::uint32_t(mask & 0xFFFFFFFFu);
    }
    return word & ~covered;
}

std::string eventWordText(const EventDefinitionTable& events, EventWord word)
{
    if (word == 0)
        return "no event";
    char raw[24];
    std::snprintf(raw, sizeof raw, "0x%08" PRIX32, word);
    const EventDefinition& row = events.definition(eventId(word));
    if (row.name.empty())
        return "undefined event " + std::to_string(eventId(word)) + " [word " + raw + "]";
    // Names in QMP.ini are Latin-1, like the level's texts.
    std::string text = latin1ToUtf8(events.describe(word));
    if (undescribedEventBits(events, word) != 0)
        text += std::string(" [word ") + raw + "]";
    return text;
}

std::string fixedPointText(std::int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(value) / 65536.0);
    std::string s = text;
    // Trailing zeros go first, then a bare point: 98304 gives "1.5000", then "1.5"; 65536 gives
    // "1.0000", then "1."; the result is "1".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // A tiny negative such as -1 prints "-0.0000" and trims to "-0", which is shown as "0".
    return s == "-0" ? "0" : s;
}

std::string cellText(std::uint32_t x, std::uint32_t y)
{
    // Widened to 64 bits so that x = 0xFFFFFFFF prints as 4294967296 rather than wrapping to 0.
    return "(" + std::to_string(std::uint64_t(x) + 1) + "," + std::to_string(std::uint64_t(y) + 1) + ")";
}

} // namespace tsl
