/*
 * Reads a DeluxePaint Animation as a sequence of 320 × 200 8-bit frames. parseFile checks the
 * fixed header, copies the palette and the 256-entry large-page table, and sets a zeroed picture.
 * Each nextFrame finds the page holding the next record, locates that page's record size table
 * when another page was last used, and applies the record's delta codes to a copy of the picture,
 * swapping it in only on success. Frames must be read in order, since each delta builds on the
 * picture before it.
 */
#include "image/AnmImageReader.h"

#include <cstring>
#include <limits>

namespace tsl {

namespace {
// 2816 is the page table's offset 1280 plus 256 entries of 6 bytes; pages follow, one every 65536
// bytes.
constexpr std::size_t pagesStart = 2816; // header, palette and large page table
constexpr std::size_t pageSize = 65536;
constexpr std::size_t paletteOffset = 256;
constexpr std::size_t pageTableOffset = 1280;
constexpr std::size_t pageHeaderSize = 8;
constexpr std::size_t recordHeaderSize = 4;
} // namespace

AnmImageReader::AnmImageReader(std::ostream& errors) : ImageReader("DeluxePaint Animation", errors) {}

bool AnmImageReader::parseFile()
{
    ByteView data = file();
    if (data.size() < pagesStart)
        return corrupt();
    if (!data.matches(0, "LPF ", 4) || !data.matches(16, "ANIM", 4))
        return corrupt();
    // Any layout other than the one decoded here, including other frame sizes, is refused as
    // unsupported rather than corrupt.
    bool accepted = data.le16(4) == 256 && data.le16(12) == 256 && data.le16(14) == pageTableOffset
        && data.le16(20) == frameWidth && data.le16(22) == frameHeight && data.u8(24) == 0 && data.u8(28) == 0
        && data.u8(29) == 1 && data.u8(31) == 1;
    if (!accepted)
        return notSupported();

    // Each 4-byte entry is taken third, second, first byte, and the fourth byte is dropped.
    for (std::size_t entry = 0; entry < 256; ++entry) {
        std::size_t at = paletteOffset + entry * 4;
        palette[entry * 3] = data.u8(at + 2);
        palette[entry * 3 + 1] = data.u8(at + 1);
        palette[entry * 3 + 2] = data.u8(at);
    }
    hasLastDelta_ = data.u8(26);
    // The number of frames is a signed 32-bit field: a negative number, or one
    // that leaves a negative frame count or one past an int once has last
    // delta is taken off, is damage rather than an animation.
    const std::int64_t frames = static_cast<std::int32_t>(data.le32(64));
    // For example 10 frames with has-last-delta 1 give count 9 and framesField_ 9; with 0 they
    // give 11 and 10, the extra frame being the one past the file's last.
    const std::int64_t count = frames - 2 * std::int64_t{hasLastDelta_} + 1;
    if (frames < 0 || count < 0 || count > std::numeric_limits<int>::max())
        return corrupt();
    framesField_ = static_cast<int>(frames - hasLastDelta_);
    // The table holds 256 pages whatever the header's page count says.
    largePageCount_ = std::min<int>(data.le16(6), static_cast<int>(largePages_.size()));
    for (std::size_t page = 0; page < largePages_.size(); ++page) {
        std::size_t at = pageTableOffset + page * 6;
        largePages_[page] = {data.le16(at), data.le16(at + 2), data.le16(at + 4)};
    }
    width = frameWidth;
    height = frameHeight;
    bitsPerPixel = 8;
    // -1 makes the first nextFrame decode frame 0 and forces the first page to be located.
    currentFrame_ = -1;
    loadedPage_ = -1;
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return true;
}

int AnmImageReader::frameCount() const
{
    return framesField_ - hasLastDelta_ + 1;
}

int AnmImageReader::pageOfFrame(int frame) const
{
    // The first page whose range baseRecord to baseRecord + recordCount - 1 covers the frame wins.
    for (int page = 0; page < largePageCount_; ++page) {
        const LargePage& entry = largePages_[page];
        if (entry.baseRecord <= frame && frame < entry.baseRecord + entry.recordCount)
            return page;
    }
    return -1;
}

void AnmImageReader::nextFrame()
{
    frameCorrupt_ = false;
    const int frame = ++currentFrame_;
    const int page = pageOfFrame(frame);
    if (page < 0) {
        // The frame past the file's last one (see the header comment) keeps
        // the picture; a frame the file should hold but no page does is damage.
        if (frame < framesField_) {
            frameCorrupt_ = true;
            corrupt();
        }
        return;
    }
    // The delta works on a copy, so a record that fails halfway leaves the picture untouched.
    work_ = pixels;
    if (!decodeFrame(frame, page, work_)) {
        frameCorrupt_ = true;
        corrupt();
        return;
    }
    pixels.swap(work_);
}

bool AnmImageReader::loadPage(int page)
{
    ByteView data = file();
    const std::size_t start = pagesStart + static_cast<std::size_t>(page) * pageSize;
    if (!data.has(start, pageHeaderSize))
        return false;
    // The record count sits at offset 2 of the 8-byte page header; 2-byte record sizes follow, and
    // the records start right after them.
    const std::uint16_t recordCount = data.le16(start + 2);
    const std::size_t sizeTable = start + pageHeaderSize;
    if (!data.has(sizeTable, std::size_t{recordCount} * 2))
        return false;
    page_ = {sizeTable, sizeTable + std::size_t{recordCount} * 2, recordCount};
    loadedPage_ = page;
    return true;
}

bool AnmImageReader::decodeFrame(int frame, int page, PixelBuffer& work)
{
    if (page != loadedPage_ && !loadPage(page))
        return false;
    ByteView data = file();
    // Records are numbered from the page's base record; with sizes 100, 0 and 40, record 2 starts
    // 100 bytes past the first.
    const std::size_t record = static_cast<std::size_t>(frame - largePages_[page].baseRecord);
    if (record >= page_.recordCount)
        return false;
    std::size_t recordStart = page_.firstRecord;
    for (std::size_t before = 0; before < record; ++before)
        recordStart += data.le16(page_.sizeTable + before * 2);
    const std::size_t recordSize = data.le16(page_.sizeTable + record * 2);
    if (recordSize == 0)
        return true; // the frame is the same as the one before
    if (recordSize < recordHeaderSize || !data.has(recordStart, recordSize))
        return false;
    ByteView bytes = data.sub(recordStart, recordSize);
    // When byte 1 is zero the codes follow the 4-byte header; otherwise they start at the 16-bit
    // value at offset 2 plus 5, rounded down to even: 3 gives 8, 5 gives 10.
    const std::size_t codesStart = bytes.u8(1) == 0 ? recordHeaderSize : ((std::size_t{bytes.le16(2)} + 5) & ~std::size_t{1});
    if (codesStart > bytes.size())
        return false;
    return applyDelta(bytes.sub(codesStart, bytes.size() - codesStart), work);
}

bool AnmImageReader::applyDelta(ByteView codes, PixelBuffer& picture)
{
    ByteCursor in(codes);
    std::size_t position = 0;
    const std::size_t end = picture.size();
    // Each helper refuses a run past the picture's end; position never exceeds end, so end -
    // position cannot wrap.
    auto fill = [&](std::size_t count, std::uint8_t value) {
        if (count > end - position)
            return false;
        std::memset(picture.data() + position, value, count);
        position += count;
        return true;
    };
    auto copy = [&](std::size_t count) {
        const std::uint8_t* literal;
        if (count > end - position || !in.takeBytes(count, literal))
            return false;
        std::memcpy(picture.data() + position, literal, count);
        position += count;
        return true;
    };
    auto skip = [&](std::size_t count) {
        if (count > end - position)
            return false;
        position += count;
        return true;
    };
    for (;;) {
        std::uint8_t control;
        if (!in.takeU8(control))
            return false; // the frame's codes ran out before its end code
        // 0 fills (count, then value), 1-127 copies that many literal bytes, and 129-255 skips
        // control - 128 pixels, so 0x85 skips 5.
        if (control == 0) {
            std::uint8_t count, value;
            if (!in.takeU8(count) || !in.takeU8(value) || !fill(count, value))
                return false;
        } else if (control < 128) {
            if (!copy(control))
                return false;
        } else if (control > 128) {
            if (!skip(control - 128u))
                return false;
        } else {
            std::uint16_t word;
            if (!in.takeLe16(word))
                return false;
            // After 128 a word follows: 0 ends the frame, below 0x8000 skips that many, up to
            // 0xBFFF copies word - 0x8000 bytes, and above that a value byte is filled word -
            // 0xC000 times, so 0xC010 fills 16.
            if (word == 0)
                return true;
            if (word < 0x8000) {
                if (!skip(word))
                    return false;
                continue;
            }
            const std::size_t count = word - 0x8000u;
            if (count < 0x4000) {
                if (!copy(count))
                    return false;
            } else {
                std::uint8_t value;
                if (!in.takeU8(value) || !fill(count - 0x4000, value))
                    return false;
            }
        }
    }
}

} // namespace tsl
