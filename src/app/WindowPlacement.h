#pragma once
// The "WindowPos" layout value: "%d, %d, %d, %d, %d, %d" with left, top,
// width, height, minimized, maximized.
#include <optional>
#include <string>

namespace tsl {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool minimized = false;
    bool maximized = false;

    // Nothing for an empty or malformed value (the window then takes the
    // default placement).
    static std::optional<WindowPlacement> parse(const std::string& text);
    std::string format() const;
};

} // namespace tsl
