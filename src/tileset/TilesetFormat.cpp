#include "tileset/TilesetFormat.h"

#include <cstring>

namespace tsl {

const std::array<std::uint8_t, 8> TilesetMagic{'T', 'I', 'L', 'E', 0xDE, 0xAD, 0xBE, 0xAF};

const std::array<std::uint8_t, FileNoteSize>& fileNote()
{
    static const std::array<std::uint8_t, FileNoteSize> note = [] {
        static const char text[] =
            "This file was created for use in Pellam's Fennick (FNICK). It is for layout "
            "editing only and doesn't have all the info in an actual Bounder1 level file."
            "\r\n\r\n\r\n\x1a";
        std::array<std::uint8_t, FileNoteSize> bytes{};
        std::memcpy(bytes.data(), text, sizeof text - 1);
        return bytes;
    }();
    return note;
}

} // namespace tsl
