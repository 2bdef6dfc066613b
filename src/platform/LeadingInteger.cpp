/*
 * Skips blanks, takes one sign, then folds digits into a 64-bit magnitude capped at 2^31, so any
 * length of digits stays bounded.
 */
#include "platform/LeadingInteger.h"

#include <limits>

namespace tsl {

std::int32_t parseLeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit)
            magnitude = limit; // keeps the arithmetic bounded for any length of digits
    }
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    // Positives stop at 2147483647; a negated 2147483648 is exactly the int32 minimum, so
    // "-99999999999" gives -2147483648.
    return static_cast<std::int32_t>(magnitude >= limit ? limit - 1 : magnitude);
}

} // namespace tsl
