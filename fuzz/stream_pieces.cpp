// Compresses a stream built from the bytes both ways: piece by piece on
// worker threads and serially on one. The two must be the same bytes, and
// the workers' stream must inflate (adler-32 checked) to the input.
//
// The bytes are a recipe, so that a few kilobytes of fuzz input make streams
// of several 16 KiB pieces: the first two give the length (up to 3 pieces
// and a bit) and the compression level, the rest are read in turn as commands: a literal run of the
// next bytes, or a copy of earlier stream bytes from up to 36 KiB back,
// which puts matches across piece borders and at the window's far end.
// Four pieces hold a run of three and a second run primed with the 32 KiB
// before it; longer streams would only keep zlib busy longer per input.
#include "codec/PieceDeflate.h"
#include "codec/StreamCodec.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

namespace {

// Built a run at a time with memcpy: a loop per byte would spend most of
// the fuzzer's time in its own comparison hooks instead of in the codec.
void streamFrom(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& stream)
{
    const std::size_t length = (std::size_t(data[0]) % 4) * tsl::StreamCodec::PieceSize
                               + (std::size_t(data[1]) << 6) % tsl::StreamCodec::PieceSize;
    stream.resize(length);
    std::uint8_t* out = stream.data();
    const std::uint8_t* recipe = data + 2;
    const std::size_t recipeSize = size - 2;
    std::size_t at = 0;   // next recipe byte, cyclic
    std::size_t made = 0; // stream bytes so far
    auto next = [&] {
        if (recipeSize == 0)
            return std::uint8_t(0);
        const std::uint8_t b = recipe[at];
        at = at + 1 == recipeSize ? 0 : at + 1;
        return b;
    };
    while (made < length) {
        const std::uint8_t command = next();
        const std::size_t run = std::min<std::size_t>(1 + (command & 0x3F) * ((command & 0x40) ? 8 : 1), length - made);
        if ((command & 0x80) && made > 0) {
            const std::size_t high = next();
            const std::size_t far = (high << 8 | next()) * 37u;
            const std::size_t distance = 1 + far % std::min<std::size_t>(made, 36864);
            // A copy that overlaps itself repeats its first `distance` bytes.
            for (std::size_t done = 0; done < run;) {
                const std::size_t chunk = std::min(run - done, distance);
                std::memcpy(out + made + done, out + made + done - distance, chunk);
                done += chunk;
            }
        } else if (recipeSize == 0) {
            std::memset(out + made, 0, run);
        } else {
            for (std::size_t done = 0; done < run;) {
                const std::size_t chunk = std::min(run - done, recipeSize - at);
                std::memcpy(out + made + done, recipe + at, chunk);
                done += chunk;
                at = (at + chunk) % recipeSize;
            }
        }
        made += run;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static tsl::CompressionWorkers workers(2);
    // The buffers stay from input to input: fresh ones would cost each input
    // more page faults than compressing its stream.
    static std::vector<std::uint8_t> stream, serial, pieces, back;
    streamFrom(data, size, stream);

    // Every level that the codec gives to the workers (4 to 9; the files
    // use 9). The lower levels search shorter match chains, so the fuzzer
    // gets through far more inputs than at level 9 alone.
    const int level = 4 + (data[0] / 4) % 6;
    serial.clear();
    pieces.clear();
    tsl::StreamCodec::writeSerial(serial, stream.data(), stream.size(), level);
    // Runs of one to three pieces per deflate state.
    tsl::deflatePiecesOnWorkers(pieces, stream.data(), stream.size(), level, workers, {}, 1 + data[1] % 3);

    back.resize(stream.size() + 1);
    uLongf backSize = static_cast<uLongf>(back.size());
    if (uncompress(back.data(), &backSize, pieces.data(), static_cast<uLong>(pieces.size())) != Z_OK
        || backSize != stream.size() || !std::equal(stream.begin(), stream.end(), back.begin()))
        std::abort();
    if (pieces != serial)
        std::abort();
    return 0;
}
