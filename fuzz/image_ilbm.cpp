// Fuzz target: the IlbmImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/IlbmImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tsl::fuzz::readImage<tsl::IlbmImageReader>("f.lbm", data, size);
}
