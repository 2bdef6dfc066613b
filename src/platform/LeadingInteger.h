#pragma once
// The integer reading of configuration values: blanks, an optional sign, then
// as many decimal digits as follow. Trailing text is ignored, so "12px" is 12
// and "px" is 0, the way the editor has always read hand-edited values.
#include <cstdint>
#include <string_view>

namespace tsl {

// Values beyond the 32-bit range saturate at its ends instead of wrapping, so
// a huge number in a hand-edited file cannot turn into a small or negative one.
std::int32_t parseLeadingInteger(std::string_view text);

} // namespace tsl
