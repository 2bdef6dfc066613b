#pragma once
// The dictionary of four-tile groups ("quads") that a level file stores its
// layers with. A shareable quad reuses the first earlier entry with the same
// eight bytes; an unshareable one always gets a new entry. Lookups go through
// an open-addressing hash table, so building the dictionary of a large level
// costs one probe per quad instead of a search through every entry.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsl {

class QuadDictionary {
public:
    using Quad = std::array<std::uint16_t, 4>; // tile words in file form

    QuadDictionary(); // entry 0 is the empty quad

    // The entry index for the quad, appending it when needed.
    std::uint32_t add(const Quad& quad, bool shareable);

    std::size_t size() const { return words_.size() / 4; }
    // Four file-form words per entry, entry 0 first.
    const std::vector<std::uint16_t>& words() const { return words_; }

private:
    static constexpr std::uint32_t Free = 0xFFFFFFFFu;

    static std::uint64_t keyOf(const Quad& quad);
    std::size_t slotFor(std::uint64_t key) const;
    void append(const Quad& quad);
    void grow();

    std::vector<std::uint16_t> words_;
    // Each key maps to the first entry holding those bytes.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> firstIndex_;
    std::size_t used_ = 0;
    // Runs of equal groups (empty sky, repeated floor) skip the table.
    std::uint64_t lastKey_ = 0;
    std::uint32_t lastFirstIndex_ = 0;
};

} // namespace tsl
