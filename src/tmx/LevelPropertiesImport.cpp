/*
 * Reads a Tiled map's custom properties into a level document through the field table the exporter
 * also walks, then checks what a level file cannot hold: texts too long or holding a zero, scroll
 * values or a password hash above 24 bits, and a current layer past the last. Problems are
 * appended one line each and reading goes on, so one call reports them all.
 */
#include "tmx/LevelPropertiesImport.h"

#include "level/LevelDocument.h"
#include "tmx/LevelFields.h"
#include "tmx/XmlProperties.h"

#include <type_traits>
#include <utility>

namespace tsl::tmx {

namespace {

// A text a level file cannot hold whole is refused, never cut: the level
// would silently differ from the map.
void checkText(const std::string& name, const std::string& text, std::string& problems)
{
    const std::size_t limit = levelTextLimit(name);
    if (text.size() > limit)
        problems += "property \"" + name + "\" is " + std::to_string(text.size()) +
                    " characters long; a level stores at most " + std::to_string(limit) + "\n";
    else if (text.find('\0') != std::string::npos)
        problems += "property \"" + name + "\" holds a zero character, which ends a text in a level file\n";
}

} // namespace

std::string readLevelProperties(LevelDocument& doc, pugi::xml_node map)
{
    const PropertyReader properties(map);
    std::string problems;
    // Each field is read with its own type; only string fields also get the text checks.
    visitLevelFields(doc.properties, doc.frame, [&](const std::string& name, auto& field) {
        properties.read(name, field, problems);
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
            checkText(name, field, problems);
    });
    // The file keeps 24 bits of each; the top byte marks a protected level.
    for (const auto& [name, value] : {std::pair{"scrollX", doc.frame.scrollX}, std::pair{"scrollY", doc.frame.scrollY}})
        if (value > 0xFFFFFF)
            problems += "property \"" + std::string(name) + "\" is " + std::to_string(value) +
                        "; a level stores at most 16777215\n";
    // Reading starts from the document's current hash; the password is restored only when the
    // value fits in 24 bits.
    std::uint32_t hash = doc.passwordHash();
    properties.read(PasswordHashProperty, hash, problems);
    if (hash > 0xFFFFFF)
        problems += "property \"passwordHash\" is larger than 24 bits\n";
    else
        doc.restorePassword(hash);
    if (doc.frame.currentLayer >= LayerCount)
        problems += "property \"currentLayer\" must be 0 to 7\n";
    return problems;
}

} // namespace tsl::tmx
