#include "image/PcxImageReader.h"

#include <cstring>

#include <emmintrin.h>

namespace tsl {

namespace {
constexpr std::size_t headerSize = 128;
constexpr std::size_t paletteTrailerSize = 769; // the marker byte 12 and 768 palette bytes
constexpr std::uint8_t paletteMarker = 12;
constexpr int longestRun = 63;

// Writes 32 (or, for a longer run, 64) copies of `value` from `out`: more
// than the run needs, so short runs need no branch on their length. The
// bytes past the run are overwritten by the codes that follow.
inline void fillAhead(std::uint8_t* out, std::uint8_t value, std::size_t length)
{
    const __m128i fill = _mm_set1_epi8(static_cast<char>(value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), fill);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), fill);
    if (length > 32) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), fill);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), fill);
    }
}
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
    if (!allocatePixels())
        return false;
    if (!decodeRuns(runs))
        return corrupt();
    bitsPerPixel = 8;
    return true;
}

bool PcxImageReader::decodeRuns(ByteView runs)
{
    std::uint8_t* out = pixels.data();
    std::uint8_t* const outEnd = out + pixels.size();
    const std::uint8_t* in = runs.data();
    const std::uint8_t* const inEnd = in + runs.size();
    // The bulk of the picture, one input byte per step without branches on
    // the data: in drawn pictures runs and plain pixels alternate in no
    // order a branch predictor could follow. A byte is a run's value when
    // the byte before it was a run marker, a run marker when it has its top
    // two bits set and is no value, and a plain pixel otherwise; so the only
    // state carried from byte to byte is one bit and the run length.
    if (pixels.size() >= 64) {
        std::uint8_t* const fastEnd = outEnd - 64;
        std::size_t afterMarker = 0; // 1 when the previous byte was a run marker
        std::size_t runLength = 0;
        while (out <= fastEnd && in < inEnd) {
            const std::uint8_t b = *in++;
            const std::size_t marker = (b >> 6) == 3 ? 1 : 0;
            const std::size_t plain = (1 - afterMarker) & (1 - marker);
            const std::size_t count = afterMarker * runLength + plain;
            fillAhead(out, b, count);
            out += count;
            runLength = b & 63;
            afterMarker = marker & (1 - afterMarker);
        }
        if (afterMarker)
            --in; // the run's value is still to come: the tail reads the marker again
    }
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
