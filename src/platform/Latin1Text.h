#pragma once
// Text in level and tileset files is 8-bit Latin-1; JSON and XML want UTF-8.
// Every Latin-1 byte has a UTF-8 form, so text leaves and comes back intact.
#include <optional>
#include <string>
#include <string_view>

namespace tsl {

std::string latin1ToUtf8(std::string_view latin1);

// Nothing when the text holds a character past U+00FF or is not UTF-8.
std::optional<std::string> utf8ToLatin1(std::string_view utf8);

} // namespace tsl
