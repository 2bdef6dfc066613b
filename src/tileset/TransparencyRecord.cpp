#include "tileset/TransparencyRecord.h"

#include "tileset/TileRecord.h"
#include "tileset/TilesetFormat.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsl {

std::uint32_t opaqueBits(const std::uint8_t* row)
{
#if defined(__SSE2__)
    // Sixteen pixels at a time: a byte is transparent when min(b, 1) == b.
    const __m128i one = _mm_set1_epi8(1);
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16));
    std::uint32_t transparentLow = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(low, one), low)));
    std::uint32_t transparentHigh =
        std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(high, one), high)));
    return ~(transparentLow | transparentHigh << 16);
#else
    std::uint32_t word = 0;
    for (int x = 0; x < TileSize; ++x)
        word |= std::uint32_t(row[x] >= 2) << x;
    return word;
#endif
}

std::size_t appendTransparencyRecord(const std::uint8_t* image, std::vector<std::uint8_t>& out)
{
    std::uint8_t record[MaxTransparencyRecordBytes];
    std::uint32_t words[TileSize];
    for (int y = 0; y < TileSize; ++y) {
        words[y] = opaqueBits(image + y * TileSize);
        writeLe32(record + 4 * y, words[y]);
    }
    std::size_t length = 4 * TileSize;
    for (int y = 0; y < TileSize; ++y) {
        // Runs read straight off the row word: skip = transparent pixels
        // before the next opaque one, run = opaque pixels after them.
        const std::size_t countAt = length++;
        std::uint8_t pairs = 0;
        std::uint64_t rest = words[y]; // 64 bits so a shift by 32 is defined
        while (rest != 0) {
            int skip = std::countr_zero(rest);
            rest >>= skip;
            int run = std::countr_one(rest);
            rest >>= run;
            record[length++] = static_cast<std::uint8_t>(skip);
            record[length++] = static_cast<std::uint8_t>(run);
            ++pairs;
        }
        record[countAt] = pairs;
    }
    out.insert(out.end(), record, record + length);
    return length;
}

} // namespace tsl
