#include "image/BmpImageReader.h"

#include "image/FillPatterns.h"

#include <algorithm>

#include <cstring>

#include <emmintrin.h>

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
    // A few header bytes must not cost a picture-sized allocation: a file too
    // short for its uncompressed rows is refused before any (RLE8 codes can
    // cover a picture of any size with a few bytes, so they get no such bound).
    if (!checkPictureSize())
        return false;
    if (compression == uncompressed && !holdsUncompressedRows(pixelOffset))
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

bool BmpImageReader::holdsUncompressedRows(std::size_t pixelOffset) const
{
    // Rows are stored to a multiple of four bytes; the last one needs only its pixels.
    const std::uint64_t rowWidth = static_cast<std::uint64_t>(width);
    const std::uint64_t storedRow = (rowWidth + 3) & ~std::uint64_t{3};
    const std::uint64_t needed = pixelOffset + (static_cast<std::uint64_t>(height) - 1) * storedRow + rowWidth;
    return needed <= file().size();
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

// The bulk of an RLE8 row: the runs and literals that end inside the row,
// as long as the data holds the longest code and what a 32-byte copy reads
// past it. Stops at any other code, with `in` and `x` at that code.
struct ShortCodes {
    const std::uint8_t* in;
    const std::uint8_t* inEnd;
    std::uint8_t* rowStart;
    int width;
    int writeEnd; // where a write must stop: the row's end and the room after it
    int x;
    int row;      // counted from the bottom; rows above lie before rowStart in memory
    int height;
    std::uint8_t* spilled; // the saved bytes after the row (see Rle8Decoder)
};

template <class Fill>
__attribute__((always_inline)) inline void writeShortCodes(ShortCodes& codes)
{
    constexpr std::ptrdiff_t longestCode = 2 + 255 + 1 + 32;
    const FillPatterns& patterns = fillPatterns();
    const std::uint8_t* in = codes.in;
    const std::uint8_t* const inEnd = codes.inEnd;
    std::uint8_t* rowStart = codes.rowStart;
    const int width = codes.width;
    const int writeEnd = codes.writeEnd;
    int x = codes.x;
    int row = codes.row;
    while (inEnd - in >= longestCode) {
        // The codes come in pairs up to the next literal or escape, whose
        // count byte is 0: the runs before it are found at once from the
        // next 16 bytes, so their writes need not wait for each code's
        // length to be read before the next code is found.
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const auto zeroBytes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, _mm_setzero_si128())));
        const unsigned runs = static_cast<unsigned>(__builtin_ctz((zeroBytes & 0x5555u) | 0x10000u)) / 2;
        // The counts of these runs as 16-bit numbers (0 past the runs),
        // and where each run starts: a prefix sum, so no run waits for
        // the one before it.
        const __m128i codeIndices = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        const __m128i ofRuns = _mm_cmplt_epi16(codeIndices, _mm_set1_epi16(static_cast<short>(runs)));
        const __m128i counts = _mm_and_si128(_mm_and_si128(next, _mm_set1_epi16(0x00FF)), ofRuns);
        __m128i ends = _mm_add_epi16(counts, _mm_slli_si128(counts, 2));
        ends = _mm_add_epi16(ends, _mm_slli_si128(ends, 4));
        ends = _mm_add_epi16(ends, _mm_slli_si128(ends, 8));
        const int total = _mm_extract_epi16(ends, 7);
        const bool allShort = _mm_movemask_epi8(_mm_cmpgt_epi16(counts, _mm_set1_epi16(32))) == 0;
        unsigned written = 0;
        if (allShort & (x + total <= width) & (writeEnd - width >= 32)) {
            // All of them end inside the row, which has room after it for
            // a write's overshoot: eight writes whatever the number of
            // runs, so it costs no mispredicted loop exit. A step past
            // the runs counts 0 pixels; its write lands at the new x,
            // ahead of the position, where later codes write over it.
            // Offsets from x (at most 8 × 32, so 16 bits hold them in rows
            // of any width).
            alignas(16) std::uint16_t offsets[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_sub_epi16(ends, counts));
            std::uint8_t* const at = rowStart + x;
            for (unsigned step = 0; step < 8; ++step)
                Fill::fill32(at + offsets[step], patterns, in[2 * step + 1]);
            x += total;
            written = runs;
        } else {
            for (; written < runs; ++written) {
                const int count = in[2 * written];
                if (!((count <= 32) & (x + count <= width) & (x + 32 <= writeEnd)))
                    break;
                Fill::fill32(rowStart + x, patterns, in[2 * written + 1]);
                x += count;
            }
        }
        in += 2 * written;
        if (written < runs)
            break; // a run that needs the careful path
        if (runs == 8)
            continue;
        // An end of line where the row is full, with a row above it and the
        // whole spill room saved on both sides: the way nearly every row
        // ends. Put back the bytes after this row, step up a row and save
        // the bytes after that one, without leaving the loop.
        const int length = in[1];
        if (length == 0 && x == width && writeEnd - width == 32 && row + 1 < codes.height) {
            std::memcpy(rowStart + width, codes.spilled, 32);
            rowStart -= width;
            ++row;
            x = 0;
            std::memcpy(codes.spilled, rowStart + width, 32);
            in += 2;
            continue;
        }
        // A literal (0, length, pixels), its length 3 or more.
        const std::size_t codeSize = 2 + static_cast<std::size_t>(length) + (length & 1);
        if (length >= 3 && x + length <= width && x + ((length + 31) & ~31) <= writeEnd) {
            for (int done = 0; done < length; done += 32)
                Fill::copy32(rowStart + x + done, in + 2 + done);
            x += length;
            in += codeSize;
            continue;
        }
        break;
    }
    codes.in = in;
    codes.x = x;
    codes.row = row;
    codes.rowStart = rowStart;
}

