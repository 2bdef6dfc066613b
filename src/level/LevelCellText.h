#pragma once
// How the command-line tools write a level's values for people: tile words,
// event words, 16.16 speeds and 1-based cell positions. The level diff and
// the level dump share these, so a change in the dump reads like the diff.
#include "level/TileWord.h"

#include <cstdint>
#include <string>

namespace tsl {

class EventDefinitionTable;

// "0" for the empty cell, "21", "21m" mirrored, "a3" animated tile 3, "a3m".
std::string tileWordText(std::uint32_t word);

// "no event" for 0; otherwise the status line's description, in UTF-8. An id the
// definitions do not know, or bits no parameter of the definition covers,
// add the raw word, so two different words never read the same.
std::string eventWordText(const EventDefinitionTable& events, EventWord word);

// A 16.16 value as a decimal with at most four places: "1", "0.6667", "-2.25".
std::string fixedPointText(std::int32_t value);

// "(x,y)" counted from 1, as the editor's messages count cells.
std::string cellText(std::uint32_t x, std::uint32_t y);

// The bits of the word no parameter of its definition covers (bit 11 and
// everything past the last parameter); 0 when the word is fully described.
std::uint32_t undescribedEventBits(const EventDefinitionTable& events, EventWord word);

} // namespace tsl
