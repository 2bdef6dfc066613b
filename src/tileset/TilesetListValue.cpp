/*
 * Turns a tileset entry into the five comma-separated fields of a [TileSets] value, and splits
 * such a value back into five strings. formatTilesetListValue quotes the four text fields and
 * appends Yes or No. splitTilesetListValue walks the value left to right with one cursor that all
 * five fields share.
 */
#include "tileset/TilesetListValue.h"

#include <algorithm>

namespace tsl {

namespace {

std::string quoted(std::string_view text)
{
    std::string field(text);
    std::replace(field.begin(), field.end(), '"', '\'');
    return '"' + field + '"';
}

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string formatTilesetListValue(const TilesetEntry& entry)
{
    return quoted(entry.fileName) + ", " + quoted(entry.description) + ", " + quoted(entry.sourceMasks) + ", "
        + quoted(entry.sourceImage) + ", " + (entry.remap ? "Yes" : "No");
}

std::array<std::string, 5> splitTilesetListValue(std::string_view value)
{
    std::array<std::string, 5> fields;
    std::size_t i = 0;
    for (std::string& field : fields) {
        while (i < value.size() && isBlankOrTab(value[i]))
            ++i;
        if (i >= value.size())
            break;
        if (value[i] == '"') {
            std::size_t close = value.find('"', i + 1);
            if (close == std::string_view::npos)
                close = value.size();
            field = value.substr(i + 1, close - i - 1);
            // The skip of two characters counts on a comma right after the closing quote. For "a",
            // "b" the cursor lands on the blank before "b", which the next field's blank skip
            // passes. With no closing quote the field runs to the end and the cursor stops there.
            i = std::min(value.size(), close + 2); // the closing quote and the comma after it
        } else {
            std::size_t end = i;
            while (end < value.size() && !isBlankOrTab(value[end]))
                ++end;
            field = value.substr(i, end - i);
            i = end;
        }
    }
    return fields;
}

} // namespace tsl
