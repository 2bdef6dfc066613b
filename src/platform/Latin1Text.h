#pragma once
// Text in level and tileset files is 8-bit Latin-1; JSON and XML want UTF-8.
// Every Latin-1 byte has a UTF-8 form, so text leaves and comes back intact.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tsl {

std::string latin1ToUtf8(std::string_view latin1);

// Nothing when the text holds a character past U+00FF or is not UTF-8.
std::optional<std::string> utf8ToLatin1(std::string_view utf8);

// The length of the valid UTF-8 sequence that starts at text[at]; 0 when
// there is none there (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, a code past U+10FFFF). File names are bytes
// and often not UTF-8, so whoever puts one into JSON or XML must look.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);
bool isValidUtf8(std::string_view text);

} // namespace tsl
