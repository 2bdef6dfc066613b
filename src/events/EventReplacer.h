#pragma once
// The search and replace of event words on the sprite layer's event map.
#include "events/SearchReplaceProfile.h"

#include <cstdint>
#include <functional>
#include <span>

namespace tsl {

// Whether a cell's event word is found by the profile's criteria.
bool eventMatches(const SearchReplaceProfile& criteria, std::uint32_t word);

// Replaces the found words row by row; a word that changes loses its
// parameter bits. beforeFirstChange runs once, before the first word
// changes (the caller records its undo step there). Returns the number of
// words changed.
std::uint32_t replaceEvents(const SearchReplaceProfile& criteria, std::span<std::uint32_t> cells,
                            const std::function<void()>& beforeFirstChange);

} // namespace tsl
