#include "image/PcxImageReader.h"

#include "image/FillPatterns.h"

#include <cstring>

#include <emmintrin.h>

namespace tsl {

namespace {
constexpr std::size_t headerSize = 128;
constexpr std::size_t paletteTrailerSize = 769; // the marker byte 12 and 768 palette bytes
constexpr std::uint8_t paletteMarker = 12;
constexpr int longestRun = 63;

} // namespace

PcxImageReader::PcxImageReader(std::ostream& errors) : ImageReader("ZSoft PCX", errors) {}

bool PcxImageReader::parseFile()
{
    ByteView data = file();
    if (data.size() < headerSize)
        return corrupt();
    width = static_cast<int>(data.le16(8)) - static_cast<int>(data.le16(4)) + 1;
    height = static_cast<int>(data.le16(10)) - static_cast<int>(data.le16(6)) + 1;
    bool accepted = data.u8(1) == 5 && data.u8(2) == 1 && data.u8(3) == 8 && data.u8(65) == 1
        && data.le16(66) == width && data.size() >= headerSize + paletteTrailerSize
        && data.u8(data.size() - paletteTrailerSize) == paletteMarker;
    if (!accepted)
        return notSupported();

    const std::size_t paletteStart = data.size() - 768;
    std::memcpy(palette.data(), data.data() + paletteStart, 768);

    // The runs lie between the header and the palette trailer. Two bytes
    // give at most 63 pixels, so a picture that needs more than that bound
    // is known corrupt before anything is allocated.
    ByteView runs = data.sub(headerSize, data.size() - paletteTrailerSize - headerSize);
    if (width > 0 && height > 0
        && std::int64_t{width} * height > static_cast<std::int64_t>(runs.size()) * longestRun)
        return corrupt();
    if (!allocatePixels(Clear::NoDecoderWritesAll))
        return false;
    if (!decodeRuns(runs)) {
        pixels.clear(); // not all written
        return corrupt();
    }
    bitsPerPixel = 8;
    return true;
}

namespace {

// Bit i set for each byte i of the 64 with both top bits set (0xC0 and up).
std::uint64_t highBytes(const std::uint8_t* bytes)
{
    const __m128i threshold = _mm_set1_epi8(static_cast<char>(0xC0));
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part * 16));
        const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(chunk, threshold), chunk);
        mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(high))) << (part * 16);
    }
    return mask;
}

constexpr std::uint64_t evenBits = 0x5555555555555555ull;

// For each 8-bit mask, 8 bytes that are 0xFF where its bit is set.
struct MaskBytes {
    std::uint64_t of[256];
    MaskBytes()
    {
        for (unsigned mask = 0; mask < 256; ++mask) {
            of[mask] = 0;
            for (unsigned bit = 0; bit < 8; ++bit)
                if (mask & (1u << bit))
                    of[mask] |= std::uint64_t{0xFF} << (bit * 8);
        }
    }
};

const MaskBytes& maskBytes()
{
    static const MaskBytes table;
    return table;
}

// The pixel count of each of the 64 bytes at `in` as a writer: a run's value
// takes the length from the marker before it, a plain pixel counts 1 (the
// other bytes' counts are not used). Worked out 8 bytes at a time, so the
// write loop reads a count instead of working it out per write. in[-1] must
// be readable.
void pixelCounts(const std::uint8_t* in, std::uint64_t values, const MaskBytes& table, std::uint8_t* counts)
{
    constexpr std::uint64_t lengthBits = 0x3F3F3F3F3F3F3F3Full;
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    for (int part = 0; part < 8; ++part) {
        std::uint64_t before;
        std::memcpy(&before, in + part * 8 - 1, 8);
        const std::uint64_t isValue = table.of[(values >> (part * 8)) & 0xFF];
        const std::uint64_t count = (before & lengthBits & isValue) | (ones & ~isValue);
        std::memcpy(counts + part * 8, &count, 8);
    }
}

