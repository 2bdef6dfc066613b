/*
 * Loads the texture type table from a configuration section. Each numbered key's value is split on
 * '|' into a type name and up to three parameter names, and a leading '-' marks a signed
 * parameter. reset runs first and gives every slot a placeholder name, so a type the file does not
 * reach keeps "Texture type <i>".
 */
#include "level/TextureTypeTable.h"

#include "platform/PrivateProfile.h"

#include <string_view>
#include <vector>

namespace tsl {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The value's fields, without the blanks next to each '|'.
std::vector<std::string> splitFields(std::string_view value)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = value.find('|', start);
        // Blanks are trimmed only where a field touches a bar. "a | b" gives "a" and "b", but the
        // first field keeps its leading blanks and the last keeps its trailing ones.
        std::string_view field = value.substr(start, bar == std::string_view::npos ? value.npos : bar - start);
        if (start > 0)
            while (!field.empty() && isBlank(field.front()))
                field.remove_prefix(1);
        if (bar != std::string_view::npos)
            while (!field.empty() && isBlank(field.back()))
                field.remove_suffix(1);
        fields.emplace_back(field);
        if (bar == std::string_view::npos)
            return fields;
        start = bar + 1;
    }
}

} // namespace

TextureTypeTable::TextureTypeTable()
{
    reset();
}

void TextureTypeTable::reset()
{
    count_ = 0;
    for (int i = 0; i < MaxTypes; ++i)
        types_[std::size_t(i)] = Type{"Texture type " + std::to_string(i), {}};
}

void TextureTypeTable::load(const std::string& configPath)
{
    PrivateProfile profile;
    try {
        // fromFile may throw; the catch leaves the default profile, which then yields no types.
        profile = PrivateProfile::fromFile(configPath);
    } catch (...) {
        // An unreadable configuration names no texture types.
    }
    load(profile);
}

void TextureTypeTable::load(const PrivateProfile& profile)
{
    reset();
    for (int i = 0; i < MaxTypes; ++i) {
        const std::string value = profile.readString("Textures", std::to_string(i));
        // Keys must run unbroken from 0: the first empty value ends the load, so count_ is the
        // number of keys read before it.
        if (value.empty())
            break;
        const std::vector<std::string> fields = splitFields(value);
        Type& type = types_[std::size_t(i)];
        // splitFields always returns at least one field, so fields[0] exists even for a value with
        // no bar.
        type.name = fields[0];
        // The table has three parameter slots; further fields are ignored.
        for (std::size_t p = 0; p < ParameterCount && p + 1 < fields.size(); ++p) {
            std::string name = fields[p + 1];
            // "-speed" becomes the signed parameter "speed"; a lone "-" gives an empty name that
            // is still marked signed.
            const bool isSigned = !name.empty() && name.front() == '-';
            if (isSigned)
                name.erase(0, 1);
            type.parameters[p] = {std::move(name), isSigned};
        }
        count_ = i + 1;
    }
}

} // namespace tsl
