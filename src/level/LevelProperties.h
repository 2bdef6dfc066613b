#pragma once
// The level-wide properties a level file stores beside its layers.
#include <array>
#include <cstdint>
#include <string>

namespace tsl {

constexpr std::size_t LevelTextFieldSize = 32; // tileset name, b1 file name, ...
constexpr std::size_t HelpStringSize = 512;
constexpr int HelpStringCount = 16;

struct LevelProperties {
    std::string tilesetName;
    std::string b1Filename;   // the first game's level file; base of the document title
    std::string startPosition;
    std::string nextLevel;
    std::string waterHeight;
    std::string musicFile;
    std::array<std::string, HelpStringCount> helpStrings;
    bool hideInList = false;
    bool multiplayer = false;
    std::uint8_t splitScreen = 0; // 0 horizontal, 1 vertical
    std::uint8_t ambientMin = 64;   // 0..64
    std::uint8_t ambientStart = 64; // 0..64
};

// The two values of the main frame that travel with the level file. The
// frame owns them and keeps this mirror current; the reader fills it.
struct FrameMirror {
    std::uint32_t currentLayer = 3;
    std::uint32_t scrollX = 0, scrollY = 0; // layer view position, below 2^24
};

} // namespace tsl
