#include "app/WindowPlacement.h"

#include <cstdio>

namespace tsl {

std::optional<WindowPlacement> WindowPlacement::parse(const std::string& text)
{
    int values[6];
    // sscanf returns how many numbers it converted; "10, 20, 640" gives 3 and so nothing. Each
    // space in the format matches any whitespace, including none.
    if (std::sscanf(text.c_str(), "%d, %d, %d, %d, %d, %d", &values[0], &values[1], &values[2], &values[3],
                    &values[4], &values[5]) != 6)
        return std::nullopt;
    WindowPlacement p;
    p.x = values[0];
    p.y = values[1];
    p.width = values[2];
    p.height = values[3];
    p.minimized = values[4] != 0;
    p.maximized = values[5] != 0;
    return p;
}

std::string WindowPlacement::format() const
{
    // Six ints of at most 11 characters each, plus their separators, fit well within 96 bytes.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d, %d, %d, %d, %d, %d", x, y, width, height, minimized ? 1 : 0,
                  maximized ? 1 : 0);
    return buffer;
}

} // namespace tsl
