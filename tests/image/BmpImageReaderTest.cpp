#include "ReaderFixture.h"

namespace tsl::test {
namespace {

const char* const dib = "Windows DIB";

// An RLE8 file of the given size whose codes are `codes`.
Bytes rle8File(int width, int height, const Bytes& codes)
{
    Picture empty{width, height, Bytes(static_cast<std::size_t>(width) * height), {}};
    Bytes file = encodeBmp(empty, BmpKind::Uncompressed);
    file.resize(54 + 1024);
    putLe32(file, 30, 1);
    append(file, codes);
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

TEST(BmpImageReaderTest, ReadsUncompressedAndRle8Pictures)
{
    struct Row { int width, height; BmpKind kind; };
    const Row rows[] = {
        {320, 48, BmpKind::Uncompressed},
        {5, 3, BmpKind::Uncompressed}, // stored rows of 8 bytes yield rows of 5 pixels
        {320, 48, BmpKind::Rle8NoEolOnTopRow},
        // Common encoders end the top row with an end of line before the end
        // of bitmap; the published format allows it and the file is read.
        {320, 48, BmpKind::Rle8EolOnEveryRow},
        {7, 2, BmpKind::Rle8EolOnEveryRow},
        // Writes near a row's end cover the start of the rows below, which
        // must come back as they were: rows narrower than one such write,
        // and rows a little wider.
        {13, 200, BmpKind::Rle8EolOnEveryRow},
        {45, 100, BmpKind::Rle8NoEolOnTopRow},
        {70000, 3, BmpKind::Rle8EolOnEveryRow}, // positions past 16 bits
    };
    for (const Row& row : rows) {
        const Picture picture = makePicture(row.width, row.height, 5);
        OpenedImage opened = openAs("p.bmp", encodeBmp(picture, row.kind));
        ASSERT_NE(opened.reader, nullptr) << row.width << " " << static_cast<int>(row.kind) << opened.errors();
        EXPECT_EQ(opened.errors(), "");
        EXPECT_EQ(opened.reader->bitsPerPixel, 8);
        expectPicture(*opened.reader, picture);
    }
}

TEST(BmpImageReaderTest, Rle8Codes)
{
    struct Row {
        const char* what;
        int width, height;
        Bytes codes;
        Bytes pixels; // top row first
    };
    const Row rows[] = {
        {"runs and an end of line, bottom row first", 3, 2, {3, 1, 0, 0, 2, 2, 0, 1}, {2, 2, 0, 1, 1, 1}},
        {"a delta moves right and up towards the first row of pixels", 3, 3,
         {1, 5, 0, 2, 1, 2, 1, 6, 0, 1}, {0, 0, 6, 0, 0, 0, 5, 0, 0}},
        {"literal pixels with padding after an odd count", 3, 2, {0, 3, 7, 8, 9, 0, 0, 0, 1, 4, 0, 1},
         {4, 0, 0, 7, 8, 9}},
        {"a run passing the row end goes on in the row above", 2, 2, {3, 4, 0, 1}, {4, 0, 4, 4}},
        {"an early end of bitmap leaves the rest at 0", 2, 2, {0, 1}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        OpenedImage opened = openAs("r.bmp", rle8File(row.width, row.height, row.codes));
        ASSERT_NE(opened.reader, nullptr) << row.what << ": " << opened.errors();
        expectPicture(*opened.reader, row.pixels, row.width, row.height);
    }
}

TEST(BmpImageReaderTest, SkippedPixelsStayZeroAfterRunsAndLiterals)
{
    // Wide enough, and with enough bytes after the end of bitmap, for the
    // reader's 32-byte writes: pixels passed over by an end of line, a delta
    // or the end of bitmap stay 0 all the same.
    Bytes codes = {3, 5, 0, 4, 1, 2, 3, 4, 0, 0, // row 0: run, literal, end of line
                   2, 6, 0, 2, 10, 1,            // row 1: run, delta to row 2
                   1, 9, 0, 1};                  // row 2: one pixel, end of bitmap
    codes.resize(codes.size() + 400, 0xAB);
    const int width = 64;
    Bytes expected(width * 3, 0);
    expected[12] = 9;                                    // top row (row 2)
    expected[width] = expected[width + 1] = 6;           // row 1
    const Bytes bottom = {5, 5, 5, 1, 2, 3, 4};          // row 0
    std::copy(bottom.begin(), bottom.end(), expected.begin() + 2 * width);
    OpenedImage opened = openAs("skips.bmp", rle8File(width, 3, codes));
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    expectPicture(*opened.reader, expected, width, 3);
}

TEST(BmpImageReaderTest, RefusesVariantsAndDamage)
{
    const Bytes good = encodeBmp(makePicture(8, 2), BmpKind::Uncompressed);
    struct Row {
        const char* what;
        Bytes file;
        bool corrupt; // else not supported
    };
    auto changed = [&](auto change) {
        Bytes file = good;
        change(file);
        return file;
    };
    const Row rows[] = {
        {"not BM", changed([](Bytes& f) { f[0] = 'X'; }), false},
        {"header file size one more than the file", changed([](Bytes& f) { putLe32(f, 2, f.size() + 1); }), false},
        {"a 24-bit bitmap", changed([](Bytes& f) { putLe16(f, 28, 24); }), false},
        {"two planes", changed([](Bytes& f) { putLe16(f, 26, 2); }), false},
        {"RLE4 compression", changed([](Bytes& f) { putLe32(f, 30, 2); }), false},
        {"a 108-byte info header", changed([](Bytes& f) { putLe32(f, 14, 108); }), false},
        {"a top-down bitmap", changed([](Bytes& f) { putLe32(f, 22, static_cast<std::uint32_t>(-2)); }), false},
        {"shorter than the headers", changed([](Bytes& f) { f.resize(53); }), true},
        {"rows past the end of the file", changed([](Bytes& f) { putLe32(f, 22, 3); }), true},
        {"pixel data offset past the file", changed([](Bytes& f) { putLe32(f, 10, 5000); }), true},
        {"a zero width", changed([](Bytes& f) { putLe32(f, 18, 0); }), true},
        {"RLE8: rows run out before the end of bitmap", rle8File(2, 1, {2, 1, 0, 0, 2, 1}), true},
        {"RLE8: end of line on the top row then nothing", rle8File(2, 1, {2, 1, 0, 0}), true},
        {"RLE8: a run past the end of the image", rle8File(2, 2, {5, 1, 0, 1}), true},
        {"RLE8: a delta above the image", rle8File(2, 2, {0, 2, 0, 2, 0, 1}), true},
        {"RLE8: a delta past the row end", rle8File(2, 2, {0, 2, 3, 0, 0, 1}), true},
        {"RLE8: literal pixels cut off by the file end", rle8File(4, 1, {0, 4, 1, 2}), true},
        {"RLE8: codes that stop without an end of bitmap", rle8File(4, 2, {4, 1}), true},
    };
    for (const Row& row : rows) {
        expectRefused(dib, "bad.bmp", row.file, row.corrupt, row.what);
    }
}

TEST(BmpImageReaderTest, TheLastStoredRowNeedsNoPadding)
{
    const Picture picture = makePicture(5, 2, 5);
    Bytes file = encodeBmp(picture, BmpKind::Uncompressed);
    ASSERT_EQ(file.size(), 54u + 1024 + 2 * 8);
    file.resize(file.size() - 3); // the top row, stored last, ends at its fifth pixel
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    OpenedImage opened = openAs("p.bmp", file);
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    expectPicture(*opened.reader, picture);

    file.resize(file.size() - 1);
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    expectRefused(dib, "p.bmp", file, true, "one pixel short");
}

TEST(BmpImageReaderTest, TakesOnlyTheColourTableAsPalette)
{
    // A table of 2 colours, pixel data right after it: the other 254 entries
    // stay black instead of taking their colours from the pixel bytes.
    Bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    putLe32(file, 10, 54 + 8);
    putLe32(file, 14, 40);
    putLe32(file, 18, 4);
    putLe32(file, 22, 1);
    putLe16(file, 26, 1);
    putLe16(file, 28, 8);
    putLe32(file, 46, 2);
    append(file, {10, 20, 30, 0, 40, 50, 60, 0});
    append(file, {1, 0, 1, 0xFF});
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    OpenedImage opened = openAs("short.bmp", file);
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    expectPicture(*opened.reader, {1, 0, 1, 0xFF}, 4, 1);
    std::array<std::uint8_t, 768> palette{};
    palette[0] = 30, palette[1] = 20, palette[2] = 10;
    palette[3] = 60, palette[4] = 50, palette[5] = 40;
    EXPECT_EQ(opened.reader->palette, palette);
}

} // namespace
} // namespace tsl::test
