#pragma once
// What the level checker needs to know about the game beyond the event
// definitions: which events put the player into the level. They come from
// the section "Checks" of QMP.ini:
//     StartEvents=20               a single-player level needs one of these
//     MultiplayerStartEvents=21,22 a multiplayer level needs one of these
// A missing key turns its check off.
#include <cstdint>
#include <vector>

namespace tsl {

class PrivateProfile;

struct LevelCheckSettings {
    std::vector<std::uint32_t> startEvents;
    std::vector<std::uint32_t> multiplayerStartEvents;

    static LevelCheckSettings read(const PrivateProfile& config);
};

} // namespace tsl
