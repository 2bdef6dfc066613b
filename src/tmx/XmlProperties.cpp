/*
 * Writes and reads Tiled custom properties on a pugixml element. PropertyWriter makes one
 * <properties> child on its first add and appends typed <property> entries, passing Latin-1
 * strings through xmlText. PropertyReader collects every property's value text by name once, at
 * construction. Its integer, string and flag readers then parse from that map and report bad
 * values as lines appended to a problems string.
 */
#include "tmx/XmlProperties.h"

#include "tmx/XmlText.h"

#include <charconv>

namespace tsl::tmx {

pugi::xml_node PropertyWriter::properties()
{
    // Each writer makes its own child at most once, on the first add.
    if (!properties_) {
        // Tiled expects <properties> before the element's other children.
        properties_ = element_.first_child() ? element_.insert_child_before("properties", element_.first_child())
                                             : element_.append_child("properties");
    }
    return properties_;
}

void PropertyWriter::addInt(const std::string& name, std::int64_t value)
{
    pugi::xml_node p = properties().append_child("property");
    p.append_attribute("name") = name.c_str();
    p.append_attribute("type") = "int";
    p.append_attribute("value") = std::to_string(value).c_str();
}

void PropertyWriter::addBool(const std::string& name, bool value)
{
    pugi::xml_node p = properties().append_child("property");
    p.append_attribute("name") = name.c_str();
    p.append_attribute("type") = "bool";
    p.append_attribute("value") = value ? "true" : "false";
}

void PropertyWriter::addString(const std::string& name, const std::string& latin1)
{
    // No type attribute is written, which Tiled reads as a string property.
    pugi::xml_node p = properties().append_child("property");
    p.append_attribute("name") = name.c_str();
    p.append_attribute("value") = xmlText(latin1).c_str();
}

PropertyReader::PropertyReader(pugi::xml_node element)
{
    for (pugi::xml_node p : element.child("properties").children("property")) {
        // A multi-line string is stored as the element's text instead.
        const pugi::xml_attribute value = p.attribute("value");
        // When a name repeats, the last value read is kept.
        values_[p.attribute("name").as_string()] = value ? value.as_string() : p.text().as_string();
    }
}

std::optional<std::int64_t> PropertyReader::integer(const std::string& name) const
{
    const auto found = values_.find(name);
    if (found == values_.end())
        return std::nullopt;
    const std::string& text = found->second;
    std::int64_t value = 0;
    // from_chars accepts no leading spaces or plus sign, and the end check refuses trailing text.
    // So "12" gives 12, while " 12", "+12" and "12px" give nothing; a value beyond 64 bits also
    // gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void PropertyReader::readString(const std::string& name, std::string& field, std::string& problems) const
{
    // at() needs the property to exist; the template read checks has() before calling this.
    std::optional<std::string> latin1 = latin1FromXmlText(values_.at(name));
    if (!latin1)
        problems += "property \"" + name + "\" holds characters a level file cannot store\n";
    else
        field = std::move(*latin1);
}

void PropertyReader::readBool(const std::string& name, bool& field, std::string& problems) const
{
    const std::string& text = values_.at(name);
    // Only these four spellings count. "True" or "yes" is reported and leaves the field as it was.
    if (text == "true" || text == "1")
        field = true;
    else if (text == "false" || text == "0")
        field = false;
    else
        problems += "property \"" + name + "\" is not true or false\n";
}

} // namespace tsl::tmx
