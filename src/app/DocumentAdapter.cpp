/*
 * Implements the frame's document interface by forwarding calls to the wrapped LevelDocument. It
 * translates only where the frame's view differs: tileset presence becomes a name, layers become
 * LayerInfo, and the frame position is checked.
 */
#include "app/DocumentAdapter.h"

#include "level/LevelDocument.h"

#include <algorithm>

namespace tsl {

std::string DocumentAdapter::pathName() const { return document_.pathName(); }
std::string DocumentAdapter::title() const { return document_.title(); }
bool DocumentAdapter::isModified() const { return document_.isModified(); }
void DocumentAdapter::newLevel() { document_.newLevel(); }
bool DocumentAdapter::openLevel(const std::string& path) { return document_.openLevel(path); }
bool DocumentAdapter::saveLevel(const std::string& path) { return document_.saveLevel(path); }
std::uint32_t DocumentAdapter::passwordHash() const { return document_.passwordHash(); }
void DocumentAdapter::setPasswordHash(std::uint32_t hash) { document_.setPassword(hash); }

std::string DocumentAdapter::missingTileset() const
{
    // An empty string means the tileset is present; the name comes from the level properties, not
    // the loaded tileset.
    return document_.tilesetMissing() ? document_.properties.tilesetName : std::string();
}

FrameDocument::LayerInfo DocumentAdapter::layerInfo(int index) const
{
    const Layer& layer = document_.layer(index);
    return {layer.name, int(layer.width()), int(layer.height()), layer.tileWidth, layer.tileHeight};
}

bool DocumentAdapter::canUndo() const { return document_.canUndo(); }

int DocumentAdapter::currentLayer() const
{
    // Stored values above 7 fall back to layer 3, so 9 reads as 3.
    return document_.frame.currentLayer <= 7 ? int(document_.frame.currentLayer) : 3;
}

void DocumentAdapter::setLayerViewPosition(std::int32_t x, std::int32_t y)
{
    // The file keeps each coordinate below 2^24.
    constexpr std::int32_t kLimit = (1 << 24) - 1;
    // For example, -5 stores 0 and 20000000 stores 16777215.
    document_.frame.scrollX = std::uint32_t(std::clamp(x, 0, kLimit));
    document_.frame.scrollY = std::uint32_t(std::clamp(y, 0, kLimit));
}

void DocumentAdapter::setCurrentLayer(int index)
{
    // Stored as given; an out-of-range value is only corrected when read back through
    // currentLayer.
    document_.frame.currentLayer = std::uint32_t(index);
}

} // namespace tsl