__attribute__((target("avx2"))) void writeShortCodesAvx2(ShortCodes& codes)
{
    writeShortCodes<WideFill>(codes);
}

void writeShortCodesPlain(ShortCodes& codes)
{
    writeShortCodes<SseFill>(codes);
}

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
// literals inside a row: those are written 32 bytes at a time, which may
// leave bytes past the run ahead of x in the current row; the same clearing
// covers them before the position passes them. A write near the row's end
// may also cover the first bytes after it, which in top-down memory are the
// start of the row below, already decoded: those bytes are saved when a row
// is entered and put back when it is left (the bottom row, last in memory,
// has nothing after it and is written without spilling).
class Rle8Decoder {
public:
    Rle8Decoder(std::uint8_t* pixels, int width, int height, ByteView codes, std::size_t start)
        : pixels_(pixels), width_(width), height_(height), in_(codes.data() + start),
          inEnd_(codes.data() + codes.size())
    {
        enterRow();
    }

    // False when the codes contradict the picture (corrupt).
    bool run()
    {
        while (row_ < height_) {
            writeShortCodes();
            if (inEnd_ - in_ >= 2 && in_[0] == 0 && in_[1] == 0) { // end of line
                clearTo(0, row_ + 1);
                in_ += 2;
                continue;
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
    // The most bytes a write may cover past the end of its row.
    static constexpr int spillRoom = 32;

    // Writes the runs and literals that end inside the current row (see
    // ShortCodes). The position is handed over in locals: the pixel writes
    // could alias the members, which would make every code wait for the one
    // before it to be stored and loaded again.
    void writeShortCodes()
    {
        ShortCodes codes{in_, inEnd_, rowStart_, width_, width_ + spill_, x_, row_, height_, spilled_};
        if (processorHasAvx2())
            writeShortCodesAvx2(codes);
        else
            writeShortCodesPlain(codes);
        in_ = codes.in;
        x_ = codes.x;
        row_ = codes.row;
        rowStart_ = codes.rowStart;
    }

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
        if (x_ < width_) // an end of line usually comes at the row's end
            std::memset(rowStart_ + x_, 0, static_cast<std::size_t>(width_ - x_));
        for (int between = row_ + 1; between < std::min(row, height_); ++between)
            std::memset(rowFromBottom(between), 0, static_cast<std::size_t>(width_));
        moveToRow(row);
        if (row_ < height_ && x > 0) {
            std::memset(rowStart_, 0, static_cast<std::size_t>(x));
            x_ = x;
        }
    }

    // The current row is full: go on at the start of the row above.
    void nextRow() { moveToRow(row_ + 1); }

    // Leaves the current row, its writes done, for the start of `row`
    // (height_ when the picture is complete).
    void moveToRow(int row)
    {
        copySpill(rowStart_ + width_, spilled_);
        row_ = row;
        x_ = 0;
        spill_ = 0;
        if (row_ < height_)
            enterRow();
    }

    // Saves the bytes after the current row that its writes may cover: as
    // many as lie inside the picture, up to spillRoom.
    void enterRow()
    {
        rowStart_ = rowFromBottom(row_);
        const std::size_t after = static_cast<std::size_t>(row_) * static_cast<std::size_t>(width_);
        spill_ = static_cast<int>(std::min<std::size_t>(spillRoom, after));
        copySpill(spilled_, rowStart_ + width_);
    }

    // Copies the spill_ bytes after a row, once per row: as a fixed-size
    // copy (a few moves, no call) in all rows but the last few in memory.
    void copySpill(std::uint8_t* to, const std::uint8_t* from) const
    {
        if (spill_ == spillRoom)
            std::memcpy(to, from, spillRoom);
        else
            std::memcpy(to, from, static_cast<std::size_t>(spill_));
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
    int spill_ = 0; // bytes after the current row that its writes may cover
    std::uint8_t spilled_[spillRoom]; // their decoded values, put back when the row is left
};

} // namespace

bool BmpImageReader::decodeRle8(std::size_t pixelOffset)
{
    return Rle8Decoder(pixels.data(), width, height, file(), pixelOffset).run();
}

} // namespace tsl
