#include "cli/JsonOutput.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace tsl {

namespace {

void appendString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            // A byte that is not part of valid UTF-8 (a Latin-1 file name):
            // U+DC80 + byte, the form Python's surrogateescape reads back to
            // the same byte, so the name survives the trip through JSON.
            out += "\\udc";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    out += '"';
}

void appendJson(std::string& out, const Json& json)
{
    if (json.is_string()) {
        appendString(out, json.get_ref<const std::string&>());
    } else if (json.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : json.items()) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, key);
            out += ':';
            appendJson(out, value);
        }
        out += '}';
    } else if (json.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& value : json) {
            if (!first)
                out += ',';
            first = false;
            appendJson(out, value);
        }
        out += ']';
    } else if (json.is_number_integer()) {
        // The cells of a large level are millions of numbers: no string each.
        char digits[24];
        const auto [end, error] = json.is_number_unsigned()
                                      ? std::to_chars(digits, digits + sizeof digits, json.get<std::uint64_t>())
                                      : std::to_chars(digits, digits + sizeof digits, json.get<std::int64_t>());
        out.append(digits, end);
    } else {
        out += json.dump(); // floats, flags, null: no text that could be invalid
    }
}

} // namespace

std::string jsonText(const Json& json)
{
    std::string text;
    appendJson(text, json);
    return text;
}

bool printJson(const Json& json)
{
    const std::string text = jsonText(json) + '\n';
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

} // namespace tsl
