/*
 * Keeps autosave running in the editor. The constructor passes write failures to the status
 * callback, loads the stored interval into the Autosaver and starts a timer; each tick only asks
 * the Autosaver whether a copy is due. The setting is clamped to 0 through a day when it is read
 * and again when it is written.
 */
#include "app/AutosaveDriver.h"

#include "platform/SettingsStore.h"

#include <algorithm>

namespace tsl {

namespace {
// A day: far beyond any sensible interval, and well inside the tick count's range.
constexpr int kLongestIntervalSeconds = 24 * 60 * 60;
} // namespace

AutosaveDriver::AutosaveDriver(LevelDocument& document, const std::string& folder, const Clock& clock,
                               SettingsStore& settings, std::function<void(const std::string&)> showStatus)
    : autosaver_(document, RecoveryFolder(folder), clock), settings_(settings)
{
    autosaver_.onWriteFailed = [showStatus = std::move(showStatus)](const std::string& reason) {
        // An empty callback is allowed, and failures are then dropped.
        if (showStatus)
            showStatus("Autosave failed: " + reason);
    };
    // At most 86,400 seconds times 1000 is 86,400,000 ms, which fits in 32 bits.
    autosaver_.setInterval(static_cast<std::uint32_t>(intervalSeconds()) * 1000u);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { autosaver_.tick(); });
    timer_.start();
}

int AutosaveDriver::intervalSeconds() const
{
    return std::clamp(settings_.readInt(kSection, kIntervalKey, kDefaultIntervalSeconds), 0, kLongestIntervalSeconds);
}

void AutosaveDriver::setIntervalSeconds(int seconds)
{
    seconds = std::clamp(seconds, 0, kLongestIntervalSeconds);
    settings_.writeString(kSection, kIntervalKey, std::to_string(seconds));
    autosaver_.setInterval(static_cast<std::uint32_t>(seconds) * 1000u);
}

} // namespace tsl
