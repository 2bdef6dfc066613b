/*
 * Converts bytes to standard base64 text with '=' padding and back. The encoder turns every three
 * bytes into four 6-bit alphabet indices and pads a last group of one or two bytes. The decoder
 * looks each character up in a 256-entry table and collects 6 bits at a time. It emits three bytes
 * per four characters, then the one or two bytes of a short final group.
 */
#include "tmx/Base64.h"

#include <array>

namespace tsl {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every character outside the alphabet maps to -1, so the decoder rejects it with a single lookup;
// being constexpr, the table is built at compile time.
constexpr std::array<std::int8_t, 256> decodingTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One leftover byte 0x4D gives v = 0x4D0000, whose first two indices are 19 and 16, so the
        // text ends "TQ==".
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text)
{
    static constexpr std::array<std::int8_t, 256> table = decodingTable();
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0, padding = 0;
    for (char c : text) {
        if (isBlank(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = table[static_cast<unsigned char>(c)];
        // A data character after any '=' is refused, so padding can only end the text.
        if (value < 0 || padding > 0)
            return std::nullopt;
        bits = (bits << 6) | std::uint32_t(value);
        if (++count == 4) {
            out.push_back(std::uint8_t(bits >> 16));
            out.push_back(std::uint8_t(bits >> 8));
            out.push_back(std::uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // A final group of 2 or 3 characters carries 1 or 2 bytes and its padding.
    if (count == 1 || (count == 0 && padding != 0) || (count > 0 && padding != 4 - count && padding != 0))
        return std::nullopt;
    // Two characters hold 12 bits, the top 8 of which are the byte: "TQ" gives 19 << 6 | 16 =
    // 1232, and 1232 >> 4 = 0x4D.
    if (count == 2)
        out.push_back(std::uint8_t(bits >> 4));
    else if (count == 3) {
        out.push_back(std::uint8_t(bits >> 10));
        out.push_back(std::uint8_t(bits >> 2));
    }
    return out;
}

} // namespace tsl
