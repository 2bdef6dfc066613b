#pragma once
// The base64 text of TMX layer data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tsl {

std::string base64Encode(std::span<const std::uint8_t> bytes);
// Blanks (the line breaks and indentation of an XML element) are skipped;
// nothing when another character is not base64 or the padding is wrong.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace tsl
