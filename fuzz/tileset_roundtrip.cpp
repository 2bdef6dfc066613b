// Fuzz target: compiler tiles made from the bytes (tile count, images with
// repeats and near-repeats, masks, source palette, description, remap
// choice) go through the tileset writer and back through the reader. The
// tileset read back must have the count, description and masks written, each
// image through the palette remap's table, a palette that keeps every used
// colour (or counts it as not remapped).
//
// Writing the tileset read back again is not expected to give the same
// bytes: the range flags are taken from the source indices before the remap,
// and the remap need not leave a palette it made where it is. The compiler
// never rewrites a tileset from a tileset file, so that is no finding.
#include "tileset/TilesetReader.h"
#include "tileset/TilesetWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace tsl;

[[noreturn]] void finding(const char* what, long a = 0)
{
    std::fprintf(stderr, "tileset round trip: %s (%ld)\n", what, a);
    std::abort();
}

void expect(bool ok, const char* what, long a = 0)
{
    if (!ok)
        finding(what, a);
}

class QuietFeedback : public CompileFeedback {
public:
    void pump() override {}
    void progress(int, double) override {}
};

// Tiles as the compiler would cut them: a few base images and masks, each
// tile one of them with a few pixels and mask rows changed.
CompileWork makeWork(FuzzedDataProvider& in)
{
    CompileWork work;
    const int kinds = in.ConsumeIntegralInRange(1, 8);
    std::vector<TileImage> images(kinds);
    std::vector<TileMask> masks(kinds);
    for (int k = 0; k < kinds; ++k) {
        std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 64));
        for (std::size_t p = 0; p < images[k].size(); ++p)
            images[k][p] = bytes.empty() ? 0 : bytes[p % bytes.size()];
        const std::uint32_t maskSeed = in.ConsumeIntegral<std::uint32_t>();
        for (int y = 0; y < TileSize; ++y)
            masks[k][y] = y % 2 ? maskSeed : ~maskSeed >> (y % 32);
    }
    // Up to 64 tiles, so an input stays quick: each tile costs the writer,
    // the reader and the checks here alike, and 64 already hold repeats and
    // near-repeats of every kind. The largest tileset (1,024 tiles, the
    // limits of the streams) has its own test: here the fuzzer kept coming
    // back to such inputs, and they took half of its time.
    work.tileCount = 1u + in.ConsumeIntegral<std::uint8_t>() % 64;
    work.images.reserve(work.tileCount);
    work.masks.reserve(work.tileCount);
    for (std::uint32_t t = 0; t < work.tileCount; ++t) {
        const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
        TileImage image = images[pick % kinds];
        TileMask mask = masks[(pick >> 3) % kinds];
        if (pick & 0x40) {
            image[in.ConsumeIntegralInRange<std::size_t>(0, image.size() - 1)] = in.ConsumeIntegral<std::uint8_t>();
            mask[in.ConsumeIntegralInRange<std::size_t>(0, mask.size() - 1)] ^= in.ConsumeIntegral<std::uint32_t>();
        }
        if (t == 0) { // the compiler's first tile is always the empty one
            image.fill(0);
            mask = TileMask{};
        }
        work.images.push_back(image);
        work.masks.push_back(mask);
    }
    for (std::uint32_t& colour : work.sourcePalette)
        colour = in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
    return work;
}

// The palette read back is the remapped one the writer kept in the work.
void checkPalette(const Tileset& tileset, const Palette32& written)
{
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t colour = written[i];
        const std::uint8_t expected[4] = {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16), 0};
        expect(std::equal(expected, expected + 4, tileset.palette.begin() + 4 * i), "a palette entry changed", i);
    }
}

// Extends `table` (source index -> index read back, -1 unknown) with a
// tile's pixels; false when a source index meets a second index. The
// harness's own loop over every pixel needs no coverage or address checks:
// left instrumented it would cost more than the writer and reader together.
__attribute__((no_sanitize("coverage", "address", "undefined"))) bool mapsThroughOneTable(const std::uint8_t* source,
                                                                             const std::uint8_t* read, int* table)
{
    for (int p = 0; p < TileSize * TileSize; ++p) {
        int& mapped = table[source[p]];
        if (mapped < 0)
            mapped = read[p];
        else if (mapped != read[p])
            return false;
    }
    return true;
}

// Every pixel read back is its source index through one table (the remap's,
// which the file does not store), and that table keeps each used colour to
// six bits per component, or sends it to 0 and counts it as not remapped.
void checkImages(const Tileset& tileset, const CompileWork& original, const Palette32& source,
                 std::uint32_t unremappedCount)
{
    std::array<int, 256> table;
    table.fill(-1);
    for (std::uint32_t t = 1; t < original.tileCount; ++t) { // slot 0 is never filled from a file
        const TileRecord& slot = tileset.slots[t];
        if (!mapsThroughOneTable(original.images[t].data(), slot.image.data(), table.data()))
            finding("one source index became two indices (tile)", t);
        expect(slot.mask == original.masks[t], "a tile's mask changed", t);
    }
    expect(table[0] <= 0, "the transparent index 0 moved", table[0]);
    std::uint32_t lost = 0;
    for (int i = 1; i < 256; ++i) {
        if (table[i] < 0)
            continue;
        const std::uint8_t* colour = tileset.palette.data() + 4 * table[i];
        const std::uint32_t now = colour[0] | colour[1] << 8 | colour[2] << 16;
        if (((now ^ source[i]) & 0xFCFCFC) != 0) {
            expect(table[i] == 0, "a used colour was mapped to another colour", i);
            ++lost;
        }
    }
    expect(lost <= unremappedCount, "colours were lost without being counted", lost);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string description = in.ConsumeRandomLengthString(32);
    std::replace(description.begin(), description.end(), '\0', ' ');
    const bool remapFixed = in.ConsumeBool();
    CompileWork work = makeWork(in);
    // The writer changes only the palette fields of the work; its tiles stay
    // as they were made (no copy of up to a megabyte of them per input).
    const Palette32 sourcePalette = work.sourcePalette;

    QuietFeedback feedback;
    // zlib at level 1, as in the compiler target: the same writer and reader
    // paths, without zlib's level-9 search through the tiles, which is not
    // under test here.
    const std::vector<std::uint8_t> file = buildTilesetFile(work, description, remapFixed, feedback, 1);

    static auto tileset = std::make_unique<Tileset>();
    const std::string failure = readTileset(*tileset, file);
    if (!failure.empty())
        finding(("the reader refused the writer's file: " + failure).c_str());
    expect(tileset->tileCount == work.tileCount, "the tile count changed", tileset->tileCount);
    expect(tileset->description == description.substr(0, 32), "the description changed");
    checkPalette(*tileset, work.sourcePalette);
    checkImages(*tileset, work, sourcePalette, work.unremappedCount);

    return 0;
}
