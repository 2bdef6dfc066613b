#include "image/PcxImageReader.h"

#include <cstring>

namespace tsl {

namespace {
constexpr std::size_t headerSize = 128;
constexpr std::size_t paletteTrailerSize = 769; // the marker byte 12 and 768 palette bytes
constexpr std::uint8_t paletteMarker = 12;
constexpr int longestRun = 63;

// Length of the stretch of plain pixel bytes (top two bits not both set) at
// the start of `bytes`, looked at eight bytes at a time: literal stretches
// are copied in one piece instead of byte by byte.
std::size_t literalStretch(const std::uint8_t* bytes, std::size_t available)
{
    std::size_t length = 0;
    while (length + 8 <= available) {
        std::uint64_t word;
        std::memcpy(&word, bytes + length, 8);
        // Bit 7 of a byte is set in `both` when its bits 7 and 6 are both set.
        std::uint64_t both = word & (word << 1) & 0x8080808080808080ull;
        if (both != 0)
            break;
        length += 8;
    }
    while (length < available && (bytes[length] & 0xC0) != 0xC0)
        ++length;
    return length;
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
    std::size_t missing = pixels.size();
    const std::uint8_t* in = runs.data();
    std::size_t available = runs.size();
    while (missing > 0) {
        if (available == 0)
            return false;
        std::uint8_t b = *in;
        if ((b & 0xC0) == 0xC0) {
            if (available < 2)
                return false;
            std::size_t length = std::min<std::size_t>(b & 63, missing);
            std::memset(out, in[1], length);
            out += length;
            missing -= length;
            in += 2;
            available -= 2;
        } else {
            std::size_t length = std::min(literalStretch(in, std::min(available, missing)), missing);
            std::memcpy(out, in, length);
            out += length;
            missing -= length;
            in += length;
            available -= length;
        }
    }
    return true;
}

} // namespace tsl
