/*
 * Reads tile type names from a configuration's "Tiles" section into a fixed array whose entry 0 is
 * always "Normal".
 */
#include "level/TileTypeNames.h"

#include "platform/FileError.h"
#include "platform/PrivateProfile.h"

namespace tsl {

namespace {
constexpr int kLastKey = 126;
constexpr int kAlwaysRead = 10;
} // namespace

TileTypeNames TileTypeNames::read(const PrivateProfile& config)
{
    TileTypeNames result;
    result.names[0] = "Normal";
    for (int key = 1; key <= kLastKey; ++key) {
        const std::string value = config.readString("Tiles", std::to_string(key), "");
        // Keys up to kAlwaysRead are stored even when empty. After that the first empty value
        // stops the reading, and keysRead is the last key stored.
        if (value.empty() && key > kAlwaysRead)
            break;
        result.names[std::size_t(key)] = value;
        result.keysRead = key;
    }
    return result;
}

TileTypeNames TileTypeNames::read(const std::string& configPath)
{
    try {
        return read(PrivateProfile::fromFile(configPath));
    } catch (const FileError&) {
        // An unreadable configuration has no names beyond "Normal".
        TileTypeNames result;
        result.names[0] = "Normal";
        return result;
    }
}

} // namespace tsl
