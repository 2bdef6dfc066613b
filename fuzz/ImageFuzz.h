#pragma once
// The body shared by the image reader fuzz targets: open the bytes as a
// file of the reader's kind, then fetch frames as the tileset compiler does.
#include "image/ImageReader.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace tsl::fuzz {

// Enough frames to reach every page and chunk kind of a small input while
// keeping each run quick.
constexpr int framesToFetch = 40;

template <class Reader>
int readImage(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::ostream discard(nullptr); // the failure texts go nowhere
    Reader reader(discard);
    if (!reader.openBytes(name, std::vector<std::uint8_t>(data, data + size)))
        return 0;
    const int frames = std::min(reader.frameCount(), framesToFetch);
    for (int frame = 0; frame < frames; ++frame) {
        reader.nextFrame();
        // What the compiler reads after each frame must be all there.
        if (reader.pixels.size() != static_cast<std::size_t>(reader.width) * static_cast<std::size_t>(reader.height))
            __builtin_trap();
    }
    return 0;
}

} // namespace tsl::fuzz
