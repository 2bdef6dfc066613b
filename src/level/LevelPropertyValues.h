#pragma once
// What the Level properties dialog shows and stores, without the dialog.
#include "level/LevelProperties.h"

#include <array>
#include <string>

namespace tsl {

class LevelDocument;

// The five text fields, in the dialog's order.
enum class LevelTextField { B1Filename, NextLevel, StartPosition, WaterHeight, MusicFile };
constexpr int LevelTextFieldCount = 5;
// The fields hold at most this many characters.
constexpr int LevelTextFieldLength = 32;
constexpr int AmbientLightingMaximum = 64;

struct LevelPropertyValues {
    std::array<std::string, LevelTextFieldCount> texts;
    int ambientStart = AmbientLightingMaximum;
    int ambientMinimum = AmbientLightingMaximum;
    bool multiplayer = false;
    bool hideInList = false;
    // A split screen other than 0 and 1 checks neither button.
    bool horizontal = true;
    bool vertical = false;
    std::array<std::string, HelpStringCount> helpStrings;
};

LevelPropertyValues levelPropertyValues(const LevelDocument& document);

// Stores the values (the B1 file name through setB1Filename, which retitles
// the document; split screen 1 for "Vertical", else 0) and marks the
// document modified when a value changed. Returns whether one did.
bool storeLevelProperties(LevelDocument& document, const LevelPropertyValues& values);

// A slider's percentage label: value * 100 / 64, "63" shows "98%".
std::string ambientPercentText(int value);

} // namespace tsl