// The bulk of a run stream; see decodeRuns. Returns with `in` and `out` at
// the first code and pixel left for the careful tail.
template <class Fill>
__attribute__((always_inline)) inline void decodeBlocks(const std::uint8_t*& inRef, const std::uint8_t* inEnd,
                                                        std::uint8_t*& outRef, std::uint8_t* outEnd)
{
    const std::uint8_t* in = inRef;
    std::uint8_t* out = outRef;
    // The bulk of the picture, 64 code bytes at a time. Which bytes are run
    // markers follows from the bytes alone: the byte after a marker is its
    // value, and every other byte with both top bits set is a marker. So in a
    // stretch of such bytes that starts right after a plain pixel or a value,
    // markers and values alternate, markers first. Marker, value and plain
    // pixel masks come from a few word operations; the writes then go from
    // one pixel or value to the next without a branch on the data, which in
    // drawn pictures mixes runs and plain pixels in no order a branch
    // predictor could follow. A block writes at most 32 runs of 63 pixels
    // plus the 64 bytes a fill may write ahead, so the room is checked once.
    constexpr std::size_t roomForBlock = 32 * 63 + 64;
    const FillPatterns& patterns = fillPatterns();
    const MaskBytes& table = maskBytes();
    std::uint64_t valueFirst = 0; // 1 when the previous block ended with a marker
    while (inEnd - in >= 64 && static_cast<std::size_t>(outEnd - out) >= roomForBlock) {
        const std::uint64_t allHigh = highBytes(in);
        const std::uint64_t high = allHigh & ~valueFirst;
        const std::uint64_t stretchStarts = high & ~(high << 1);
        const std::uint64_t evenStretches = high & ~(high + (stretchStarts & evenBits));
        const std::uint64_t markers = (evenStretches & evenBits) | (high & ~evenStretches & ~evenBits);
        const std::uint64_t values = markers << 1 | valueFirst;
        std::uint64_t writers = values | (~allHigh & ~values); // values and plain pixels
        // in[-1] is the last header byte before the first block: always
        // inside the file data, and unused there since the stream opens
        // with a code.
        alignas(8) std::uint8_t counts[64];
        pixelCounts(in, values, table, counts);
        while (writers != 0) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(writers));
            writers &= writers - 1;
            const std::size_t count = counts[at];
            // 32 bytes for any run up to that length (the usual ones), 64 for
            // longer: what lies past the run is overwritten by the codes that
            // follow.
            Fill::fill32(out, patterns, in[at]);
            if (count > 32)
                Fill::fill32(out + 32, patterns, in[at]);
            out += count;
        }
        valueFirst = markers >> 63;
        in += 64;
    }
    if (valueFirst)
        --in; // the run's value is still to come: the tail reads the marker again
    inRef = in;
    outRef = out;
}

// The loop built for processors with 32-byte stores, chosen at run time.
__attribute__((target("avx2"))) void decodeBlocksAvx2(const std::uint8_t*& in, const std::uint8_t* inEnd,
                                                      std::uint8_t*& out, std::uint8_t* outEnd)
{
    decodeBlocks<WideFill>(in, inEnd, out, outEnd);
}

void decodeBlocksPlain(const std::uint8_t*& in, const std::uint8_t* inEnd, std::uint8_t*& out, std::uint8_t* outEnd)
{
    decodeBlocks<SseFill>(in, inEnd, out, outEnd);
}

} // namespace

bool PcxImageReader::decodeRuns(ByteView runs)
{
    std::uint8_t* out = pixels.data();
    std::uint8_t* const outEnd = out + pixels.size();
    const std::uint8_t* in = runs.data();
    const std::uint8_t* const inEnd = in + runs.size();
    if (processorHasAvx2())
        decodeBlocksAvx2(in, inEnd, out, outEnd);
    else
        decodeBlocksPlain(in, inEnd, out, outEnd);

    // The last pixels, with every run cut to what is missing.
    while (out < outEnd) {
        if (in == inEnd)
            return false;
        const std::uint8_t b = *in++;
        if ((b & 0xC0) != 0xC0) {
            *out++ = b;
            continue;
        }
        if (in == inEnd)
            return false;
        const std::size_t length = std::min<std::size_t>(b & 63, static_cast<std::size_t>(outEnd - out));
        std::memset(out, *in++, length);
        out += length;
    }
    return true;
}

} // namespace tsl
