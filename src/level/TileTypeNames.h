#pragma once
// The names of the 128 tile types: entry 0 is "Normal"; entries 1 to 126 come
// from the configuration section "Tiles", keys "1", "2", ... Keys 1 to 10 are
// always read; after key 10 reading stops at the first empty value.
#include <array>
#include <string>

namespace tsl {

class PrivateProfile;

struct TileTypeNames {
    static constexpr int kCount = 128;
    std::array<std::string, kCount> names{};
    int keysRead = 0;

    const std::string& name(int type) const { return names[std::size_t(type)]; }

    static TileTypeNames read(const PrivateProfile& config);
    static TileTypeNames read(const std::string& configPath); // an unreadable file: "Normal" only
};

} // namespace tsl
