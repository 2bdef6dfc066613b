#pragma once
// The per-user settings as core code sees them: a few strings under a
// section. The editor backs it with QSettings; tests use MemorySettingsStore.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace tsl {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string readString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual void writeString(const std::string& section, const std::string& key, const std::string& value) = 0;

    // Read like a configuration integer: optional sign and leading digits;
    // a missing or empty value gives the default.
    std::int32_t readInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
};

class MemorySettingsStore : public SettingsStore {
public:
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void writeString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

} // namespace tsl
