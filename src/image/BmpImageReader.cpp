#include "image/BmpImageReader.h"

#include <cstring>

namespace tsl {

namespace {
constexpr std::size_t headersSize = 54;
constexpr std::uint16_t bitmapType = 0x4D42; // "BM"
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t uncompressed = 0;
constexpr std::uint32_t rle8 = 1;
} // namespace

BmpImageReader::BmpImageReader(std::ostream& errors) : ImageReader("Windows DIB", errors) {}

bool BmpImageReader::parseFile()
{
    ByteView data = file();
    if (data.size() < headersSize)
        return corrupt();
    const std::uint32_t compression = data.le32(30);
    bool accepted = data.le16(0) == bitmapType && data.le16(26) == 1 && data.le16(28) == 8
        && (compression == uncompressed || compression == rle8) && data.le32(2) == data.size()
        && data.le32(14) == infoHeaderSize;
    const auto signedWidth = static_cast<std::int32_t>(data.le32(18));
    const auto signedHeight = static_cast<std::int32_t>(data.le32(22));
    // A top-down bitmap (negative height) is not read; its height is never
    // taken as a size.
    if (!accepted || signedHeight < 0)
        return notSupported();
    width = signedWidth;
    height = signedHeight;

    // 256 entries of blue, green, red, unused from offset 54. Only bytes that
    // lie inside the file and before the pixel data are palette entries; a
    // shorter colour table leaves the remaining entries black instead of
    // taking colours from the pixel data or from beyond the file.
    const std::size_t pixelOffset = data.le32(10);
    const std::size_t paletteEnd = std::min(data.size(), std::max(pixelOffset, headersSize));
    for (std::size_t entry = 0; entry < 256; ++entry) {
        std::size_t at = headersSize + entry * 4;
        if (at + 4 > paletteEnd)
            break;
        palette[entry * 3] = data.u8(at + 2);
        palette[entry * 3 + 1] = data.u8(at + 1);
        palette[entry * 3 + 2] = data.u8(at);
    }

    if (!allocatePixels())
        return false;
    if (pixelOffset < headersSize || pixelOffset > data.size())
        return corrupt();
    bool decoded = compression == rle8 ? decodeRle8(pixelOffset) : readUncompressed(pixelOffset);
    if (!decoded)
        return corrupt();
    bitsPerPixel = 8;
    return true;
}

bool BmpImageReader::readUncompressed(std::size_t pixelOffset)
{
    const std::size_t rowWidth = static_cast<std::size_t>(width);
    const std::size_t storedRow = (rowWidth + 3) & ~std::size_t{3};
    ByteView data = file();
    for (int row = 0; row < height; ++row) {
        std::size_t at = pixelOffset + static_cast<std::size_t>(row) * storedRow;
        if (!data.has(at, rowWidth))
            return false;
        std::memcpy(rowFromBottom(row), data.data() + at, rowWidth);
    }
    return true;
}

bool BmpImageReader::decodeRle8(std::size_t pixelOffset)
{
    ByteCursor codes(file(), pixelOffset);
    // The position is (x, row) with the row counted from the bottom; x may
    // stand at the row's end, where an end of line usually follows. A run or
    // literal that passes the row's end goes on at the start of the row above,
    // as one stream of pixels; nothing is ever written outside the image.
    int x = 0;
    int row = 0;
    auto write = [&](std::size_t count, const std::uint8_t* literal, std::uint8_t value) {
        while (count > 0) {
            if (x == width) {
                x = 0;
                ++row;
            }
            if (row >= height)
                return false;
            std::size_t piece = std::min(count, static_cast<std::size_t>(width - x));
            std::uint8_t* out = rowFromBottom(row) + x;
            if (literal) {
                std::memcpy(out, literal, piece);
                literal += piece;
            } else {
                std::memset(out, value, piece);
            }
            x += static_cast<int>(piece);
            count -= piece;
        }
        return true;
    };
    while (row < height) {
        std::uint8_t count, value;
        if (!codes.takeU8(count) || !codes.takeU8(value))
            return false;
        if (count > 0) {
            if (!write(count, nullptr, value))
                return false;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++row;
            break;
        case 1: // end of bitmap
            return true;
        case 2: { // delta: right and up
            std::uint8_t dx, dy;
            if (!codes.takeU8(dx) || !codes.takeU8(dy))
                return false;
            x += dx;
            row += dy;
            if (x > width || row >= height)
                return false; // a skip that leaves the image
            break;
        }
        default: { // literal pixels, padded to an even count
            const std::uint8_t* literal = nullptr;
            if (!codes.takeBytes(value, literal) || !write(value, literal, 0))
                return false;
            if (value & 1) {
                std::uint8_t padding;
                if (!codes.takeU8(padding))
                    return false;
            }
            break;
        }
        }
    }
    // The rows ran out before the end of bitmap. Encoders commonly close the
    // top row with an end of line and then the end of bitmap, which the
    // published format allows: that end of bitmap completes the picture.
    std::uint8_t count, value;
    return row == height && x == 0 && codes.takeU8(count) && codes.takeU8(value) && count == 0 && value == 1;
}

} // namespace tsl
