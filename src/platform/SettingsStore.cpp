/*
 * Builds integer reads on whatever readString a store provides, and keeps the in-memory store in a
 * map keyed by the (section, key) pair.
 */
#include "platform/SettingsStore.h"

#include "platform/LeadingInteger.h"

namespace tsl {

std::int32_t SettingsStore::readInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const
{
    std::string value = readString(section, key, std::string());
    // The empty default makes a missing value and an empty one both give defaultValue.
    return value.empty() ? defaultValue : parseLeadingInteger(value);
}

std::string MemorySettingsStore::readString(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) const
{
    // Lookups are exact: case and blanks in section and key names matter here, unlike in
    // PrivateProfile.
    auto found = values_.find({section, key});
    return found == values_.end() ? defaultValue : found->second;
}

void MemorySettingsStore::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    // A later write for the same pair replaces the earlier value.
    values_[{section, key}] = value;
}

} // namespace tsl
