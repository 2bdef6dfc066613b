#include "tileset/TransparencyRecord.h"

#include "tileset/TileRecord.h"
#include "tileset/TilesetFormat.h"

namespace tsl {

namespace {
bool opaque(std::uint8_t index) { return index >= 2; }
} // namespace

std::size_t appendTransparencyRecord(const std::uint8_t* image, std::vector<std::uint8_t>& out)
{
    const std::size_t start = out.size();
    out.resize(start + 4 * TileSize);
    for (int y = 0; y < TileSize; ++y) {
        std::uint32_t word = 0;
        for (int x = 0; x < TileSize; ++x)
            if (opaque(image[y * TileSize + x]))
                word |= 1u << x;
        writeLe32(out.data() + start + 4 * y, word);
    }
    for (int y = 0; y < TileSize; ++y) {
        const std::uint8_t* row = image + y * TileSize;
        const std::size_t countAt = out.size();
        out.push_back(0);
        int x = 0;
        while (x < TileSize) {
            int skip = 0;
            while (x < TileSize && !opaque(row[x])) {
                ++skip;
                ++x;
            }
            if (x == TileSize)
                break; // trailing transparent pixels are not recorded
            int run = 0;
            while (x < TileSize && opaque(row[x])) {
                ++run;
                ++x;
            }
            out.push_back(static_cast<std::uint8_t>(skip));
            out.push_back(static_cast<std::uint8_t>(run));
            ++out[countAt];
        }
    }
    return out.size() - start;
}

} // namespace tsl
