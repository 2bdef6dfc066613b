#include "image/BmpImageReader.h"

#include "image/FillPatterns.h"

#include <algorithm>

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

    if (pixelOffset < headersSize || pixelOffset > data.size())
        return corrupt();
    // Both decoders write every pixel, rows skipped by RLE8 codes included.
    if (!allocatePixels(Clear::NoDecoderWritesAll))
        return false;
    bool decoded = compression == rle8 ? decodeRle8(pixelOffset) : readUncompressed(pixelOffset);
    if (!decoded) {
        pixels.clear(); // half-decoded, and maybe not all written
        return corrupt();
    }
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

namespace {

// Decodes RLE8 codes into a bottom-up bitmap held in top-down rows.
//
// The position is (x, row), the row counted from the bottom; x may stand at
// the row's end, where an end of line usually follows. A run or literal that
// passes the row's end goes on at the start of the row above, as one stream
// of pixels; nothing is ever written outside the image.
//
// The decoder writes every pixel, so `pixels` need not be cleared first:
// pixels passed over by an end of line, a delta or the end of bitmap are
// set to 0, as the published format wants. Most codes are short runs and
// literals well inside a row: those are written 32 bytes at a time, which
// may leave bytes past the run ahead of x in the current row; the same
// clearing covers them before the position passes them.
class Rle8Decoder {
public:
    Rle8Decoder(std::uint8_t* pixels, int width, int height, ByteView codes, std::size_t start)
        : pixels_(pixels), width_(width), height_(height), in_(codes.data() + start),
          inEnd_(codes.data() + codes.size())
    {
        rowStart_ = rowFromBottom(0);
    }

    // False when the codes contradict the picture (corrupt).
    bool run()
    {
        const FillPatterns& patterns = fillPatterns();
        // The longest code with the bytes a 32-byte copy may read past it.
        constexpr std::ptrdiff_t longestCode = 2 + 255 + 1 + 32;
        while (row_ < height_) {
            if (inEnd_ - in_ >= longestCode) {
                // Runs and literals of up to 32 pixels well inside the row:
                // one 32-byte write each.
                const std::uint8_t count = in_[0];
                const std::uint8_t value = in_[1];
                if (count != 0 && count <= 32 && x_ + 32 <= width_) {
                    fill32(rowStart_ + x_, patterns, value);
                    x_ += count;
                    in_ += 2;
                    continue;
                }
                if (count == 0 && value >= 3 && x_ + ((value + 31) & ~31) <= width_) {
                    for (int done = 0; done < value; done += 32)
                        copy32(rowStart_ + x_ + done, in_ + 2 + done);
                    x_ += value;
                    in_ += 2 + value + (value & 1);
                    continue;
                }
                if (count == 0 && value == 0) { // end of line
                    clearTo(0, row_ + 1);
                    in_ += 2;
                    continue;
                }
            }
            bool endOfBitmap = false;
            if (!carefulCode(endOfBitmap))
                return false;
            if (endOfBitmap)
                return true;
        }
        // The rows ran out before the end of bitmap. Encoders commonly close
        // the top row with an end of line and then the end of bitmap, which
        // the published format allows: that end of bitmap completes the picture.
        return row_ == height_ && x_ == 0 && inEnd_ - in_ >= 2 && in_[0] == 0 && in_[1] == 1;
    }

private:
    std::uint8_t* rowFromBottom(int bitmapRow) const
    {
        return pixels_ + static_cast<std::size_t>(height_ - 1 - bitmapRow) * static_cast<std::size_t>(width_);
    }

    // Sets the pixels from the position up to (x, row), in the order of the
    // bitmap, to 0 and moves there.
    void clearTo(int x, int row)
    {
        if (row == row_) {
            std::memset(rowStart_ + x_, 0, static_cast<std::size_t>(x - x_));
            x_ = x;
            return;
        }
        std::memset(rowStart_ + x_, 0, static_cast<std::size_t>(width_ - x_));
        for (int between = row_ + 1; between < std::min(row, height_); ++between)
            std::memset(rowFromBottom(between), 0, static_cast<std::size_t>(width_));
        row_ = row;
        x_ = 0;
        if (row_ < height_) {
            rowStart_ = rowFromBottom(row_);
            std::memset(rowStart_, 0, static_cast<std::size_t>(x));
            x_ = x;
        }
    }

    // The current row is full: go on at the start of the row above.
    void nextRow()
    {
        x_ = 0;
        if (++row_ < height_)
            rowStart_ = rowFromBottom(row_);
    }

    bool take(std::uint8_t& value)
    {
        if (in_ == inEnd_)
            return false;
        value = *in_++;
        return true;
    }

    // Writes exactly `count` pixels, going on in the rows above.
    bool write(std::size_t count, const std::uint8_t* literal, std::uint8_t value)
    {
        while (count > 0) {
            if (x_ == width_)
                nextRow();
            if (row_ >= height_)
                return false; // past the end of the image
            const std::size_t piece = std::min(count, static_cast<std::size_t>(width_ - x_));
            if (literal) {
                std::memcpy(rowStart_ + x_, literal, piece);
                literal += piece;
            } else {
                std::memset(rowStart_ + x_, value, piece);
            }
            x_ += static_cast<int>(piece);
            count -= piece;
        }
        return true;
    }

    // One code read byte by byte with every check.
    bool carefulCode(bool& endOfBitmap)
    {
        std::uint8_t count, value;
        if (!take(count) || !take(value))
            return false;
        if (count > 0)
            return write(count, nullptr, value);
        switch (value) {
        case 0: // end of line
            clearTo(0, row_ + 1);
            return true;
        case 1: // end of bitmap: the rest of the picture is 0
            clearTo(0, height_);
            endOfBitmap = true;
            return true;
        case 2: { // delta: right and up
            std::uint8_t dx, dy;
            if (!take(dx) || !take(dy))
                return false;
            if (x_ + dx > width_ || row_ + dy >= height_)
                return false; // a skip that leaves the image
            clearTo(x_ + dx, row_ + dy);
            return true;
        }
        default: { // literal pixels, padded to an even count
            if (inEnd_ - in_ < value)
                return false;
            const std::uint8_t* literal = in_;
            in_ += value;
            if (!write(value, literal, 0))
                return false;
            std::uint8_t padding;
            return !(value & 1) || take(padding);
        }
        }
    }

    std::uint8_t* const pixels_;
    const int width_;
    const int height_;
    const std::uint8_t* in_;
    const std::uint8_t* const inEnd_;
    int x_ = 0;
    int row_ = 0;
    std::uint8_t* rowStart_ = nullptr;
};

} // namespace

bool BmpImageReader::decodeRle8(std::size_t pixelOffset)
{
    return Rle8Decoder(pixels.data(), width, height, file(), pixelOffset).run();
}

} // namespace tsl
