#pragma once
// The two cell words of a level and their bit fields.
//
// A TileWord (16 bits) is one layer cell in memory: a tile slot index, or an
// animated-tile index when bit 15 is set, plus the mirror bit 13; 0 is empty.
// An EventWord (32 bits) is one sprite-layer cell or a tile slot's default
// event: id, difficulty, illuminate and the packed parameters.
// Brushes, undo and reads outside a layer widen words to 32 bits, where
// NoCellWord stands for "nothing here".
#include <cstdint>

namespace tsl {

using TileWord = std::uint16_t;
using EventWord = std::uint32_t;

constexpr std::uint32_t NoCellWord = 0xFFFFFFFFu;

constexpr TileWord TileIndexMask = 0x03FF;
constexpr TileWord TileMirrored = 0x2000;
constexpr TileWord TileAnimated = 0x8000;

constexpr int LayerCount = 8;
constexpr int SpriteLayerIndex = 3;
constexpr int AnimTileCount = 128;
constexpr int MaxAnimFrames = 64;
constexpr std::uint32_t MaxLayerSize = 1023; // widest and tallest layer, in tiles

constexpr std::uint32_t tileIndex(TileWord w) { return w & TileIndexMask; }
constexpr bool isMirrored(TileWord w) { return (w & TileMirrored) != 0; }
constexpr bool isAnimated(TileWord w) { return (w & TileAnimated) != 0; }
constexpr TileWord makeTileWord(std::uint32_t index, bool mirrored = false, bool animated = false)
{
    return static_cast<TileWord>((index & TileIndexMask) | (mirrored ? TileMirrored : 0)
                                 | (animated ? TileAnimated : 0));
}

enum class Difficulty : std::uint32_t { All = 0, Easy = 1, Hard = 2, MultiplayerOnly = 3 };

constexpr EventWord EventIdMask = 0xFF;
constexpr EventWord EventIlluminate = 0x0400;
constexpr int EventDifficultyShift = 8;
constexpr int EventParameterShift = 12;

constexpr std::uint32_t eventId(EventWord e) { return e & EventIdMask; }
constexpr Difficulty eventDifficulty(EventWord e)
{
    return static_cast<Difficulty>((e >> EventDifficultyShift) & 3);
}
constexpr bool isIlluminated(EventWord e) { return (e & EventIlluminate) != 0; }
constexpr EventWord withDifficulty(EventWord e, Difficulty d)
{
    return (e & ~(3u << EventDifficultyShift)) | (static_cast<std::uint32_t>(d) << EventDifficultyShift);
}
constexpr EventWord withIlluminate(EventWord e, bool on)
{
    return on ? (e | EventIlluminate) : (e & ~EventIlluminate);
}

} // namespace tsl
