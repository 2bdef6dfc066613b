// Compresses a stream built from the bytes both ways: piece by piece on
// worker threads and serially on one. The two must be the same bytes, and
// the workers' stream must inflate (adler-32 checked) to the input.
//
// The bytes are a recipe, so that a few kilobytes of fuzz input make streams
// of several 16 KiB pieces: the first two give the length (up to 6 pieces
// and a bit), the rest are read in turn as commands: a literal run of the
// next bytes, or a copy of earlier stream bytes from up to 36 KiB back,
// which puts matches across piece borders and at the window's far end.
#include "codec/PieceDeflate.h"
#include "codec/StreamCodec.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> streamFrom(const std::uint8_t* data, std::size_t size)
{
    const std::size_t length = (std::size_t(data[0]) % 7) * tsl::StreamCodec::PieceSize
                               + (std::size_t(data[1]) << 6) % tsl::StreamCodec::PieceSize;
    std::vector<std::uint8_t> stream;
    stream.reserve(length);
    const std::uint8_t* recipe = data + 2;
    const std::size_t recipeSize = size - 2;
    std::size_t at = 0;
    auto next = [&] { return recipeSize == 0 ? std::uint8_t(0) : recipe[at++ % recipeSize]; };
    while (stream.size() < length) {
        const std::uint8_t command = next();
        const std::size_t run = 1 + (command & 0x3F) * ((command & 0x40) ? 8 : 1);
        if ((command & 0x80) && !stream.empty()) {
            const std::size_t high = next();
            const std::size_t far = (high << 8 | next()) * 37u;
            const std::size_t distance = 1 + far % std::min<std::size_t>(stream.size(), 36864);
            for (std::size_t k = 0; k < run && stream.size() < length; ++k)
                stream.push_back(stream[stream.size() - distance]);
        } else {
            for (std::size_t k = 0; k < run && stream.size() < length; ++k)
                stream.push_back(next());
        }
    }
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static tsl::CompressionWorkers workers(2);
    const std::vector<std::uint8_t> stream = streamFrom(data, size);

    std::vector<std::uint8_t> serial, pieces;
    tsl::StreamCodec::writeSerial(serial, stream.data(), stream.size());
    // Runs of one to three pieces per deflate state.
    tsl::deflatePiecesOnWorkers(pieces, stream.data(), stream.size(), tsl::StreamCodec::FileCompressionLevel, workers,
                                {}, 1 + data[1] % 3);

    std::vector<std::uint8_t> back(stream.size() + 1);
    uLongf backSize = static_cast<uLongf>(back.size());
    if (uncompress(back.data(), &backSize, pieces.data(), static_cast<uLong>(pieces.size())) != Z_OK
        || backSize != stream.size() || !std::equal(stream.begin(), stream.end(), back.begin()))
        std::abort();
    if (pieces != serial)
        std::abort();
    return 0;
}
