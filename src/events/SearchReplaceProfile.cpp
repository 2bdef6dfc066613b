/*
 * Keeps the named search and replace profiles in memory and moves them to and from the srEvents
 * section of a private profile file, one numbered key per field. Profiles are found by exact
 * description; saving under an existing one overwrites it in place, while removal shifts later
 * profiles down. Loading and saving share one key table, so both use the same names in the same
 * order.
 */
#include "events/SearchReplaceProfile.h"

#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cstdio>

namespace tsl {

namespace {

constexpr const char* Section = "srEvents";
constexpr std::size_t FindEventsLength = 2046;

// Pairs a key name with the int field it fills, so load and save walk one table.
struct NumberKey {
    const char* name;
    std::int32_t SearchReplaceProfile::*field;
};
// In the order they are written.
constexpr NumberKey NumberKeys[] = {
    {"ReplaceFlag", &SearchReplaceProfile::replaceFlag},
    {"ReplaceWith", &SearchReplaceProfile::replaceWith},
    {"IllumFind", &SearchReplaceProfile::illuminationFind},
    {"IllumReplace", &SearchReplaceProfile::illuminationReplace},
    {"EventSpecific", &SearchReplaceProfile::eventSpecific},
    {"DifficultyFind", &SearchReplaceProfile::difficultyFind},
    {"DifficultyReplace", &SearchReplaceProfile::difficultyReplace},
};

// Index 3 gives "3.", so its keys read "3.Description", "3.ReplaceFlag" and so on.
std::string prefixOf(int index)
{
    return std::to_string(index) + ".";
}

// Pairs of hex digits; a pair that does not start with one marks id 0.
std::bitset<256> parseFindEvents(const std::string& text)
{
    std::bitset<256> ids;
    // A trailing odd character is ignored. "0A1F" sets ids 10 and 31; a pair sscanf cannot read as
    // hex, such as "zz", sets id 0 rather than being skipped.
    for (std::size_t at = 0; at + 2 <= text.size(); at += 2) {
        const char pair[3] = {text[at], text[at + 1], '\0'};
        unsigned value = 0;
        if (std::sscanf(pair, "%2X", &value) != 1)
            value = 0;
        ids.set(value & 0xFF);
    }
    return ids;
}

std::string formatFindEvents(const std::bitset<256>& ids)
{
    std::string text;
    // Ids 10 and 31 write "0A1F", which parseFindEvents reads back to the same set.
    for (unsigned id = 0; id < ids.size(); ++id)
        if (ids[id]) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", id);
            text += pair;
        }
    return text;
}

} // namespace

int SearchReplaceProfiles::indexOf(const std::string& description) const
{
    // The comparison is exact and case-sensitive; the first match is returned.
    const auto it = std::find_if(profiles_.begin(), profiles_.end(),
                                 [&](const SearchReplaceProfile& p) { return p.description == description; });
    return it == profiles_.end() ? -1 : int(it - profiles_.begin());
}

SearchReplaceProfiles::SaveResult SearchReplaceProfiles::saveProfile(const SearchReplaceProfile& values)
{
    if (values.description.empty())
        return {-1, "Please enter a description for your profile."};
    int index = indexOf(values.description);
    // The limit and the pipe check apply only to a new description; an existing profile can be
    // overwritten even with 63 stored.
    if (index < 0) {
        if (count() >= SaveLimit)
            return {-1, "Cannot save, too many profiles."};
        // The profile list of the file is read by names that never hold one.
        if (values.description.find('|') != std::string::npos)
            return {-1, "Profile names may not contain pipe ('|') symbols.\nChoose another name."};
        profiles_.push_back(values);
        index = count() - 1;
    }
    profiles_[std::size_t(index)] = values;
    return {index, {}};
}

bool SearchReplaceProfiles::remove(const std::string& description)
{
    const int index = indexOf(description);
    if (index < 0)
        return false;
    profiles_.erase(profiles_.begin() + index);
    return true;
}

void SearchReplaceProfiles::loadProfiles(const PrivateProfile& config)
{
    profiles_.clear();
    // A missing or negative Amount loads nothing, and a larger one stops at 64.
    const int amount = std::clamp<std::int32_t>(config.readInt(Section, "Amount", 0), 0, Capacity);
    for (int i = 0; i < amount; ++i) {
        const std::string prefix = prefixOf(i);
        SearchReplaceProfile p;
        p.description = config.readString(Section, prefix + "Description");
        for (const NumberKey& key : NumberKeys)
            p.*key.field = config.readInt(Section, prefix + key.name, -1);
        p.findEvents = parseFindEvents(config.readString(Section, prefix + "FindEvents", {}, FindEventsLength));
        profiles_.push_back(std::move(p));
    }
}

void SearchReplaceProfiles::saveProfiles(PrivateProfile& config) const
{
    config.writeString(Section, "Amount", std::to_string(count()));
    // Profiles are numbered from 0 in their current order, so after a removal the later ones move
    // down one index.
    for (int i = 0; i < count(); ++i) {
        const SearchReplaceProfile& p = profiles_[std::size_t(i)];
        const std::string prefix = prefixOf(i);
        config.writeString(Section, prefix + "Description", p.description);
        for (const NumberKey& key : NumberKeys)
            config.writeString(Section, prefix + key.name, std::to_string(p.*key.field));
        config.writeString(Section, prefix + "FindEvents", formatFindEvents(p.findEvents));
    }
}

} // namespace tsl
