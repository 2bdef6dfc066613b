#pragma once
// The per-user settings on QSettings: organisation "Kestrelworks",
// application "Tessellate", every section under the group "1.00".
#include "platform/SettingsStore.h"

#include <QSettings>

#include <memory>

namespace tsl {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();                               // the user's settings
    explicit QtSettingsStore(const QString& iniPath); // a file of its own (tests)

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void writeString(const std::string& section, const std::string& key, const std::string& value) override;
    void sync();

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace tsl
