// Fuzz target: the TILE file reader on arbitrary bytes. Any input must end in
// success or one failure text, never a crash or a read out of bounds.
#include "tileset/TilesetReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto tileset = std::make_unique<tsl::Tileset>();
    std::string failure = tsl::readTileset(*tileset, {data, size});
    if (!failure.empty() && tileset->tileCount != 0)
        __builtin_trap();
    return 0;
}
