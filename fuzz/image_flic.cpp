// Fuzz target: the FlicImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/FlicImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader clears a picture of the header's size when it opens, and a
    // few bytes may ask for 16 million pixels (a black frame fills them all),
    // so most mutations of the size would spend the run clearing memory.
    // Pictures above a million pixels are left to the reader tests; the
    // refusal of those above 16 million needs no allocation and stays in.
    if (size >= 12) {
        const std::int64_t pixels = std::int64_t{data[8] | data[9] << 8} * (data[10] | data[11] << 8);
        if (pixels > (std::int64_t{1} << 20) && pixels <= tsl::ImageReader::maxPixels)
            return 0;
    }
    return tsl::fuzz::readImage<tsl::FlicImageReader>("f.flc", data, size);
}
