#include "image/IlbmImageReader.h"

#include <cstring>

namespace tsl {

namespace {
constexpr std::size_t formHeaderSize = 12;
constexpr std::size_t chunkHeaderSize = 8;
constexpr std::size_t bitmapHeaderSize = 11; // up to the compression byte
constexpr int maskPlane = 1;                 // BMHD masking: a mask plane follows each row's planes

// Bytes of one plane row: one bit per pixel, rounded up to a whole 16-bit word.
std::size_t planeRowBytes(int width)
{
    return ((static_cast<std::size_t>(width) + 7) / 8 + 1) & ~std::size_t{1};
}
} // namespace

IlbmImageReader::IlbmImageReader(std::ostream& errors) : ImageReader("DeluxePaint ILBM/PBM", errors) {}

bool IlbmImageReader::parseFile()
{
    ByteView data = file();
    if (data.size() < formHeaderSize)
        return corrupt();
    const bool chunky = data.matches(8, "PBM ", 4);
    const bool planar = data.matches(8, "ILBM", 4);
    if (!data.matches(0, "FORM", 4) || !(chunky || planar)
        || std::uint64_t{data.be32(4)} + 8 != data.size())
        return corrupt();

    BitmapHeader header;
    bool bodySeen = false;
    std::size_t at = formHeaderSize;
    while (at < data.size()) {
        if (!data.has(at, chunkHeaderSize))
            return corrupt();
        const std::size_t length = data.be32(at + 4);
        const std::size_t dataStart = at + chunkHeaderSize;
        if (!data.has(dataStart, length))
            return corrupt();
        ByteView chunk = data.sub(dataStart, length);
        if (data.matches(at, "BMHD", 4)) {
            // A header after the body would give the picture another size
            // than its pixels have.
            if (bodySeen)
                return corrupt();
            if (!readBitmapHeader(chunk, header))
                return false;
        } else if (data.matches(at, "CMAP", 4)) {
            std::memcpy(palette.data(), chunk.data(), std::min<std::size_t>(chunk.size(), palette.size()));
        } else if (data.matches(at, "BODY", 4)) {
            if (bodySeen)
                return corrupt();
            bodySeen = true;
            if (!readBody(chunk, header, planar))
                return false;
        }
        at = dataStart + length + (length & 1);
    }
    // A form without a body has no picture; its user must not be handed an
    // empty pixel buffer for a picture of width × height.
    if (!bodySeen)
        return corrupt();
    return true;
}

bool IlbmImageReader::readBitmapHeader(ByteView chunk, BitmapHeader& header)
{
    if (chunk.size() < bitmapHeaderSize)
        return corrupt();
    width = chunk.be16(0);
    height = chunk.be16(2);
    header.seen = true;
    header.planes = chunk.u8(8);
    header.masking = chunk.u8(9);
    header.compression = chunk.u8(10);
    bitsPerPixel = 8;
    if (header.compression > 1 || (header.planes != 1 && header.planes != 8))
        return notSupported();
    return true;
}

bool IlbmImageReader::readBody(ByteView chunk, const BitmapHeader& header, bool planar)
{
    if (!header.seen || width == 0 || height == 0)
        return notSupported();
    // The stored rows as the published format lays them out: chunky rows
    // are padded to an even length; planar rows hold one plane row per
    // plane, and one more for a mask plane, which is skipped.
    std::size_t storedRow = planar
        ? planeRowBytes(width) * static_cast<std::size_t>(header.planes + (header.masking == maskPlane ? 1 : 0))
        : (static_cast<std::size_t>(width) + 1) & ~std::size_t{1};
    const std::size_t storedSize = storedRow * static_cast<std::size_t>(height);
    // Two bytes of byte run give at most 129: a body too short for its
    // picture is known corrupt before anything is allocated.
    const std::size_t mostUnpacked = header.compression == 1 ? chunk.size() / 2 * 129 + 1 : chunk.size();
    if (storedSize > mostUnpacked && std::int64_t{width} * height <= maxPixels)
        return corrupt();
    if (!allocatePixels())
        return false;
    std::vector<std::uint8_t> stored(storedSize);
    if (header.compression == 1) {
        if (!unpackByteRun(chunk, stored))
            return corrupt();
    } else {
        if (chunk.size() < stored.size())
            return corrupt();
        std::memcpy(stored.data(), chunk.data(), stored.size());
    }
    if (planar) {
        convertPlanar(stored, header);
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width, stored.data() + y * storedRow,
                        static_cast<std::size_t>(width));
    }
    return true;
}

bool IlbmImageReader::unpackByteRun(ByteView packed, std::vector<std::uint8_t>& out)
{
    ByteCursor in(packed);
    std::size_t written = 0;
    while (written < out.size()) {
        std::uint8_t control;
        if (!in.takeU8(control))
            return false;
        if (control & 0x80) {
            // 257 - n copies of the next byte, so 128 repeats it 129 times.
            std::uint8_t value;
            if (!in.takeU8(value))
                return false;
            std::size_t count = std::min<std::size_t>(257 - control, out.size() - written);
            std::memset(out.data() + written, value, count);
            written += count;
        } else {
            std::size_t count = std::size_t{control} + 1;
            const std::uint8_t* literal;
            if (!in.takeBytes(count, literal))
                return false;
            count = std::min(count, out.size() - written);
            std::memcpy(out.data() + written, literal, count);
            written += count;
        }
    }
    return true;
}

void IlbmImageReader::convertPlanar(const std::vector<std::uint8_t>& stored, const BitmapHeader& header)
{
    // The stored rows go into `pixels`, a buffer of their own, so a picture
    // whose converted rows are longer than its stored rows (1 plane) is not
    // overtaken by its own output.
    const std::size_t planeRow = planeRowBytes(width);
    const std::size_t storedRow = stored.size() / static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* rowPlanes = stored.data() + static_cast<std::size_t>(y) * storedRow;
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::size_t byte = static_cast<std::size_t>(x) / 8;
            const int bit = 7 - x % 8;
            std::uint8_t value = 0;
            for (int plane = 0; plane < header.planes; ++plane)
                value |= static_cast<std::uint8_t>(((rowPlanes[plane * planeRow + byte] >> bit) & 1) << plane);
            out[x] = value;
        }
    }
}

} // namespace tsl
