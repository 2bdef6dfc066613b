#pragma once
// The settings of an event search and replace, and the named profiles the
// editor keeps of them from start-up to exit in the section "srEvents" of
// QMP.ini:
//     Amount=<count>
//     <i>.Description=<name>   <i>.ReplaceFlag, .ReplaceWith, .IllumFind, .IllumReplace,
//     .EventSpecific, .DifficultyFind, .DifficultyReplace (numbers)
//     <i>.FindEvents=<ids to find, two upper-case hex digits each, ascending>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

class PrivateProfile;

struct SearchReplaceProfile {
    std::string description;
    std::int32_t illuminationFind = 2;    // 0 without, 1 with, 2 either
    std::int32_t illuminationReplace = 2; // 0 clear, 1 set, 2 leave
    std::int32_t replaceFlag = 0;         // non-zero: the event id is replaced
    std::int32_t difficultyFind = 0;      // 0 any, 1-4 difficulty 0-3
    std::int32_t difficultyReplace = 0;   // 0 leave, 1-4 difficulty 0-3
    std::int32_t eventSpecific = 0;       // non-zero: only the ids in findEvents
    std::bitset<256> findEvents;
    std::int32_t replaceWith = -1;        // the new event id; -1 none
};

class SearchReplaceProfiles {
public:
    static constexpr int Capacity = 64;
    // The dialog saves no more than this many.
    static constexpr int SaveLimit = 63;

    int count() const { return int(profiles_.size()); }
    const SearchReplaceProfile& profile(int index) const { return profiles_[std::size_t(index)]; }
    // -1 when no profile has exactly this description.
    int indexOf(const std::string& description) const;

    // Stores the values under their description: over the profile of that
    // name, or as a new one. Returns the profile's index, or the message
    // that refuses it (no description, too many profiles, a '|' in a new name).
    struct SaveResult {
        int index = -1;
        std::string refusal;
    };
    SaveResult saveProfile(const SearchReplaceProfile& values);
    // Removes the profile of that description; false when there is none.
    bool remove(const std::string& description);

    // Start-up and exit. A count above 64 reads 64 profiles.
    void loadProfiles(const PrivateProfile& config);
    void saveProfiles(PrivateProfile& config) const;

private:
    std::vector<SearchReplaceProfile> profiles_;
};

} // namespace tsl
