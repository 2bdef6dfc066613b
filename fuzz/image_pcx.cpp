// Fuzz target: the PcxImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/PcxImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tsl::fuzz::readImage<tsl::PcxImageReader>("f.pcx", data, size);
}
