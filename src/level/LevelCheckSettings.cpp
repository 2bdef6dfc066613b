#include "level/LevelCheckSettings.h"

#include "platform/PrivateProfile.h"

#include <algorithm>
#include <string>

namespace tsl {

namespace {

// Event ids separated by commas or blanks; anything else (or an id past 255)
// is skipped rather than guessed at.
std::vector<std::uint32_t> eventIds(const std::string& text)
{
    std::vector<std::uint32_t> ids;
    std::uint32_t value = 0;
    bool inNumber = false, bad = false;
    auto finish = [&] {
        if (inNumber && !bad && value >= 1 && value <= 255)
            ids.push_back(value);
        value = 0;
        inNumber = bad = false;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = std::min<std::uint32_t>(value * 10 + std::uint32_t(c - '0'), 1000);
            inNumber = true;
        } else if (c == ',' || c == ' ' || c == '\t') {
            finish();
        } else {
            bad = true;
        }
    }
    finish();
    return ids;
}

} // namespace

LevelCheckSettings LevelCheckSettings::read(const PrivateProfile& config)
{
    return {eventIds(config.readString("Checks", "StartEvents")),
            eventIds(config.readString("Checks", "MultiplayerStartEvents"))};
}

} // namespace tsl
