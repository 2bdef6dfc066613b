// Fuzz target: the PngImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/PngImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tsl::fuzz::readImage<tsl::PngImageReader>("f.png", data, size);
}
