#pragma once
// Runs autosave in the editor: a one-second timer on the window's thread
// asks the Autosaver whether a copy is due, the interval is a user setting
// (section "Autosave", key "IntervalSeconds", default 120, 0 = off), and a
// copy that cannot be written is told in the status bar.
#include "level/Autosaver.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace tsl {

class SettingsStore;

class AutosaveDriver : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kDefaultIntervalSeconds = Autosaver::DefaultIntervalMs / 1000;
    static constexpr const char* kSection = "Autosave";
    static constexpr const char* kIntervalKey = "IntervalSeconds";

    AutosaveDriver(LevelDocument& document, const std::string& folder, const Clock& clock, SettingsStore& settings,
                   std::function<void(const std::string&)> showStatus);

    Autosaver& autosaver() { return autosaver_; }
    int intervalSeconds() const;
    // Stores the setting and applies it at once.
    void setIntervalSeconds(int seconds);

private:
    Autosaver autosaver_;
    SettingsStore& settings_;
    QTimer timer_;
};

} // namespace tsl
