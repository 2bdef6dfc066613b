/*
 * Keeps composed cells as flat pixel copies keyed by the caller's key, with a running byte count.
 * A pointer from find stays usable only until the next store, clear or validate that empties the
 * cache. Those calls may reallocate or free the pixels it points into.
 */
#include "drawing/ComposedCellCache.h"

#include "drawing/DibSurface.h"

#include <algorithm>

namespace tsl {

void ComposedCellCache::validate(std::uint64_t sources)
{
    if (sources != sources_) {
        clear();
        sources_ = sources;
    }
}

void ComposedCellCache::clear()
{
    cells_.clear();
    bytes_ = 0;
}

const std::uint32_t* ComposedCellCache::find(std::uint64_t key) const
{
    const auto found = cells_.find(key);
    return found == cells_.end() ? nullptr : found->second.data();
}

void ComposedCellCache::store(std::uint64_t key, const DibSurface& cell, int size)
{
    if (!cell.valid() || cell.depth() != 32 || size <= 0 || size > cell.width() || size > cell.height())
        return;
    const std::size_t bytes = std::size_t(size) * std::size_t(size) * 4;
    // Past the limit the whole cache is dropped rather than single cells being evicted.
    if (bytes_ + bytes > MaxBytes)
        clear();
    std::vector<std::uint32_t>& pixels = cells_[key];
    // Storing under an existing key replaces its pixels, so the old size comes off the count
    // first.
    bytes_ -= pixels.size() * 4;
    pixels.resize(std::size_t(size) * std::size_t(size));
    for (int y = 0; y < size; ++y)
        std::copy_n(cell.row32(y), size, pixels.data() + std::size_t(y) * std::size_t(size));
    bytes_ += bytes;
}

} // namespace tsl
