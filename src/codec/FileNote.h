#pragma once
// The 180-byte note that heads both level and tileset files, before their
// 82-byte headers. Readers compare it byte for byte; writers copy it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tsl {

constexpr std::size_t FileNoteSize = 180;
constexpr std::string_view FileNoteText =
    "This file was created for use in Pellam's Fennick (FNICK). It is for layout editing only and "
    "doesn't have all the info in an actual Bounder1 level file.";

constexpr std::array<std::uint8_t, FileNoteSize> makeFileNote()
{
    std::array<std::uint8_t, FileNoteSize> note{};
    std::size_t i = 0;
    for (char c : FileNoteText)
        note[i++] = static_cast<std::uint8_t>(c);
    for (std::uint8_t c : {0x0D, 0x0A, 0x0D, 0x0A, 0x0D, 0x0A, 0x1A})
        note[i++] = c;
    return note;
}

inline constexpr std::array<std::uint8_t, FileNoteSize> FileNote = makeFileNote();

} // namespace tsl
