#pragma once
// The texture effects a layer can carry, read from the section "Textures"
// of QMP.ini. Each key "0", "1", ... (an unbroken run from 0) reads
//     type name | parameter 1 | parameter 2 | parameter 3
// where an empty parameter name means the type has no such parameter and a
// name that begins with '-' is shown as a signed byte (-128..127).
#include <array>
#include <cstdint>
#include <string>

namespace tsl {

class PrivateProfile;

class TextureTypeTable {
public:
    static constexpr int MaxTypes = 256;
    static constexpr int ParameterCount = 3;

    TextureTypeTable();

    // Reads the section afresh; a missing file or section leaves no types.
    void load(const std::string& configPath);
    void load(const PrivateProfile& profile);

    int count() const { return count_; }
    // "Texture type <i>" for a type the file does not name.
    const std::string& name(int type) const { return types_[std::size_t(type & 0xFF)].name; }
    // Empty when the type has no such parameter.
    const std::string& parameterName(int type, int parameter) const
    {
        return types_[std::size_t(type & 0xFF)].parameters[std::size_t(parameter)].name;
    }
    bool parameterSigned(int type, int parameter) const
    {
        return types_[std::size_t(type & 0xFF)].parameters[std::size_t(parameter)].isSigned;
    }

private:
    struct Parameter {
        std::string name;
        bool isSigned = false;
    };
    struct Type {
        std::string name;
        std::array<Parameter, ParameterCount> parameters;
    };
    void reset();

    int count_ = 0;
    std::array<Type, MaxTypes> types_;
};

} // namespace tsl
