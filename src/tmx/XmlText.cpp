/*
 * Moves level text between Latin-1 and the UTF-8 of XML attributes. On the way out, the control
 * bytes XML 1.0 forbids are replaced with their Control Pictures symbols, and on the way in they
 * are restored. File references keep valid UTF-8 names byte for byte.
 */
#include "tmx/XmlText.h"

#include "platform/Latin1Text.h"

namespace tsl::tmx {

namespace {

constexpr char32_t ControlPictures = 0x2400;

// The characters below 0x20 that XML 1.0 allows.
bool allowedInXml(unsigned char c)
{
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

// U+2400 + c in UTF-8: E2 90 80+c.
void appendSymbolOf(std::string& out, unsigned char c)
{
    out += char(0xE2);
    out += char(0x90);
    out += char(0x80 + c);
}

} // namespace

std::string xmlText(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Each allowed byte is converted on its own, so 0xE9 becomes the two bytes C3 A9.
        if (allowedInXml(byte))
            out += latin1ToUtf8(std::string_view(&c, 1));
        else
            appendSymbolOf(out, byte);
    }
    return out;
}

std::optional<std::string> latin1FromXmlText(std::string_view utf8)
{
    static_assert(ControlPictures == 0x2400);
    std::string plain;
    plain.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // E2 90 81..9F: U+2401..U+241F, the symbols xmlText writes.
        if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xE2
            && static_cast<unsigned char>(utf8[i + 1]) == 0x90 && static_cast<unsigned char>(utf8[i + 2]) >= 0x81
            && static_cast<unsigned char>(utf8[i + 2]) <= 0x9F) {
            // For example, E2 90 9B becomes the single byte 0x1B before the Latin-1 conversion
            // below.
            plain += char(static_cast<unsigned char>(utf8[i + 2]) - 0x80);
            i += 2;
        } else {
            plain += utf8[i];
        }
    }
    return utf8ToLatin1(plain);
}

std::string xmlFileReference(std::string_view fileName)
{
    // A valid UTF-8 name keeps its bytes; anything else is read as Latin-1 by xmlText.
    if (!isValidUtf8(fileName))
        return xmlText(fileName);
    std::string out;
    for (const char c : fileName) {
        if (allowedInXml(static_cast<unsigned char>(c)))
            out += c;
        else
            appendSymbolOf(out, static_cast<unsigned char>(c));
    }
    return out;
}

} // namespace tsl::tmx
