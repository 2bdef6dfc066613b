/*
 * Lays the map's tiles out as one RGBA picture and reduces it with libimagequant to a palette that
 * keeps the game's fixed colours. It then renumbers the opaque palette entries from index 2 up and
 * cuts the indexed picture back into tile images and masks for the tileset writer. Both passes
 * over the slots share the picture, the indices and the renumbering table, so they must use the
 * same 10-per-row layout.
 */
#include "tmx/LevelTilesetBuilder.h"

#include "tileset/PaletteRemap.h"
#include "tileset/TilesetWriter.h"
#include "tileset/TransparencyRecord.h"

#include <libimagequant.h>

#include <memory>
#include <stdexcept>

namespace tsl::tmx {

namespace {

constexpr int PictureWidth = 320;
constexpr int TilesPerRow = PictureWidth / TileSize;
// Source indices 0 (transparent) and 1 (not solid in masks) carry no
// opaque colour; the remap has 256 - 79 fixed - 2 slots for colours of
// its own besides the fixed ones.
constexpr int FirstOpaqueIndex = 2;
// 256 - 79 - 2 - 1 leaves 174 colours for the reduction to choose beyond the fixed ones.
constexpr int FreeSlots = 256 - 79 - FirstOpaqueIndex - 1; // one spare for the remap's rounding

// One deleter type for the three libimagequant handles, so each unique_ptr frees its handle with
// the matching destroy call on every throw below.
struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

class SilentFeedback : public CompileFeedback {
public:
    void pump() override {}
    void progress(int, double) override {}
};

} // namespace

BuiltTileset buildLevelTileset(const std::vector<RgbaTile>& tiles, const std::string& description,
                               int compressionLevel)
{
    // One more slot than tiles, since slot 0 stays empty: 25 tiles give 26 slots, 3 rows and a
    // picture 96 pixels high.
    const std::uint32_t slots = std::uint32_t(tiles.size()) + 1;
    const int rows = int((slots + TilesPerRow - 1) / TilesPerRow);
    const int height = rows * TileSize;
    // The picture the palette is chosen for; transparency is all or nothing.
    std::vector<std::uint8_t> rgba(std::size_t(PictureWidth) * std::size_t(height) * 4, 0);
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        // Tile t goes to slot t + 1: the first tile sits at (32, 0), the tenth at (0, 32).
        const std::size_t left = (t + 1) % TilesPerRow * TileSize, top = (t + 1) / TilesPerRow * TileSize;
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x) {
                const std::uint8_t* from = tiles[t].data() + (y * TileSize + x) * 4;
                std::uint8_t* to = rgba.data() + ((top + std::size_t(y)) * PictureWidth + left + std::size_t(x)) * 4;
                if (from[3] < 128)
                    continue; // stays 0, 0, 0, 0
                to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
            }
    }

    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        throw std::bad_alloc();
    int fixedCount = 0;
    for (int i = 0; i < 256; ++i)
        if (fixedPaletteColour(i) >= 0)
            ++fixedCount;
    // The fixed colours are counted rather than assumed, so the limit follows the fixed palette
    // table.
    liq_set_max_colors(attr.get(), fixedCount + FreeSlots + 1); // + the clear entry of slot 0's pixels
    liq_set_speed(attr.get(), 4);
    // libimagequant reads the pixels from `rgba` in place; `rgba` is declared before `image` and
    // so outlives it.
    std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_rgba(attr.get(), rgba.data(), PictureWidth, height, 0));
    if (!image)
        throw std::runtime_error("the colour reduction cannot take the tiles' picture");
    // The game's fixed colours are there anyway: the reduction may use them.
    for (int i = 0; i < 256; ++i)
        if (const std::int64_t colour = fixedPaletteColour(i); colour >= 0)
            liq_image_add_fixed_color(image.get(), liq_color{std::uint8_t(colour), std::uint8_t(colour >> 8),
                                                             std::uint8_t(colour >> 16), 255});
    liq_result* rawResult = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &rawResult) != LIQ_OK)
        throw std::runtime_error("the colour reduction failed");
    std::unique_ptr<liq_result, LiqDeleter> result(rawResult);
    liq_set_dithering_level(result.get(), 1.0f);
    std::vector<std::uint8_t> indices(std::size_t(PictureWidth) * std::size_t(height));
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
        throw std::runtime_error("the colour reduction failed");
    const liq_palette* palette = liq_get_palette(result.get());

    CompileWork work;
    std::array<std::uint8_t, 256> sourceIndex{};
    int next = FirstOpaqueIndex;
    int firstOpaque = 0;
    // Opaque palette entries get indices 2, 3, ... in palette order, their colour packed as R | G
    // << 8 | B << 16 like the fixed colours; clear entries keep 0 in `sourceIndex`, and entries
    // past index 255 are dropped.
    for (unsigned i = 0; i < palette->count && i < 256; ++i) {
        const liq_color& c = palette->entries[i];
        if (c.a < 128 || next > 255)
            continue;
        sourceIndex[i] = std::uint8_t(next);
        work.sourcePalette[std::size_t(next)] = std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16;
        if (firstOpaque == 0)
            firstOpaque = next;
        ++next;
    }
    BuiltTileset built;
    std::array<bool, 256> used{};

    work.tileCount = slots;
    work.images.resize(slots);
    work.masks.assign(slots, TileMask{});
    // This pass covers slot 0 too, whose pixels were never written and so come out all index 0.
    for (std::uint32_t t = 0; t < slots; ++t) {
        const std::size_t left = t % TilesPerRow * TileSize, top = t / TilesPerRow * TileSize;
        TileImage& tile = work.images[t];
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x) {
                const std::size_t at = (top + std::size_t(y)) * PictureWidth + left + std::size_t(x);
                std::uint8_t index = 0;
                // The picture's alpha, not the quantized entry, decides transparency, so a clear
                // pixel is always index 0.
                if (rgba[at * 4 + 3] != 0) {
                    index = sourceIndex[indices[at]];
                    if (index == 0) // an opaque pixel the reduction put on a clear entry
                        index = std::uint8_t(firstOpaque);
                }
                tile[std::size_t(y * TileSize + x)] = index;
                used[index] = true;
            }
        if (t != 0)
            for (int y = 0; y < TileSize; ++y)
                work.masks[t][std::size_t(y)] = opaqueBits(tile.data() + y * TileSize);
    }
    for (int i = 1; i < 256; ++i)
        built.colourCount += used[std::size_t(i)] ? 1 : 0;
    SilentFeedback feedback;
    built.file = buildTilesetFile(work, description, true, feedback, compressionLevel);
    built.tileCount = slots;
    built.unremappedCount = work.unremappedCount;
    return built;
}

} // namespace tsl::tmx
