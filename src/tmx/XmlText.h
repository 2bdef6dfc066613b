#pragma once
// Level text inside XML 1.0. Level texts are Latin-1 and may hold control
// characters that XML 1.0 forbids even as character references (&#1; makes
// libxml2 and Tiled refuse the map). Those are written as the Unicode
// "Control Pictures" symbol of the same character (U+2401 for 0x01 ...
// U+241F for 0x1F), which Tiled shows as the symbol; the import turns the
// symbols back. No level text holds such a symbol itself (it is not Latin-1),
// so the escape is lossless.
#include <optional>
#include <string>
#include <string_view>

namespace tsl::tmx {

// UTF-8 text for an attribute value, with the forbidden control characters
// as their symbols (tab, line feed and carriage return are allowed and stay).
std::string xmlText(std::string_view latin1);

// The Latin-1 text back from an attribute value: the control symbols become
// their characters; nothing when the text holds a character Latin-1 lacks.
std::optional<std::string> latin1FromXmlText(std::string_view utf8);

// A file name for a reference inside the map (a tileset's or a picture's
// "source"): file names are bytes, XML is UTF-8, so a name that is not
// valid UTF-8 is written as its Latin-1 reading (forbidden control
// characters as their symbols in either case). The import tries the name
// as written first, then its Latin-1 bytes (latin1FromXmlText).
std::string xmlFileReference(std::string_view fileName);

} // namespace tsl::tmx
