#pragma once
// JSON for the command-line tools, through nlohmann-json. Keys keep the order
// in which they are set, so the output reads like the file it describes.
// Text in level and tileset files is 8-bit Latin-1: it goes through
// latin1ToUtf8 before it becomes a JSON string.
#include "platform/Latin1Text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tsl {

using Json = nlohmann::ordered_json;

// Compact JSON text. Strings are taken as bytes: valid UTF-8 is written as
// it is, and every byte that is not part of valid UTF-8 (a file name in
// Latin-1, say) as the escape \udcXX of U+DC80 + byte, the convention of
// Python's "surrogateescape" (os.fsencode gives the original bytes back).
// Nothing is dropped or replaced, and no text makes it fail.
std::string jsonText(const Json& json);

// One line of jsonText on standard output; false when it could not be written.
bool printJson(const Json& json);

} // namespace tsl
