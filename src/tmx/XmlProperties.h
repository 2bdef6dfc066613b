#pragma once
// Tiled's custom properties: <properties><property name= type= value=/>...
// Level text is Latin-1; XML is UTF-8, so strings convert both ways.
#include <pugixml.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

namespace tsl::tmx {

// Appends properties to an element, making its <properties> child on the first.
class PropertyWriter {
public:
    explicit PropertyWriter(pugi::xml_node element) : element_(element) {}

    void addInt(const std::string& name, std::int64_t value);
    void addBool(const std::string& name, bool value);
    void addString(const std::string& name, const std::string& latin1);

    // Any field of the level model: text, flag or number. Unsigned 32-bit
    // fields are written as the signed value of the same bits, because
    // Tiled's int properties are 32-bit signed.
    template <class T>
    void add(const std::string& name, const T& field)
    {
        if constexpr (std::is_same_v<T, std::string>)
            addString(name, field);
        else if constexpr (std::is_same_v<T, bool>)
            addBool(name, field);
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            addInt(name, static_cast<std::int32_t>(field));
        else
            addInt(name, field);
    }

private:
    pugi::xml_node properties();

    pugi::xml_node element_;
    pugi::xml_node properties_;
};

// The properties of an element by name: the value text as written (UTF-8).
class PropertyReader {
public:
    explicit PropertyReader(pugi::xml_node element);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    const std::map<std::string, std::string>& all() const { return values_; }

    // Nothing when the property is missing or its value does not fit.
    std::optional<std::int64_t> integer(const std::string& name) const;

    // Sets the field from the property when it is present; a value that is
    // not a number, not a flag, out of the field's range or not Latin-1
    // leaves the field and is named in `problems`.
    template <class T>
    void read(const std::string& name, T& field, std::string& problems) const
    {
        if (!has(name))
            return;
        if constexpr (std::is_same_v<T, std::string>)
            readString(name, field, problems);
        else if constexpr (std::is_same_v<T, bool>)
            readBool(name, field, problems);
        else {
            const std::optional<std::int64_t> value = integer(name);
            // Unsigned 32-bit fields come back from their signed form.
            const std::int64_t low = std::is_same_v<T, std::uint32_t> ? INT32_MIN : std::int64_t(std::numeric_limits<T>::min());
            if (!value || *value < low || *value > std::int64_t(std::numeric_limits<T>::max()))
                problems += "property \"" + name + "\" is not a number the level can hold\n";
            else
                field = static_cast<T>(*value);
        }
    }

private:
    void readString(const std::string& name, std::string& field, std::string& problems) const;
    void readBool(const std::string& name, bool& field, std::string& problems) const;

    std::map<std::string, std::string> values_;
};

} // namespace tsl::tmx
