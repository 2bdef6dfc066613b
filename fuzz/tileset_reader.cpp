// Fuzz target: the TILE file reader on arbitrary bytes. Any input must end in
// success or one failure text, never a crash or a read out of bounds.
//
// Random bytes almost never pass the note, size and CRC checks, so each input
// is also read a second time with a valid note, magic, size and CRC written
// over it: that reaches the stream sizes, inflation, tile count and offsets.
#include "codec/StreamCodec.h"
#include "tileset/TilesetFormat.h"
#include "tileset/TilesetReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void readOnce(tsl::Tileset& tileset, std::span<const std::uint8_t> bytes)
{
    std::string failure = tsl::readTileset(tileset, bytes);
    if (!failure.empty() && tileset.tileCount != 0)
        __builtin_trap();
    if (tileset.tileCount > tsl::TileSlotCount)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto tileset = std::make_unique<tsl::Tileset>();
    readOnce(*tileset, {data, size});

    if (size < tsl::TilesetStreamsOffset)
        return 0;
    std::vector<std::uint8_t> sealed(data, data + size);
    std::memcpy(sealed.data(), tsl::fileNote().data(), tsl::FileNoteSize);
    std::uint8_t* header = sealed.data() + tsl::FileNoteSize;
    std::memcpy(header, tsl::TilesetMagic.data(), tsl::TilesetMagic.size());
    tsl::writeLe32(header + tsl::tileset_header::FileSize, static_cast<std::uint32_t>(sealed.size()));
    tsl::writeLe32(header + tsl::tileset_header::Crc,
                   tsl::StreamCodec::tailCrc(sealed, tsl::TilesetStreamsOffset));
    readOnce(*tileset, sealed);
    return 0;
}
