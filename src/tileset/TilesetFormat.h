#pragma once
// Byte layout of a TILE file (".qmt"): the file note, the 82-byte header and
// the 27,652-byte TilesetInfo block of stream 1. The reader and the compiler
// both work from these constants.
#include <array>
#include <cstddef>
#include <cstdint>

#include "codec/FileNote.h"
#include "codec/StreamCodec.h"

namespace tsl {

constexpr std::size_t TilesetHeaderSize = 82;
constexpr std::size_t TilesetStreamsOffset = FileNoteSize + TilesetHeaderSize; // 262
constexpr std::size_t TilesetStreamCount = 4;
constexpr std::uint16_t TilesetVersion = 0x0200;

// The header: offsets from the start of the header (file offset 180).
namespace tileset_header {
constexpr std::size_t Magic = 0;         // "TILE" 0xDE 0xAD 0xBE 0xAF
constexpr std::size_t MagicSize = 8;
constexpr std::size_t Description = 8;
constexpr std::size_t DescriptionSize = 32;
constexpr std::size_t Version = 40;
constexpr std::size_t FileSize = 42;
constexpr std::size_t Crc = 46;
// Stream s (0..3): packed size at 50 + 8 s, unpacked size at 54 + 8 s.
constexpr std::size_t packedSize(std::size_t s) { return 50 + 8 * s; }
constexpr std::size_t unpackedSize(std::size_t s) { return 54 + 8 * s; }
} // namespace tileset_header

// TilesetInfo (stream 1): offsets from its start.
namespace tileset_info {
constexpr std::size_t Size = 27652;
constexpr std::size_t Palette = 0;            // 256 x (R, G, B, 0)
constexpr std::size_t TileCount = 1024;
constexpr std::size_t RangeFlags = 1028;      // 1 byte per tile
constexpr std::size_t ImageOffsets = 3076;    // u32 per tile, into stream 2
constexpr std::size_t TransparencyOffsets = 11268; // u32 per tile, into stream 3
constexpr std::size_t MaskOffsets = 19460;    // u32 per tile, into stream 4
constexpr std::size_t MirroredMaskOffsets = 23556; // u32 per tile, into stream 4
} // namespace tileset_info

constexpr std::size_t TileImageBytes = 1024;
constexpr std::size_t TileMaskBytes = 128;
constexpr std::size_t MaxTransparencyRecordBytes = 1184;

// The largest unpacked streams a TILE file can need: every tile distinct, every
// mask and mirrored mask distinct. The reader refuses anything larger before
// allocating for it.
constexpr std::size_t MaxImageStreamBytes = 1024 * TileImageBytes;
constexpr std::size_t MaxTransparencyStreamBytes = 1024 * MaxTransparencyRecordBytes;
constexpr std::size_t MaxMaskStreamBytes = 2048 * TileMaskBytes;

// The longest a TILE file can be: the head and the four streams at their
// largest, compressed as badly as a zlib writer can. A longer file is refused
// before it is read.
constexpr std::uint64_t MaxTilesetFileSize =
    TilesetStreamsOffset + StreamCodec::largestCompressedSize(tileset_info::Size)
    + StreamCodec::largestCompressedSize(MaxImageStreamBytes)
    + StreamCodec::largestCompressedSize(MaxTransparencyStreamBytes)
    + StreamCodec::largestCompressedSize(MaxMaskStreamBytes);

extern const std::array<std::uint8_t, 8> TilesetMagic;

// The 180-byte note that heads level and tileset files.
inline const std::array<std::uint8_t, FileNoteSize>& fileNote() { return FileNote; }

inline std::uint32_t readLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

inline void writeLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

} // namespace tsl
