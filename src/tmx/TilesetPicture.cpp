#include "tmx/TilesetPicture.h"

#include "drawing/ColourTables.h"
#include "image/PngWriter.h"
#include "level/LevelDocument.h"
#include "tmx/TmxConventions.h"

#include <algorithm>

namespace tsl {

namespace {

// The slot a tile id shows: its own slot, or an animated tile's first frame
// (mirrored when that frame is). Nothing for slots the tileset lacks.
const TileRecord* slotShown(const LevelDocument& doc, std::uint32_t id, bool& mirrored)
{
    mirrored = false;
    std::uint32_t slot = id;
    if (id >= tmx::FirstAnimatedTileId) {
        const std::uint32_t anim = id - tmx::FirstAnimatedTileId;
        if (anim >= AnimTileCount || doc.animTile(int(anim)).frameCount() == 0)
            return nullptr;
        const TileWord first = static_cast<TileWord>(doc.animTile(int(anim)).frame(0));
        if (isAnimated(first))
            return nullptr;
        slot = tileIndex(first);
        mirrored = isMirrored(first);
    }
    if (slot == 0 || slot >= doc.tileset.tileCount || slot >= TileSlotCount)
        return nullptr;
    return &doc.tileset.slots[slot];
}

} // namespace

TilesetPicture tilesetPicture(const LevelDocument& doc, std::uint32_t tileIdCount)
{
    TilesetPicture picture;
    picture.width = tmx::TilesPerRow * TileSize;
    picture.height = int((tileIdCount + tmx::TilesPerRow - 1) / tmx::TilesPerRow) * TileSize;
    std::vector<std::uint8_t> indices(std::size_t(picture.width) * std::size_t(picture.height), 0);
    for (std::uint32_t id = 0; id < tileIdCount; ++id) {
        bool mirrored = false;
        const TileRecord* tile = slotShown(doc, id, mirrored);
        if (!tile)
            continue;
        const std::size_t left = (id % tmx::TilesPerRow) * TileSize, top = (id / tmx::TilesPerRow) * TileSize;
        for (int y = 0; y < TileSize; ++y) {
            const std::uint8_t* source = tile->image.data() + y * TileSize;
            std::uint8_t* row = indices.data() + (top + y) * std::size_t(picture.width) + left;
            if (mirrored)
                std::reverse_copy(source, source + TileSize, row);
            else
                std::copy(source, source + TileSize, row);
        }
    }
    // The colours the editor shows (some indices have fixed colours), so the
    // map looks in Tiled as the level does in the editor and in a render.
    std::array<std::uint8_t, 256 * 4> palette{};
    for (int i = 0; i < 256; ++i) {
        const Rgb colour = ColourTables::colourOf(i, doc.tileset.palette, 4);
        palette[i * 4] = colour.r;
        palette[i * 4 + 1] = colour.g;
        palette[i * 4 + 2] = colour.b;
    }
    picture.png = writeIndexedPng(picture.width, picture.height, indices, palette);
    return picture;
}

} // namespace tsl
