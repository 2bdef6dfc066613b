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
// Pixels decoded per input at most: 40 frames of 320 x 200. A few header
// bytes can describe a picture of 16 million pixels that a frame fills whole
// (FLIC's black frame, RLE8's end of bitmap); forty of them would make one
// input take a second. Users open one picture, so the bound is the harness's.
constexpr std::int64_t pixelsToDecode = std::int64_t{framesToFetch} * 320 * 200;

template <class Reader>
int readImage(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::ostream discard(nullptr); // the failure texts go nowhere
    Reader reader(discard);
    if (!reader.openBytes(name, std::vector<std::uint8_t>(data, data + size)))
        return 0;
    const std::int64_t picture = std::max<std::int64_t>(std::int64_t{reader.width} * reader.height, 1);
    const int frames = static_cast<int>(
        std::min<std::int64_t>({reader.frameCount(), framesToFetch, std::max<std::int64_t>(1, pixelsToDecode / picture)}));
    for (int frame = 0; frame < frames; ++frame) {
        reader.nextFrame();
        // What the compiler reads after each frame must be all there.
        if (reader.pixels.size() != static_cast<std::size_t>(reader.width) * static_cast<std::size_t>(reader.height))
            __builtin_trap();
    }
    return 0;
}

} // namespace tsl::fuzz
