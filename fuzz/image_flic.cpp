// Fuzz target: the FlicImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/FlicImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tsl::fuzz::readImage<tsl::FlicImageReader>("f.flc", data, size);
}
