#pragma once
// The working state of the tileset compiler for the entry being built: its
// tiles, their masks, the source palette and how often each colour is used.
// Freed (cleared) at the end of every entry.
#include "tileset/PaletteRemap.h"
#include "tileset/TileRecord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tsl {

using TileImage = std::array<std::uint8_t, TileSize * TileSize>; // rows top first
using TileMask = std::array<std::uint32_t, TileSize>;            // bit x of word y: solid

constexpr std::uint32_t MaxCompiledTiles = 1024;

struct CompileWork {
    std::uint32_t tileCount = 0;
    std::vector<TileImage> images; // tileCount of them
    std::vector<TileMask> masks;   // tileCount of them; the mirrored ones are made when writing
    Palette32 sourcePalette{};
    std::array<std::uint32_t, 256> colourUsage{}; // pixels per source index over distinct images
    std::uint32_t unremappedCount = 0;

    void clear() { *this = CompileWork(); }
};

// What the writer reports while it works: after every tile or compression
// step (the dialog dispatches its messages there, and Stop throws from it),
// and the progress of the current step.
class CompileFeedback {
public:
    virtual ~CompileFeedback() = default;
    virtual void pump() = 0;
    virtual void progress(int step, double fraction) = 0;
};

} // namespace tsl
