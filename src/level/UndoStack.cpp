#include "level/UndoStack.h"

#include "level/LevelDocument.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

CellRect clipToLayer(const Layer& layer, std::int32_t x, std::int32_t y, std::int64_t width, std::int64_t height)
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

CellRect wholeLayer(const Layer& layer)
{
    return {0, 0, static_cast<std::int32_t>(layer.width()), static_cast<std::int32_t>(layer.height())};
}

} // namespace

void UndoStack::capture(const LevelDocument& doc, Entry& entry)
{
    const Layer& layer = doc.layer(entry.layer);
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
}

void UndoStack::exchange(LevelDocument& doc, Entry& entry, Entry& swapped)
{
    Layer& layer = doc.layer(entry.layer);
    if (entry.wholeLayer) {
        swapped.layer = entry.layer;
        swapped.wholeLayer = true;
        swapped.inside = swapped.requested = wholeLayer(layer);
        capture(doc, swapped);
        layer.resize(static_cast<std::uint32_t>(entry.inside.width), static_cast<std::uint32_t>(entry.inside.height));
        std::copy(entry.tiles.begin(), entry.tiles.end(), layer.tiles().begin());
        if (layer.isSpriteLayer())
            std::copy(entry.events.begin(), entry.events.end(), layer.events().begin());
        doc.listener().refreshAllViews(); // the layer's size changed, not only its cells
        return;
    }
    // The layer may have been resized since: only what is still inside it
    // is kept and restored.
    const CellRect r = entry.inside;
    swapped.layer = entry.layer;
    swapped.requested = entry.requested;
    swapped.inside = clipToLayer(layer, r.x, r.y, r.width, r.height);
    capture(doc, swapped);
    const CellRect& now = swapped.inside;
    for (std::int32_t j = 0; j < now.height; ++j) {
        const std::size_t at = static_cast<std::size_t>(r.y + j) * layer.width() + r.x;
        const std::size_t from = static_cast<std::size_t>(j) * r.width;
        std::memcpy(layer.tiles().data() + at, &entry.tiles[from], now.width * sizeof(TileWord));
        if (layer.isSpriteLayer())
            std::memcpy(layer.events().data() + at, &entry.events[from], now.width * sizeof(EventWord));
    }
    doc.listener().repaintLayerCells(entry.layer, entry.requested);
}

void UndoStack::record(const LevelDocument& doc, int layerIndex, std::int32_t x, std::int32_t y,
                       std::uint32_t width, std::uint32_t height)
{
    Entry entry;
    entry.layer = layerIndex;
    entry.requested = {x, y, static_cast<std::int32_t>(std::min<std::uint32_t>(width, INT32_MAX)),
                       static_cast<std::int32_t>(std::min<std::uint32_t>(height, INT32_MAX))};
    entry.inside = clipToLayer(doc.layer(layerIndex), x, y, width, height);
    push(doc, std::move(entry));
}

void UndoStack::recordLayer(const LevelDocument& doc, int layerIndex)
{
    Entry entry;
    entry.layer = layerIndex;
    entry.wholeLayer = true;
    entry.inside = entry.requested = wholeLayer(doc.layer(layerIndex));
    push(doc, std::move(entry));
}

void UndoStack::recordLayers(const LevelDocument& doc, const std::vector<int>& layers)
{
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Entry entry;
        entry.layer = layers[i];
        entry.inside = entry.requested = wholeLayer(doc.layer(layers[i]));
        entry.joinsPrevious = i > 0;
        push(doc, std::move(entry));
        if (i > 0)
            --recordCount_; // one change, however many layers it touched
    }
}

void UndoStack::push(const LevelDocument& doc, Entry entry)
{
    beginStep();
    capture(doc, entry);
    finishStep(std::move(entry));
}

void UndoStack::recordAnimSlotRemoval(LevelDocument& doc, int slot)
{
    beginStep();
    Entry entry;
    entry.slotStep = SlotStep::PutBack;
    entry.removal = takeAnimSlot(doc, slot);
    finishStep(std::move(entry));
}

void UndoStack::beginStep()
{
    ++recordCount_;
    if (undo_.size() >= Capacity) {
        // The oldest step goes whole: a step of several entries never
        // loses its first ones only.
        undo_.pop_front();
        while (!undo_.empty() && undo_.front().joinsPrevious)
            undo_.pop_front();
    }
    redo_.clear();
}

void UndoStack::finishStep(Entry entry)
{
    entry.before = state_;
    entry.after = state_ = nextState_++;
    undo_.push_back(std::move(entry));
    changePending_ = true;
}

template <typename From, typename To>
void UndoStack::step(LevelDocument& doc, From& from, To& to, bool undoing)
{
    Entry entry = std::move(from.back());
    from.pop_back();
    state_ = undoing ? entry.before : entry.after;
    Entry reverse = apply(doc, entry);
    reverse.joinsPrevious = entry.joinsPrevious;
    to.push_back(std::move(reverse));
}

bool UndoStack::undo(LevelDocument& doc)
{
    if (undo_.empty())
        return false;
    // The entries of one step come off newest first until its first one.
    bool more = true;
    while (more && !undo_.empty()) {
        more = undo_.back().joinsPrevious;
        step(doc, undo_, redo_, true);
    }
    return true;
}

bool UndoStack::redo(LevelDocument& doc)
{
    if (redo_.empty())
        return false;
    // The first entry of a step, then every entry that joins it.
    step(doc, redo_, undo_, false);
    while (!redo_.empty() && redo_.back().joinsPrevious)
        step(doc, redo_, undo_, false);
    return true;
}

UndoStack::Entry UndoStack::apply(LevelDocument& doc, Entry& entry)
{
    Entry replaced;
    // A resize inside the exchange marks the document: that mark is this
    // step itself, not a change the history cannot take back.
    changePending_ = true;
    switch (entry.slotStep) {
    case SlotStep::PutBack:
        restoreAnimSlot(doc, entry.removal);
        replaced.slotStep = SlotStep::TakeAgain;
        replaced.removal.slot = entry.removal.slot;
        doc.listener().refreshAllViews();
        break;
    case SlotStep::TakeAgain:
        replaced.slotStep = SlotStep::PutBack;
        replaced.removal = takeAnimSlot(doc, entry.removal.slot);
        doc.listener().refreshAllViews();
        break;
    case SlotStep::None:
        exchange(doc, entry, replaced);
        break;
    }
    replaced.before = entry.before;
    replaced.after = entry.after;
    changePending_ = false;
    return replaced;
}

void UndoStack::clear()
{
    undo_.clear();
    redo_.clear();
    markSaved();
}

void UndoStack::markSaved()
{
    savedState_ = state_;
    changePending_ = false;
}

void UndoStack::noteModified()
{
    if (changePending_)
        changePending_ = false;
    else
        savedState_ = NoState;
}

} // namespace tsl
