/*
 * Copies each layer's settings and cells, then the document-wide data, from one document into
 * another. Repeated copies into the same target reuse its cell arrays.
 */
#include "level/LevelSnapshot.h"

#include <algorithm>

namespace tsl {

namespace {

void copyLayer(const Layer& from, Layer& to)
{
    to.tileWidth = from.tileWidth;
    to.tileHeight = from.tileHeight;
    to.limitVisibleRegion = from.limitVisibleRegion;
    to.depth = from.depth;
    to.speedX = from.speedX;
    to.speedY = from.speedY;
    to.autoSpeedX = from.autoSpeedX;
    to.autoSpeedY = from.autoSpeedY;
    to.textureMode = from.textureMode;
    to.textureType = from.textureType;
    to.textureParams = from.textureParams;
    to.starBackground = from.starBackground;
    to.name = from.name;
    to.spare1 = from.spare1;
    to.spare2 = from.spare2;
    // The target is resized only when its size differs, so later snapshots of an unchanged size
    // skip the allocation; the two copies below overwrite every tile and event cell.
    if (to.width() != from.width() || to.height() != from.height())
        to.resizeUnfilled(from.width(), from.height());
    std::copy(from.tiles().begin(), from.tiles().end(), to.tiles().begin());
    std::copy(from.events().begin(), from.events().end(), to.events().begin());
}

} // namespace

void copyLevelData(const LevelDocument& from, LevelDocument& to)
{
    for (int i = 0; i < LayerCount; ++i)
        copyLayer(from.layer(i), to.layer(i));
    for (int i = 0; i < AnimTileCount; ++i)
        to.animTile(i) = from.animTile(i);
    to.properties = from.properties;
    to.tileset.tileCount = from.tileset.tileCount;
    // Only each slot's type and event are copied, not its image.
    for (int t = 0; t < TileSlotCount; ++t) {
        to.tileset.slots[t].tileType = from.tileset.slots[t].tileType;
        to.tileset.slots[t].tileEvent = from.tileset.slots[t].tileEvent;
    }
    to.frame = from.frame;
    // The password is carried over as its hash.
    to.restorePassword(from.passwordHash());
}

} // namespace tsl
