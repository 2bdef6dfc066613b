#pragma once
// The byte layout of a level file (".qmp", magic "LEVL"): the 180-byte note,
// the 82-byte header, then four zlib streams - the level information block,
// the event map, the dictionary of four-tile groups and the group map.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codec/FileNote.h"
#include "codec/StreamCodec.h"
#include "level/TileWord.h"

namespace tsl::levelfile {

// --- file note, shared with tileset files ---
constexpr std::size_t NoteSize = FileNoteSize;
inline constexpr const std::array<std::uint8_t, NoteSize>& Note = FileNote;

// --- header, at offset 180 ---
constexpr std::size_t HeaderOffset = 180;
constexpr std::size_t HeaderSize = 82;
constexpr std::size_t StreamsOffset = HeaderOffset + HeaderSize; // 262
namespace header {
constexpr std::size_t Magic = 0, Password = 4, HideInList = 7, B1Filename = 8, Version = 40,
                      FileSize = 42, Crc = 46, Streams = 50; // then C1, U1, C2, U2, ... 4 bytes each
}
constexpr std::uint16_t Version201 = 0x0201;
constexpr std::uint16_t Version202 = 0x0202;

// --- stream 1, LevelInfo ---
constexpr std::size_t InfoSize = 34029;
constexpr std::size_t InfoZeroTail = 512;  // the last 512 bytes are always 0
constexpr std::size_t Info201Offset = 8;   // 2.01 blocks lack the two scroll fields
namespace info {
constexpr std::size_t ScrollX = 0, ScrollY = 4, CurrentLayer = 8, AmbientMin = 9, AmbientStart = 10,
                      AnimCount = 11, SplitScreen = 13, Multiplayer = 14, BlockSize = 15,
                      B1Filename = 19, Tileset = 51, StartPosition = 83, NextLevel = 115,
                      WaterHeight = 147, MusicFile = 179, HelpStrings = 211,
                      LayerFlags = 8403, Spare1 = 8435, HasContent = 8443, Width = 8451,
                      StoredWidth = 8483, Height = 8515, Depth = 8547, Spare2 = 8579,
                      SpeedX = 8651, SpeedY = 8683, AutoSpeedX = 8715, AutoSpeedY = 8747,
                      TextureType = 8779, TextureParams = 8787, AnimOffset = 8811,
                      TileEvents = 8813, MirroredUse = 12909, TileTypes = 13933, AnimTiles = 15981;
}
constexpr std::size_t TextFieldSize = 32;

// Password markers OR-ed into the scroll fields and the current-layer byte.
constexpr std::uint32_t MarkerX = 0xBA000000u;
constexpr std::uint32_t MarkerY = 0xBE000000u;
constexpr std::uint8_t MarkerLayer = 0xF0;

// Layer flags.
constexpr std::uint32_t FlagTileWidth = 1, FlagTileHeight = 2, FlagLimitVisible = 4, FlagTextureMode = 8,
                        FlagStarBackground = 16;

// AnimTile file form, 137 bytes.
constexpr std::size_t AnimRecordSize = 137;
namespace anim {
constexpr std::size_t Wait = 0, RandomAdder = 2, PingPongWait = 4, PingPong = 6, Speed = 7, FrameCount = 8,
                      Frames = 9;
}

// Tile words in file form: slot in bits 0..9, mirrored in bit 10.
constexpr std::uint16_t FileMirrored = 0x0400;
// Distance between the memory mirror bit (13) and the file one (10).
constexpr std::uint16_t MirrorBitShift = 0x1C00;
// animOffset when tiles and animated tiles do not fit below 1,024 together.
constexpr std::uint16_t AnimOffsetOverflow = 0x8000;

constexpr std::size_t QuadWords = 4;
constexpr std::size_t MaxQuadEntries = 65536; // map indices are 16 bits

// The longest a level file can be: the head, then each stream at the largest
// size the data model allows, compressed as badly as a zlib writer can. A
// longer file is refused before it is read.
constexpr std::uint64_t MaxEventMapBytes = std::uint64_t{MaxLayerSize} * MaxLayerSize * sizeof(EventWord);
constexpr std::uint64_t MaxDictionaryBytes = MaxQuadEntries * QuadWords * sizeof(TileWord);
constexpr std::uint64_t MaxGroupMapBytes =
    std::uint64_t{LayerCount} * MaxLayerSize * ((MaxLayerSize + 3) / 4) * sizeof(std::uint16_t);
constexpr std::uint64_t MaxLevelFileSize =
    StreamsOffset + StreamCodec::largestCompressedSize(InfoSize) + StreamCodec::largestCompressedSize(MaxEventMapBytes)
    + StreamCodec::largestCompressedSize(MaxDictionaryBytes) + StreamCodec::largestCompressedSize(MaxGroupMapBytes);

} // namespace tsl::levelfile
