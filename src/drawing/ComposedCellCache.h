#pragma once
// Cells the layer view had to compose (a tile darkened under an event
// label, maybe a generator marker), kept at the view's cell size for the
// next paint. A zoomed-out view shows a thousand labelled cells, and
// composing one costs as much as copying hundreds of plain ones, while the
// kinds of labelled cells a level has are few.
//
// The caller names a cell by a key that holds everything its pixels come
// from, and drops the cache (validate) when what stands behind the keys -
// the tile squares, the label texts - has changed.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tsl {

class DibSurface;

class ComposedCellCache {
public:
    // Kept cells take at most this many bytes; past it the cache starts over.
    static constexpr std::size_t MaxBytes = std::size_t(8) << 20;

    // Empties the cache when `sources` differs from the value of the last call.
    void validate(std::uint64_t sources);
    void clear();

    // The size x size pixels (0x00RRGGBB, row-major) kept for `key`, or nullptr.
    const std::uint32_t* find(std::uint64_t key) const;
    // Keeps the top-left size x size square of a 32-bit surface for `key`.
    void store(std::uint64_t key, const DibSurface& cell, int size);

    std::size_t size() const { return cells_.size(); }

private:
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::size_t bytes_ = 0;
    std::uint64_t sources_ = 0;
};

} // namespace tsl
