// Feeds arbitrary text as QMP.ini to the tileset list: loading splits the
// [TileSets] values, saving writes and deletes keys in the same text, and the
// saved text must load again to the same entries.
#include "platform/PrivateProfile.h"
#include "tileset/TilesetList.h"
#include "tileset/TilesetListValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string noFolder = "/nonexistent-tessellate-fuzz-folder/";
    tsl::PrivateProfile config(std::string_view(reinterpret_cast<const char*>(data), size));
    tsl::TilesetList list;
    list.load(config, noFolder);
    list.save(config);

    tsl::TilesetList again;
    again.load(tsl::PrivateProfile(config.text()), noFolder);
    if (again.size() != list.size())
        std::abort();
    // Text that cannot be stored (quotes, line breaks, blanks at the ends)
    // may change on the way, and with it the sorted order; when no text
    // changed, every entry must come back with its option, unless its value
    // is longer than the list reads.
    bool textKept = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        textKept = textKept && list.at(i).description == again.at(i).description
            && list.at(i).fileName == again.at(i).fileName;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const tsl::TilesetEntry& a = list.at(i);
        const tsl::TilesetEntry& b = again.at(i);
        bool fits = tsl::formatTilesetListValue(a).size() <= tsl::TilesetList::MaxValueLength;
        if (!b.hasSources || (textKept && fits && a.remap != b.remap))
            std::abort();
    }
    return 0;
}
