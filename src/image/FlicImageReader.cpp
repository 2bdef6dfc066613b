/*
 * Reads an 8-bit animation file. parseFile checks the 128-byte header, takes the frame count and
 * picture size, allocates the picture and leaves the read position at the first frame. Each
 * nextFrame call reads the frame at that position and applies its chunks to copies of the current
 * pixels and palette. It swaps the copies in only when every chunk is sound, so a bad frame leaves
 * the shown picture as it was. The chunk decoders read through bounds-checked cursors and refuse
 * any packet that would run past its data, its row or the picture.
 */
#include "image/FlicImageReader.h"

#include <cstring>

namespace tsl {

namespace {
constexpr std::size_t headerSize = 128;
constexpr std::size_t frameHeaderSize = 16;
constexpr std::size_t chunkHeaderSize = 6;
constexpr std::uint16_t fliType = 0xAF11;
constexpr std::uint16_t flcType = 0xAF12;
constexpr std::uint16_t frameMagic = 0xF1FA;
// Animator Pro may put a prefix chunk (settings, not a frame) before the first frame.
constexpr std::uint16_t prefixMagic = 0xF100;
} // namespace

FlicImageReader::FlicImageReader(std::ostream& errors) : ImageReader("AutoDesk Flic", errors) {}

bool FlicImageReader::parseFile()
{
    ByteView data = file();
    if (data.size() < headerSize)
        return corrupt();
    const std::uint16_t type = data.le16(4);
    if (type != fliType && type != flcType)
        return corrupt();
    if (data.le16(12) != 8)
        return notSupported();
    frameCountField_ = data.le16(6);
    width = data.le16(8);
    height = data.le16(10);
    bitsPerPixel = 8;
    // At eight bits per pixel the stride comes out to the width in bytes; a width of 320 gives
    // (2560 + 7) / 8 = 320.
    rowStride_ = (width * 8 + 7) / 8;
    if (!allocatePixels())
        return false;
    readPosition_ = headerSize;
    // Starts at -1 so that the first nextFrame call makes it 0, the only frame before which a
    // prefix chunk is looked for.
    currentFrame_ = -1;
    return true;
}

void FlicImageReader::nextFrame()
{
    frameCorrupt_ = false;
    ++currentFrame_;
    ByteView data = file();
    if (currentFrame_ == 0 && data.has(readPosition_, frameHeaderSize)
        && data.le16(readPosition_ + 4) == prefixMagic) {
        const std::size_t prefixSize = data.le32(readPosition_);
        // A prefix whose size is under 16 or runs past the file is not skipped; the frame check
        // below then sees its prefix magic and rejects the frame.
        if (prefixSize >= frameHeaderSize && data.has(readPosition_, prefixSize))
            readPosition_ += prefixSize;
    }
    const std::size_t start = readPosition_;
    bool sound = data.has(start, frameHeaderSize);
    const std::size_t size = sound ? data.le32(start) : 0;
    sound = sound && size >= frameHeaderSize && data.has(start, size) && data.le16(start + 4) == frameMagic;
    if (sound) {
        // The position moves past the frame before its chunks are applied, so a frame whose chunks
        // fail is passed over by the next call. A frame with an unsound header leaves the position
        // where it was.
        readPosition_ = start + size;
        // Chunks write into copies, and most change only part of the picture, so pixels they leave
        // alone carry over from the previous frame.
        workPixels_ = pixels;
        workPalette_ = palette;
        sound = applyFrame(data.sub(start, size), data.le16(start + 6));
    }
    if (!sound) {
        frameCorrupt_ = true;
        corrupt();
        return;
    }
    // A swap rather than a copy: workPixels_ is left holding the old frame, and the next frame
    // copies over it before use.
    pixels.swap(workPixels_);
    palette = workPalette_;
}

bool FlicImageReader::applyFrame(ByteView frame, std::uint16_t chunkCount)
{
    // Chunks start after the 16-byte frame header. Each chunk's size counts its own 6-byte header,
    // so the payload handed on is size minus 6 and the next chunk starts at at + size.
    std::size_t at = frameHeaderSize;
    for (std::uint16_t chunk = 0; chunk < chunkCount; ++chunk) {
        if (!frame.has(at, chunkHeaderSize))
            return false;
        const std::size_t size = frame.le32(at);
        if (size < chunkHeaderSize || !frame.has(at, size))
            return false;
        if (!applyChunk(frame.le16(at + 4), frame.sub(at + chunkHeaderSize, size - chunkHeaderSize)))
            return false;
        at += size;
    }
    return true;
}

bool FlicImageReader::applyChunk(std::uint16_t type, ByteView data)
{
    switch (type) {
    case Palette256:
        return applyPalette(data, 0);
    case Palette64:
        // Each colour byte is shifted left by 2, so a 6-bit level of 63 becomes 252.
        return applyPalette(data, 2);
    case Black:
        std::memset(workPixels_.data(), 0, workPixels_.size());
        return true;
    case ByteRun:
        return applyByteRun(data);
    case Copy:
        if (data.size() < workPixels_.size())
            return false;
        std::memcpy(workPixels_.data(), data.data(), workPixels_.size());
        return true;
    case WordDelta:
        return applyWordDelta(data);
    default:
        // An unknown chunk type still lets the frame be accepted.
        return true; // byte-oriented delta, postage stamps and the like are not used
    }
}

bool FlicImageReader::applyPalette(ByteView data, int shift)
{
    ByteCursor in(data);
    std::uint16_t packets;
    if (!in.takeLe16(packets))
        return false;
    std::size_t entry = 0;
    for (std::uint16_t packet = 0; packet < packets; ++packet) {
        std::uint8_t skip, countByte;
        if (!in.takeU8(skip) || !in.takeU8(countByte))
            return false;
        // A count byte of 0 stands for 256 entries, so one packet of skip 0, count 0 fills the
        // whole palette from 768 colour bytes. The skip is added before the bound is checked, so
        // skip 10 with count 250 fails.
        const std::size_t count = countByte == 0 ? 256 : countByte;
        entry += skip;
        const std::uint8_t* colours;
        if (entry + count > 256 || !in.takeBytes(count * 3, colours))
            return false;
        for (std::size_t i = 0; i < count * 3; ++i)
            workPalette_[entry * 3 + i] = static_cast<std::uint8_t>(colours[i] << shift);
        entry += count;
    }
    return true;
}

bool FlicImageReader::applyByteRun(ByteView data)
{
    ByteCursor in(data);
    const std::size_t rowWidth = static_cast<std::size_t>(rowStride_);
    for (int y = 0; y < height; ++y) {
        // Each row begins at x 0 with its own packet count; pixels no packet reaches keep the
        // previous frame's values.
        std::uint8_t* row = workPixels_.data() + static_cast<std::size_t>(y) * rowWidth;
        std::uint8_t packets;
        if (!in.takeU8(packets))
            return false;
        std::size_t x = 0;
        for (std::uint8_t packet = 0; packet < packets; ++packet) {
            std::uint8_t countByte;
            if (!in.takeU8(countByte))
                return false;
            // The count is signed. A positive count repeats the next byte; a negative one copies
            // that many literal bytes, so 0xFD copies 3.
            const auto count = static_cast<std::int8_t>(countByte);
            if (count > 0) {
                std::uint8_t value;
                if (!in.takeU8(value) || static_cast<std::size_t>(count) > rowWidth - x)
                    return false;
                std::memset(row + x, value, static_cast<std::size_t>(count));
                x += static_cast<std::size_t>(count);
            } else {
                const std::size_t length = static_cast<std::size_t>(-count);
                const std::uint8_t* literal;
                if (length > rowWidth - x || !in.takeBytes(length, literal))
                    return false;
                std::memcpy(row + x, literal, length);
                x += length;
            }
        }
    }
    return true;
}

bool FlicImageReader::applyWordDelta(ByteView data)
{
    ByteCursor in(data);
    std::uint16_t lineCount;
    if (!in.takeLe16(lineCount))
        return false;
    const std::size_t rowWidth = static_cast<std::size_t>(rowStride_);
    std::size_t y = 0;
    // Only rows that carry packets advance line; skip words move y alone.
    for (std::uint16_t line = 0; line < lineCount;) {
        std::uint16_t word;
        if (!in.takeLe16(word))
            return false;
        const auto signedWord = static_cast<std::int16_t>(word);
        // 0xFFFE reads as -2 and moves y on two rows. y may reach height here, but a packet row
        // after that fails the check below.
        if (signedWord < 0) {
            // Every negative word skips rows, including the published
            // format's "last pixel of an odd-width row" form (top bits 10).
            y += static_cast<std::size_t>(-static_cast<int>(signedWord));
            if (y > static_cast<std::size_t>(height))
                return false;
            continue;
        }
        if (y >= static_cast<std::size_t>(height))
            return false;
        std::uint8_t* row = workPixels_.data() + y * rowWidth;
        std::size_t x = 0;
        for (std::uint16_t packet = 0; packet < word; ++packet) {
            std::uint8_t skip, countByte;
            if (!in.takeU8(skip) || !in.takeU8(countByte))
                return false;
            x += skip;
            const auto count = static_cast<std::int8_t>(countByte);
            if (count >= 0) {
                const std::size_t length = static_cast<std::size_t>(count) * 2;
                const std::uint8_t* literal;
                // x is compared with rowWidth before the subtraction, because a skip can carry x
                // past the row and rowWidth - x would then wrap around.
                if (x > rowWidth || length > rowWidth - x || !in.takeBytes(length, literal))
                    return false;
                std::memcpy(row + x, literal, length);
                x += length;
            } else {
                // A negative count repeats the next two bytes -count times; -3 with the pair (5,
                // 7) writes 5 7 5 7 5 7.
                const std::size_t repeats = static_cast<std::size_t>(-count);
                const std::uint8_t* pair;
                if (x > rowWidth || repeats * 2 > rowWidth - x || !in.takeBytes(2, pair))
                    return false;
                for (std::size_t i = 0; i < repeats; ++i) {
                    row[x + 2 * i] = pair[0];
                    row[x + 2 * i + 1] = pair[1];
                }
                x += repeats * 2;
            }
        }
        ++y;
        ++line;
    }
    return true;
}

} // namespace tsl
