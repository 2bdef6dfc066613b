#pragma once
// The checks start-up makes before the window exists: the display must offer
// 16 bits per pixel at 800 x 600, and the configuration file must exist and
// be writable. Plain functions so the exit paths can be tested without a screen.
#include <string>

namespace tsl {

struct ScreenInfo {
    unsigned width = 0;
    unsigned height = 0;
    unsigned bitsPerPixel = 0;
};

bool displayIsSufficient(const ScreenInfo& screen);

// The texts of the display dialog (235).
extern const char* const kDisplayExplanation;
extern const char* const kDisplayAdvice;
std::string displayResolutionText(const ScreenInfo& screen); // "%u by %u"
std::string displayColoursText(const ScreenInfo& screen);    // "%u bit", or the colour count up to 8 bits

enum class ConfigState { Present, Missing, ReadOnly };
ConfigState configFileState(const std::string& path);

extern const char* const kConfigMissingText;
extern const char* const kConfigReadOnlyText;
// "Could not remove the read-only flag from \"%s\"\nError: %s"
std::string readOnlyFlagFailure(const std::string& path, const std::string& error);

// The exit codes of start-up.
constexpr int kExitDisplay = 0;
constexpr int kExitConverted = 0;
constexpr int kExitConfigMissing = 1;
constexpr int kExitQuitNow = 2;

} // namespace tsl
