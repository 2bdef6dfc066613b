// Fuzz target: the AnmImageReader on arbitrary bytes.
#include "ImageFuzz.h"
#include "image/AnmImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tsl::fuzz::readImage<tsl::AnmImageReader>("f.anm", data, size);
}
