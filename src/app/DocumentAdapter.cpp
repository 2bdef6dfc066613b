#include "app/DocumentAdapter.h"

#include "level/CTSLDoc.h"

namespace tsl {

std::string DocumentAdapter::pathName() const { return document_.pathName(); }
std::string DocumentAdapter::title() const { return document_.title(); }
bool DocumentAdapter::isModified() const { return document_.isModified(); }
void DocumentAdapter::newLevel() { document_.newLevel(); }
bool DocumentAdapter::openLevel(const std::string& path) { return document_.openLevel(path); }
bool DocumentAdapter::saveLevel(const std::string& path) { return document_.saveLevel(path); }
std::uint32_t DocumentAdapter::passwordHash() const { return document_.passwordHash(); }
void DocumentAdapter::setPasswordHash(std::uint32_t hash) { document_.setPassword(hash); }

FrameDocument::LayerInfo DocumentAdapter::layerInfo(int index) const
{
    const Layer& layer = document_.layer(index);
    return {layer.name, int(layer.width()), int(layer.height()), layer.tileWidth, layer.tileHeight};
}

bool DocumentAdapter::canUndo() const { return document_.canUndo(); }

int DocumentAdapter::currentLayer() const
{
    return document_.frame.currentLayer <= 7 ? int(document_.frame.currentLayer) : 3;
}

void DocumentAdapter::setCurrentLayer(int index)
{
    document_.frame.currentLayer = std::uint32_t(index);
}

} // namespace tsl
