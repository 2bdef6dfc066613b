// Fuzz target: the BmpImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/BmpImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tsl::fuzz::readImage<tsl::BmpImageReader>("f.bmp", data, size);
}
