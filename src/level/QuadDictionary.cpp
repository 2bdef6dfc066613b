/*
 * Builds the quad dictionary. add looks up each quad by its packed 64-bit key in an
 * open-addressing table, with keys_ and firstIndex_ side by side and linear probing, then appends
 * any new entry to words_. The table doubles once more than half its slots are in use.
 */
#include "level/QuadDictionary.h"

namespace tsl {

QuadDictionary::QuadDictionary()
    : keys_(1024, 0), firstIndex_(1024, Free)
{
    words_.reserve(4 * 1024);
    // Makes entry 0. words_ is still empty here, so the last-key shortcut in add cannot fire.
    add(Quad{}, true);
}

std::uint64_t QuadDictionary::keyOf(const Quad& quad)
{
    return static_cast<std::uint64_t>(quad[0]) | (static_cast<std::uint64_t>(quad[1]) << 16)
           | (static_cast<std::uint64_t>(quad[2]) << 32) | (static_cast<std::uint64_t>(quad[3]) << 48);
}

std::size_t QuadDictionary::slotFor(std::uint64_t key) const
{
    // A multiplicative mix spreads the patterned keys of tile rows over the table.
    std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(h) & mask;
    // Probing stops at the slot holding the key or at the first free slot. Keeping the table at
    // most half full means a free slot always exists.
    while (firstIndex_[slot] != Free && keys_[slot] != key)
        slot = (slot + 1) & mask;
    return slot;
}

void QuadDictionary::append(const Quad& quad)
{
    words_.insert(words_.end(), quad.begin(), quad.end());
}

std::uint32_t QuadDictionary::add(const Quad& quad, bool shareable)
{
    const std::uint64_t key = keyOf(quad);
    // A quad equal to the previous one skips the table. The empty check keeps this from firing
    // before any entry exists.
    if (shareable && key == lastKey_ && !words_.empty())
        return lastFirstIndex_;
    const std::size_t slot = slotFor(key);
    const auto index = static_cast<std::uint32_t>(size());
    const bool known = firstIndex_[slot] != Free;
    lastKey_ = key;
    // A known key with an unshareable quad still appends a copy, but the table keeps pointing at
    // the first entry.
    if (known) {
        lastFirstIndex_ = firstIndex_[slot];
        if (shareable)
            return lastFirstIndex_;
        append(quad);
        return index;
    }
    append(quad);
    keys_[slot] = key;
    firstIndex_[slot] = index;
    lastFirstIndex_ = index;
    // Example: the 513th distinct key makes used_ 513, and 1026 > 1024, so the table grows to 2048
    // slots.
    if (++used_ * 2 > keys_.size())
        grow();
    return index;
}

void QuadDictionary::grow()
{
    const std::vector<std::uint64_t> oldKeys = std::move(keys_);
    const std::vector<std::uint32_t> oldIndex = std::move(firstIndex_);
    // Every key is placed again, because its slot depends on the table's mask.
    keys_.assign(oldKeys.size() * 2, 0);
    firstIndex_.assign(oldIndex.size() * 2, Free);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldIndex[i] == Free)
            continue;
        const std::size_t slot = slotFor(oldKeys[i]);
        keys_[slot] = oldKeys[i];
        firstIndex_[slot] = oldIndex[i];
    }
}

} // namespace tsl
