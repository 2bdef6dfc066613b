/*
 * Keeps the level's undo and redo history as steps made of parts, where each part can swap the
 * document with what it holds. A part is a copied rectangle, a whole layer, a scattered set of
 * cells, an animation slot removal or a caller's swap function. open and close nest, and while a
 * step is open every record joins it. Small rectangles are gathered cell by cell into one
 * scattered part, which finishScattered compacts into delta-coded runs. Applying a step swaps each
 * part, so one step serves both undo and redo. Byte counts drive trimming, and state ids link
 * steps to the saved point.
 */
#include "level/UndoStack.h"

#include "level/LevelDocument.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

// The sums are done in 64 bits so that x + width cannot overflow. x = -2 with width 5 on a 10-wide
// layer gives left 0, right 3 and width 3; a rectangle fully outside gives an empty CellRect.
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

// Seven bits per byte, low bits first, with the top bit set on every byte but the last: 300
// becomes 0xAC 0x02.
void putVarint(std::vector<std::uint8_t>& out, std::size_t value)
{
    while (value >= 0x80) {
        out.push_back(std::uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(std::uint8_t(value));
}

std::size_t getVarint(const std::vector<std::uint8_t>& in, std::size_t& at)
{
    std::size_t value = 0;
    // Stops after the first byte without the top bit, or at the end of the buffer, leaving at just
    // past the last byte read.
    for (int shift = 0; at < in.size(); shift += 7) {
        const std::uint8_t byte = in[at++];
        value |= std::size_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return value;
}

// The cells of a scattered part, ascending, as runs of equal steps: a pair
// (step from the cell before, how many cells in a row take it). A line
// across, down or slanting is one pair however long it is.
void putRun(std::vector<std::uint8_t>& out, std::size_t step, std::size_t count)
{
    putVarint(out, step);
    putVarint(out, count);
}

// Calls visit(n, cellIndex) for each cell of a scattered part.
template <typename Visit>
void forEachScattered(const std::vector<std::uint8_t>& positions, Visit visit)
{
    // Indices build up from 0, so the first run's step is the first cell's own index. Pairs (5, 1)
    // and (1, 3) visit cells 5, 6, 7 and 8, and n counts the cells in that order.
    std::size_t index = 0, n = 0;
    for (std::size_t at = 0; at < positions.size();) {
        const std::size_t step = getVarint(positions, at);
        for (std::size_t count = getVarint(positions, at); count > 0; --count) {
            index += step;
            visit(n++, index);
        }
    }
}

} // namespace

void UndoStack::capture(const LevelDocument& doc, Part& part)
{
    const Layer& layer = doc.layer(part.layer);
    const CellRect& r = part.inside;
    // Copies row by row because a rectangle's rows are not adjacent in the layer. Events are
    // copied only for the sprite layer.
    const std::size_t cells = static_cast<std::size_t>(r.width) * r.height;
    part.tiles.resize(cells);
    part.events.resize(layer.isSpriteLayer() ? cells : 0);
    for (std::int32_t j = 0; j < r.height; ++j) {
        const std::size_t from = static_cast<std::size_t>(r.y + j) * layer.width() + r.x;
        const std::size_t to = static_cast<std::size_t>(j) * r.width;
        std::memcpy(&part.tiles[to], layer.tiles().data() + from, r.width * sizeof(TileWord));
        if (layer.isSpriteLayer())
            std::memcpy(&part.events[to], layer.events().data() + from, r.width * sizeof(EventWord));
    }
}

void UndoStack::exchange(LevelDocument& doc, Part& part, Part& swapped)
{
    Layer& layer = doc.layer(part.layer);
    swapped.kind = part.kind;
    swapped.layer = part.layer;
    // The current layer is captured whole into swapped before the resize, then the recorded size
    // and cells are put back. That way swapped holds the way back.
    if (part.kind == Kind::WholeLayer) {
        swapped.inside = swapped.requested = wholeLayer(layer);
        capture(doc, swapped);
        layer.resize(static_cast<std::uint32_t>(part.inside.width), static_cast<std::uint32_t>(part.inside.height));
        std::copy(part.tiles.begin(), part.tiles.end(), layer.tiles().begin());
        if (layer.isSpriteLayer())
            std::copy(part.events.begin(), part.events.end(), layer.events().begin());
        doc.listener().refreshAllViews(); // the layer's size changed, not only its cells
        return;
    }
    // The history puts the layer back to its size at record time before it
    // comes to this part; the clip is a guard all the same.
    const CellRect r = part.inside;
    swapped.requested = part.requested;
    swapped.inside = clipToLayer(layer, r.x, r.y, r.width, r.height);
    capture(doc, swapped);
    const CellRect& now = swapped.inside;
    for (std::int32_t j = 0; j < now.height; ++j) {
        // Rows are read from the part at its own stride r.width, but only the clipped now.width by
        // now.height cells are written.
        const std::size_t at = static_cast<std::size_t>(r.y + j) * layer.width() + r.x;
        const std::size_t from = static_cast<std::size_t>(j) * r.width;
        std::memcpy(layer.tiles().data() + at, &part.tiles[from], now.width * sizeof(TileWord));
        if (layer.isSpriteLayer())
            std::memcpy(layer.events().data() + at, &part.events[from], now.width * sizeof(EventWord));
    }
    // The repaint covers the unclipped requested rectangle.
    doc.listener().repaintLayerCells(part.layer, part.requested);
}

void UndoStack::exchangeScattered(LevelDocument& doc, Part& part)
{
    Layer& layer = doc.layer(part.layer);
    if (layer.width() != part.layerWidth || layer.height() != part.layerHeight)
        return; // not the layer the cells were recorded on (a guard: the history restores the size first)
    // Events are swapped only when the part recorded some; a stroke that changed no event carries
    // none.
    const bool sprite = layer.isSpriteLayer() && !part.events.empty();
    std::size_t left = SIZE_MAX, right = 0, top = SIZE_MAX, bottom = 0;
    std::size_t event = 0;
    forEachScattered(part.positions, [&](std::size_t n, std::size_t index) {
        std::swap(layer.tiles()[index], part.tiles[n]);
        // Only the cells whose event the step changed keep one.
        if (sprite && (part.eventCells[n / 8] >> (n % 8) & 1))
            std::swap(layer.events()[index], part.events[event++]);
        // The bounding box of the visited cells limits the repaint to the area actually touched.
        const std::size_t x = index % layer.width(), y = index / layer.width();
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    });
    // A part with no cells leaves left above right, so nothing is repainted.
    if (left <= right && top <= bottom)
        doc.listener().repaintLayerCells(part.layer, CellRect{std::int32_t(left), std::int32_t(top),
                                                              std::int32_t(right - left + 1),
                                                              std::int32_t(bottom - top + 1)});
}

std::size_t UndoStack::bytesOf(const Part& part)
{
    // Capacities rather than sizes are counted, to estimate the memory held. applyStep recounts
    // after every apply because parts change shape when swapped.
    return sizeof(Part) + part.tiles.capacity() * sizeof(TileWord) + part.events.capacity() * sizeof(EventWord)
           + part.positions.capacity() + part.eventCells.capacity() + part.swapBytes
           + (part.removal ? sizeof(AnimSlotRemoval) + part.removal->cells.capacity() * sizeof(ScatteredCell) : 0);
}

void UndoStack::open(std::string name)
{
    // Only the outermost open names the step; nested opens just raise the depth. No step exists
    // yet: the first record makes one through stepForPart.
    if (openDepth_++ == 0) {
        openName_ = std::move(name);
        openOnTop_ = false;
    }
}

bool UndoStack::close(const LevelDocument& doc)
{
    // Inner closes only lower the depth. An outermost close with nothing recorded has no step to
    // end.
    if (openDepth_ == 0 || --openDepth_ > 0)
        return false;
    if (!openOnTop_)
        return false;
    finishScattered(doc);
    openOnTop_ = false;
    changePending_ = false; // the step's own marks came while it was open
    Step& step = undo_.back();
    if (step.parts.empty()) {
        // Nothing changed after all: the step goes, and the present point
        // is the one before it.
        state_ = step.before;
        bytes_ -= step.bytes;
        undo_.pop_back();
        // The dropped step no longer counts as a record.
        --recordCount_;
        return true;
    }
    // An open step is trimmed only once it closes.
    trim();
    return false;
}

bool UndoStack::closeAll(const LevelDocument& doc)
{
    // Returns whether any of the closed steps was dropped for being empty.
    bool dropped = false;
    while (openDepth_ > 0)
        dropped = close(doc) || dropped;
    return dropped;
}

UndoStack::Step& UndoStack::stepForPart()
{
    // Set so that the document's next modified mark is taken as this record's own, not as an edit
    // outside the history.
    changePending_ = true;
    // Inside an open step that already has its entry, every record joins that entry.
    if (openDepth_ > 0 && openOnTop_)
        return undo_.back();
    // A new step throws away the redo side. Its before is the current state and its after a fresh
    // id, so no two steps share an after.
    ++recordCount_;
    // The redo side is gone, and its bytes with it.
    for (const Step& undone : redo_)
        bytes_ -= undone.bytes;
    redo_.clear();
    Step step;
    step.name = openDepth_ > 0 ? openName_ : std::string("Edit");
    step.before = state_;
    step.after = state_ = nextState_++;
    step.bytes = sizeof(Step) + step.name.capacity();
    bytes_ += step.bytes;
    undo_.push_back(std::move(step));
    // Only a step made inside open() stays open for further records; a lone record's step is
    // complete at once.
    openOnTop_ = openDepth_ > 0;
    return undo_.back();
}

void UndoStack::addPart(const LevelDocument& doc, Part part)
{
    Step& step = stepForPart();
    // Any scattered part in progress is finished before this part is added, so the parts stay in
    // the order they were recorded.
    finishScattered(doc);
    const std::size_t bytes = bytesOf(part);
    step.parts.push_back(std::move(part));
    step.bytes += bytes;
    bytes_ += bytes;
    if (!openOnTop_)
        trim();
}

void UndoStack::record(const LevelDocument& doc, int layerIndex, std::int32_t x, std::int32_t y,
                       std::uint32_t width, std::uint32_t height)
{
    const CellRect inside = clipToLayer(doc.layer(layerIndex), x, y, width, height);
    // Inside an open step, rectangles up to ScatteredLimit cells are gathered into the scattered
    // part, so a stroke passing the same cell again stores it only once. Outside a step, or for
    // larger rectangles, the rectangle is copied as a whole.
    if (openDepth_ > 0 && std::size_t(inside.width) * std::size_t(inside.height) <= ScatteredLimit) {
        recordScattered(doc, layerIndex, inside);
        return;
    }
    Part part;
    part.layer = layerIndex;
    // The requested size is clamped to INT32_MAX and kept unclipped for the repaint after an undo.
    part.requested = {x, y, static_cast<std::int32_t>(std::min<std::uint32_t>(width, INT32_MAX)),
                      static_cast<std::int32_t>(std::min<std::uint32_t>(height, INT32_MAX))};
    part.inside = inside;
    capture(doc, part);
    addPart(doc, std::move(part));
}

void UndoStack::recordScattered(const LevelDocument& doc, int layerIndex, const CellRect& inside)
{
    Step& step = stepForPart();
    const Layer& layer = doc.layer(layerIndex);
    // A record on another layer finishes the current scattered part and starts a new one. back()
    // is the scattered part, because every other part is added only after finishScattered runs.
    if (scatteredOpen_ && step.parts.back().layer != layerIndex)
        finishScattered(doc);
    if (!scatteredOpen_) {
        Part part;
        part.kind = Kind::Scattered;
        part.layer = layerIndex;
        part.layerWidth = layer.width();
        part.layerHeight = layer.height();
        step.parts.push_back(std::move(part));
        scatteredOpen_ = true;
    }
    Part& part = step.parts.back();
    const bool sprite = layer.isSpriteLayer();
    for (std::int32_t j = 0; j < inside.height; ++j)
        for (std::int32_t i = 0; i < inside.width; ++i) {
            const std::size_t index = std::size_t(inside.y + j) * layer.width() + std::size_t(inside.x + i);
            // scatteredSeen_ maps a cell index to its place in scatteredCells_, and emplace fails
            // for a cell already recorded in this step.
            if (!scatteredSeen_.emplace(index, scatteredCells_.size()).second)
                continue; // the first record of a cell holds its word from before the step
            scatteredCells_.push_back(index);
            part.tiles.push_back(layer.tiles()[index]);
            if (sprite)
                part.events.push_back(layer.events()[index]);
        }
}

void UndoStack::finishScattered(const LevelDocument& doc)
{
    if (!scatteredOpen_)
        return;
    scatteredOpen_ = false;
    Step& step = undo_.back();
    Part& part = step.parts.back();
    const Layer& layer = doc.layer(part.layer);
    const bool sprite = !part.events.empty();
    // part.tiles and part.events follow record order. Sorting an order vector by cell index lets
    // positions be delta-coded in ascending runs without moving those words first.
    std::vector<std::size_t> order(scatteredCells_.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        order[n] = n;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return scatteredCells_[a] < scatteredCells_[b];
    });
    std::vector<TileWord> tiles;
    std::vector<EventWord> events;
    std::vector<std::uint8_t> eventCells;
    std::size_t previous = 0, stride = 0, count = 0;
    // If the layer's size has changed since recording, the current words cannot be compared. In
    // that case every cell is kept and every event counts as changed.
    const bool sameSize = layer.width() == part.layerWidth && layer.height() == part.layerHeight;
    for (std::size_t n : order) {
        const std::size_t index = scatteredCells_[n];
        const bool eventChanged = sprite && (!sameSize || layer.events()[index] != part.events[n]);
        if (sameSize && layer.tiles()[index] == part.tiles[n] && !eventChanged)
            continue; // painted back as it was: nothing to undo
        // Consecutive equal steps extend one run. Cells 3, 4, 5, 9 give (3, 1), (1, 2), (4, 1).
        if (index - previous == stride && count > 0) {
            ++count;
        } else {
            if (count > 0)
                putRun(part.positions, stride, count);
            stride = index - previous;
            count = 1;
        }
        previous = index;
        // eventCells has one bit per kept cell, set when that cell's event changed. events holds
        // only those events, in kept order, which exchangeScattered walks with its own counter.
        if (sprite) {
            const std::size_t kept = tiles.size();
            if (eventCells.size() <= kept / 8)
                eventCells.push_back(0);
            if (eventChanged) {
                eventCells[kept / 8] |= std::uint8_t(1u << (kept % 8));
                events.push_back(part.events[n]);
            }
        }
        tiles.push_back(part.tiles[n]);
    }
    if (count > 0)
        putRun(part.positions, stride, count);
    part.tiles = std::move(tiles);
    part.tiles.shrink_to_fit();
    part.events = std::move(events);
    part.events.shrink_to_fit();
    // A stroke of tiles on the sprite layer changed no event: no marks either.
    part.eventCells = part.events.empty() ? std::vector<std::uint8_t>() : std::move(eventCells);
    part.eventCells.shrink_to_fit();
    part.positions.shrink_to_fit();
    scatteredCells_.clear();
    scatteredCells_.shrink_to_fit();
    scatteredSeen_.clear();
    scatteredSeen_.rehash(0);
    // A stroke that changed nothing leaves an empty part, which is removed without being counted
    // in the bytes.
    if (part.tiles.empty()) {
        step.parts.pop_back();
        return;
    }
    const std::size_t bytes = bytesOf(part);
    step.bytes += bytes;
    bytes_ += bytes;
}

void UndoStack::recordLayer(const LevelDocument& doc, int layerIndex)
{
    Part part;
    part.kind = Kind::WholeLayer;
    part.layer = layerIndex;
    part.inside = part.requested = wholeLayer(doc.layer(layerIndex));
    capture(doc, part);
    addPart(doc, std::move(part));
}

void UndoStack::recordAnimSlotRemoval(LevelDocument& doc, int slot)
{
    // The scattered part is finished before takeAnimSlot runs. Unlike the other records, this one
    // carries out the removal itself and keeps what was taken.
    finishScattered(doc);
    Part part;
    part.kind = Kind::SlotPutBack;
    part.removal = std::make_unique<AnimSlotRemoval>(takeAnimSlot(doc, slot));
    addPart(doc, std::move(part));
}

// Each apply calls the function again, so it has to swap in both directions. bytes is the caller's
// estimate of what it holds.
void UndoStack::recordSwap(const LevelDocument& doc, std::function<void(LevelDocument&)> swap, std::size_t bytes)
{
    Part part;
    part.kind = Kind::Swap;
    part.swap = std::move(swap);
    part.swapBytes = bytes;
    addPart(doc, std::move(part));
}

void UndoStack::trim()
{
    // The oldest steps are dropped only while both the step count exceeds Capacity and the bytes
    // exceed the budget.
    while (undo_.size() > Capacity && bytes_ > budget_) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

// Every kind leaves the part holding the way back. Rectangles exchange into a fresh part,
// scattered parts and swaps work in place, and slot parts flip between putting back and taking
// again.
void UndoStack::apply(LevelDocument& doc, Part& part)
{
    Part replaced;
    switch (part.kind) {
    case Kind::Cells:
    case Kind::WholeLayer:
        exchange(doc, part, replaced);
        part = std::move(replaced);
        return;
    case Kind::Scattered:
        exchangeScattered(doc, part); // swaps in place: the part now holds what it replaced
        return;
    case Kind::SlotPutBack:
        restoreAnimSlot(doc, *part.removal);
        part.kind = Kind::SlotTakeAgain;
        // The cells kept for putting the slot back are released once it is restored; taking the
        // slot again fills them anew.
        part.removal->cells.clear();
        part.removal->cells.shrink_to_fit();
        doc.listener().refreshAllViews();
        return;
    case Kind::SlotTakeAgain:
        part.kind = Kind::SlotPutBack;
        *part.removal = takeAnimSlot(doc, part.removal->slot);
        doc.listener().refreshAllViews();
        return;
    case Kind::Swap:
        part.swap(doc); // swaps in place as well
        doc.listener().refreshAllViews();
        return;
    }
}

void UndoStack::applyStep(LevelDocument& doc, Step& step)
{
    // A resize inside a part marks the document: that mark is this step
    // itself, not a change the history cannot take back.
    applying_ = true;
    // The step's bytes are recounted from its parts after they are applied, since swapping changes
    // their sizes.
    bytes_ -= step.bytes;
    step.bytes = sizeof(Step) + step.name.capacity();
    // The parts are applied newest first, because a later part may depend on the state an earlier
    // one left.
    for (std::size_t i = step.parts.size(); i-- > 0;) {
        apply(doc, step.parts[i]);
        step.bytes += bytesOf(step.parts[i]);
    }
    // The parts were applied newest first; the way back takes them in the
    // other order.
    std::reverse(step.parts.begin(), step.parts.end());
    bytes_ += step.bytes;
    applying_ = false;
}

bool UndoStack::undo(LevelDocument& doc)
{
    // Any open step is closed first, so a stroke still in progress becomes a step of its own
    // before undo runs.
    closeAll(doc);
    if (undo_.empty())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // The present point moves to the state before the step; redo moves it to the step's after.
    state_ = step.before;
    applyStep(doc, step);
    redo_.push_back(std::move(step));
    return true;
}

bool UndoStack::redo(LevelDocument& doc)
{
    closeAll(doc);
    if (redo_.empty())
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    state_ = step.after;
    applyStep(doc, step);
    undo_.push_back(std::move(step));
    return true;
}

void UndoStack::clear()
{
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    openDepth_ = 0;
    openOnTop_ = scatteredOpen_ = false;
    scatteredCells_.clear();
    scatteredSeen_.clear();
    // Clearing also takes the present state as the saved point.
    markSaved();
}

void UndoStack::markSaved()
{
    savedState_ = state_;
    changePending_ = false;
}

// A modified mark that follows a record is used up by changePending_. A mark with nothing recorded
// means the document changed outside the history, so savedState_ becomes NoState. Marks during
// apply or inside an open step are ignored.
void UndoStack::noteModified()
{
    if (applying_ || openOnTop_)
        return;
    if (changePending_)
        changePending_ = false;
    else
        savedState_ = NoState;
}

} // namespace tsl
