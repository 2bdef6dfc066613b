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

// One line of compact JSON on standard output; false when it could not be written.
bool printJson(const Json& json);

} // namespace tsl
