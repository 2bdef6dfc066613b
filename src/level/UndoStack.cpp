#include "level/UndoStack.h"

#include "level/LevelDocument.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

CellRect clipToLayer(const Layer& layer, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height)
{
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + width, layer.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + height, layer.height());
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
            static_cast<std::int32_t>(bottom - top)};
}

} // namespace

void UndoStack::record(const LevelDocument& doc, int layerIndex, std::int32_t x, std::int32_t y, std::uint32_t width,
                       std::uint32_t height)
{
    if (entries_.size() >= Capacity)
        entries_.pop_front();
    const Layer& layer = doc.layer(layerIndex);
    Entry entry = std::move(spare_);
    spare_ = Entry();
    entry.modified = doc.isModified();
    entry.layer = layerIndex;
    entry.requested = {x, y, static_cast<std::int32_t>(std::min<std::uint32_t>(width, INT32_MAX)),
                       static_cast<std::int32_t>(std::min<std::uint32_t>(height, INT32_MAX))};
    entry.inside = clipToLayer(layer, x, y, width, height);
    const CellRect& r = entry.inside;
    const std::size_t cells = static_cast<std::size_t>(r.width) * r.height;
    entry.tiles.resize(cells);
    entry.events.resize(layer.isSpriteLayer() ? cells : 0);
    for (std::int32_t j = 0; j < r.height; ++j) {
        const std::size_t from = static_cast<std::size_t>(r.y + j) * layer.width() + r.x;
        const std::size_t to = static_cast<std::size_t>(j) * r.width;
        std::memcpy(&entry.tiles[to], layer.tiles().data() + from, r.width * sizeof(TileWord));
        if (layer.isSpriteLayer())
            std::memcpy(&entry.events[to], layer.events().data() + from, r.width * sizeof(EventWord));
    }
    entries_.push_back(std::move(entry));
}

void UndoStack::undo(LevelDocument& doc)
{
    if (entries_.empty())
        return;
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    Layer& layer = doc.layer(entry.layer);
    // The layer may have been resized since: restore what is still inside it.
    const CellRect r = entry.inside;
    const std::int32_t columns = std::clamp<std::int64_t>(std::int64_t(layer.width()) - r.x, 0, r.width);
    const std::int32_t rows = std::clamp<std::int64_t>(std::int64_t(layer.height()) - r.y, 0, r.height);
    // Writing back the stored words is the same as writing only those that
    // differ: either way the flag of the recorded moment is the one that stays.
    for (std::int32_t j = 0; j < rows; ++j) {
        const std::size_t at = static_cast<std::size_t>(r.y + j) * layer.width() + r.x;
        const std::size_t from = static_cast<std::size_t>(j) * r.width;
        std::memcpy(layer.tiles().data() + at, &entry.tiles[from], columns * sizeof(TileWord));
        if (layer.isSpriteLayer())
            std::memcpy(layer.events().data() + at, &entry.events[from], columns * sizeof(EventWord));
    }
    doc.listener().repaintLayerCells(entry.layer, entry.requested);
    doc.setModified(entry.modified);
    spare_ = std::move(entry);
}

} // namespace tsl
