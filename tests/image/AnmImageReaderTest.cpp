/*
 * Checks the DeluxePaint Animation reader against files built by fixture helpers. Frames or
 * hand-made records are packed into large pages, opened, stepped through with nextFrame and
 * compared pixel by pixel. Each record starts with 'B', a byte and a little-endian word that place
 * its delta codes, and each frame's codes change the picture left by the frame before. A damaged
 * record is reported corrupt, leaves the picture as it was, and does not stop later frames.
 * Changed header fields are refused as corrupt or as not supported, and the frame count follows
 * the header's count and last-delta byte.
 */
#include "ReaderFixture.h"

namespace tsl::test {
namespace {

const char* const anm = "DeluxePaint Animation";
// 320 × 200 = 64000 pixels of one byte each.
constexpr std::size_t framePixels = 320 * 200;

// Frames that differ from each other in a few places, as animation frames
// do, over a background of short runs (a record must fit its 64 KiB page).
std::vector<Bytes> animationFrames(int count)
{
    Bytes background(framePixels);
    for (std::size_t at = 0; at < framePixels; ++at)
        background[at] = static_cast<std::uint8_t>((at % 320) / 6 + (at / 320) / 10 * 3 + (at % 7 == 0 ? 1 : 0));
    std::vector<Bytes> frames;
    for (int i = 0; i < count; ++i) {
        Bytes frame = background;
        // Frame i draws a 40 × 24 block at column 20 + 50i, row 10 + 30i, with values 200 + i to
        // 202 + i. For i = 4 it ends at column 259, row 153, inside the picture.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                frame[static_cast<std::size_t>(10 + i * 30 + y) * 320 + 20 + i * 50 + x] = static_cast<std::uint8_t>(200 + i + x % 3);
        frame[framePixels - 1] = static_cast<std::uint8_t>(i); // the last pixel of the picture
        frames.push_back(frame);
    }
    return frames;
}

Bytes record(const Bytes& codes)
{
    // A header word of 0 puts the codes at byte 4, right after these four bytes.
    Bytes bytes = {'B', 0, 0, 0};
    append(bytes, codes);
    return bytes;
}

std::array<std::uint8_t, 768> greyPalette()
{
    std::array<std::uint8_t, 768> palette{};
    // Each byte is its index divided by 3, so colour n is grey n, n, n.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint8_t>(i / 3);
    return palette;
}

TEST(AnmImageReaderTest, DeliversEveryFrameAcrossLargePages)
{
    const std::vector<Bytes> frames = animationFrames(5);
    const Picture base = makePicture(8, 8);
    // Two records per large page: the frames span three pages.
    OpenedImage opened = openAs("walk.anm", encodeAnm(frames, base.palette, true, 2));
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    ImageReader& reader = *opened.reader;
    EXPECT_EQ(reader.width, 320);
    EXPECT_EQ(reader.height, 200);
    EXPECT_EQ(reader.bitsPerPixel, 8);
    EXPECT_EQ(reader.palette, base.palette);
    EXPECT_EQ(reader.currentFrame(), -1);
    // Six records with the loop delta: five frames.
    ASSERT_EQ(reader.frameCount(), 5);
    for (int i = 0; i < 5; ++i) {
        reader.nextFrame();
        EXPECT_FALSE(reader.frameCorrupt());
        SCOPED_TRACE(i);
        expectPicture(reader, frames[i], 320, 200);
    }
    EXPECT_EQ(opened.errors(), "");
}

TEST(AnmImageReaderTest, WithoutALastDeltaTheExtraFrameRepeatsTheLastPicture)
{
    const std::vector<Bytes> frames = animationFrames(3);
    OpenedImage opened = openAs("noloop.anm", encodeAnm(frames, greyPalette(), false));
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    ImageReader& reader = *opened.reader;
    // Three records without a last delta give one frame more than records; the fourth is the third
    // picture again.
    ASSERT_EQ(reader.frameCount(), 4);
    for (int i = 0; i < 4; ++i) {
        reader.nextFrame();
        EXPECT_FALSE(reader.frameCorrupt()) << i;
        expectPicture(reader, frames[std::min(i, 2)], 320, 200);
    }
    EXPECT_EQ(opened.errors(), "");
}

TEST(AnmImageReaderTest, DeltaCodes)
{
    struct Row {
        const char* what;
        // Codes begin at the header word plus 5, rounded down to even. Word 0 gives byte 4; in the
        // extra-header row, word 3 gives 8, so the four 0xEE bytes are passed over.
        Bytes record; // applied to a black picture
        std::vector<std::array<std::size_t, 3>> expected; // changed pixels: start, count, value
    };
    // 128 followed by a word: below 0x8000 the word skips that many pixels, 0x8000 + n copies n
    // literal bytes, 0xC000 + n fills n pixels with the next byte, and 0 ends the record. Because
    // a skip stays below 0x8000, reaching pixel 63999 takes 0x7FFF and then 31232.
    auto longWord = [](unsigned word) { return Bytes{128, static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)}; };
    auto joined = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            append(all, part);
        return all;
    };
    // Short codes: 0, n, v fills n pixels with v; 1 to 127 copies that many bytes; 128 + n skips
    // n. The third row traces as a fill of 0–2, literals at 3 and 4, a skip of 2, and a literal at
    // 7.
    const Row rows[] = {
        {"only the end code leaves the frame unchanged", record({128, 0, 0}), {}},
        {"a record of size 0 leaves the frame unchanged", {}, {}},
        {"fill, literal and short skip", record({0, 3, 9, 2, 5, 6, 130, 1, 7, 128, 0, 0}),
         {{0, 3, 9}, {3, 1, 5}, {4, 1, 6}, {7, 1, 7}}},
        {"long skip, long literal, long fill",
         record(joined({longWord(1000), longWord(0x8000 + 2), {1, 2}, longWord(0xC000 + 300), {4}, longWord(0)})),
         {{1000, 1, 1}, {1001, 1, 2}, {1002, 300, 4}}},
        {"skips to the very end of the picture",
         record(joined({longWord(0x7FFF), longWord(framePixels - 1 - 0x7FFF), {1, 8}, longWord(0)})),
         {{framePixels - 1, 1, 8}}},
        {"extra header bytes: codes start at (word + 5) rounded down to even",
         Bytes{'B', 1, 3, 0, 0xEE, 0xEE, 0xEE, 0xEE, 1, 6, 128, 0, 0}, {{0, 1, 6}}},
    };
    for (const Row& row : rows) {
        // Each row is the only record of a file without a last delta, read as its first frame.
        OpenedImage opened = openAs("codes.anm", anmFromRecords({row.record}, greyPalette(), false));
        ASSERT_NE(opened.reader, nullptr) << row.what << opened.errors();
        opened.reader->nextFrame();
        EXPECT_FALSE(opened.reader->frameCorrupt()) << row.what << opened.errors();
        Bytes expected(framePixels, 0);
        for (auto [start, count, value] : row.expected)
            std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(start), count, static_cast<std::uint8_t>(value));
        SCOPED_TRACE(row.what);
        expectPicture(*opened.reader, expected, 320, 200);
    }
}

TEST(AnmImageReaderTest, ADamagedRecordIsReportedAndLeavesThePicture)
{
    const Bytes first = record({1, 42, 128, 0, 0}); // pixel 0 becomes 42
    const Bytes last = record({129, 1, 43, 128, 0, 0}); // pixel 1 becomes 43
    struct Row {
        const char* what;
        Bytes damaged;
    };
    // Rows such as 1, 5 write pixel 0 before failing, yet pixel 0 must still read 42 afterwards,
    // so none of a failed record's writes remain.
    const Row rows[] = {
        {"codes that run out before the end code", record({1, 5})},
        {"a literal cut off by the record end", record({3, 5})},
        {"a fill past the end of the picture", record({128, 0x7F, 0xFA, 0, 200, 1, 128, 0, 0})},
        {"a skip past the end of the picture", record({128, 0x01, 0xFA, 128, 0, 0})},
        {"a record shorter than its header", Bytes{'B', 0}},
        {"a record header pointing past the record", Bytes{'B', 1, 50, 0, 128, 0, 0}},
    };
    for (const Row& row : rows) {
        // The damaged record sits between two good ones: its frame starts with pixel 0 at 42, and
        // the last frame shows whether reading carries on.
        OpenedImage opened = openAs("hurt.anm", anmFromRecords({first, row.damaged, last}, greyPalette(), false));
        ASSERT_NE(opened.reader, nullptr) << row.what << opened.errors();
        ImageReader& reader = *opened.reader;
        reader.nextFrame();
        reader.nextFrame();
        EXPECT_TRUE(reader.frameCorrupt()) << row.what;
        EXPECT_EQ(opened.errors(), corruptText(anm, "hurt.anm")) << row.what;
        ASSERT_EQ(reader.pixels[0], 42) << row.what;
        EXPECT_EQ(reader.pixels[1], 0) << row.what;
        reader.nextFrame(); // the next frame is still read
        EXPECT_FALSE(reader.frameCorrupt()) << row.what;
        EXPECT_EQ(reader.pixels[1], 43) << row.what;
    }
}

TEST(AnmImageReaderTest, RefusesVariantsAndDamagedHeaders)
{
    const Bytes good = anmFromRecords({record({128, 0, 0})}, greyPalette(), false);
    auto changed = [&](auto change) {
        Bytes file = good;
        change(file);
        return file;
    };
    struct Row {
        const char* what;
        Bytes file;
        bool corrupt; // else not supported
    };
    // Refused as corrupt: a file of 2815 bytes (one short of offset 2816, where page data begins
    // in later tests), wrong signatures, frame counts that do not fit an int, and a last-delta
    // byte of 2. The other changed fields are refused as not supported.
    const Row rows[] = {
        {"shorter than header, palette and page table", Bytes(good.begin(), good.begin() + 2815), true},
        {"not LPF", changed([](Bytes& f) { f[0] = 'X'; }), true},
        {"not ANIM", changed([](Bytes& f) { f[19] = 'X'; }), true},
        {"width 640", changed([](Bytes& f) { putLe16(f, 20, 640); }), false},
        {"height 400", changed([](Bytes& f) { putLe16(f, 22, 400); }), false},
        {"128 large pages at most", changed([](Bytes& f) { putLe16(f, 4, 128); }), false},
        {"page table elsewhere", changed([](Bytes& f) { putLe16(f, 14, 1024); }), false},
        {"variant 1", changed([](Bytes& f) { f[24] = 1; }), false},
        {"pixel type 1", changed([](Bytes& f) { f[28] = 1; }), false},
        {"compression 0", changed([](Bytes& f) { f[29] = 0; }), false},
        {"bitmap type 2", changed([](Bytes& f) { f[31] = 2; }), false},
        {"frame count 0xFFFFFFFF", changed([](Bytes& f) { putLe32(f, 64, 0xFFFFFFFF); }), true},
        {"negative frame count", changed([](Bytes& f) { putLe32(f, 64, 0x80000000); }), true},
        {"frame count past an int without a last delta",
         changed([](Bytes& f) { putLe32(f, 64, 0x7FFFFFFF); f[26] = 0; }), true},
        {"has last delta larger than half the frames",
         changed([](Bytes& f) { putLe32(f, 64, 2); f[26] = 2; }), true},
    };
    for (const Row& row : rows) {
        expectRefused(anm, "bad.anm", row.file, row.corrupt, row.what);
    }
}

TEST(AnmImageReaderTest, FrameCountsAtTheEdgesOfTheFieldOpen)
{
    struct Row {
        std::uint32_t frames;
        std::uint8_t hasLastDelta;
        int frameCount;
    };
    // frameCount is the field less one with a last delta and plus one without. So 0x7FFFFFFE, the
    // largest int, is reached both ways, 1 with a last delta gives 0, and 0 without gives 1.
    const Row rows[] = {{0x7FFFFFFF, 1, 0x7FFFFFFE}, {0x7FFFFFFE, 0, 0x7FFFFFFF}, {1, 1, 0}, {0, 0, 1}};
    for (const Row& row : rows) {
        Bytes file = anmFromRecords({record({128, 0, 0})}, greyPalette(), false);
        putLe32(file, 64, row.frames);
        file[26] = row.hasLastDelta;
        OpenedImage opened = openAs("edge.anm", file);
        ASSERT_NE(opened.reader, nullptr) << row.frames << ": " << opened.errors();
        EXPECT_EQ(opened.reader->frameCount(), row.frameCount) << row.frames;
    }
}

TEST(AnmImageReaderTest, DamagedPagesAreReportedCorrupt)
{
    // The first record writes 9 at pixel 0, so an all-zero picture after damage shows that nothing
    // was applied.
    const Bytes good = anmFromRecords({record({1, 9, 128, 0, 0}), record({128, 0, 0})}, greyPalette(), false);
    struct Row {
        const char* what;
        std::function<void(Bytes&)> change;
    };
    // Each row changes a word near offset 1280 or in the page data at 2816; each must still open
    // but make the first frame corrupt.
    const Row rows[] = {
        {"a page past the end of the file", [](Bytes& f) { putLe16(f, 6, 2); putLe16(f, 1280, 5); putLe16(f, 1280 + 6, 0); putLe16(f, 1280 + 8, 2); }},
        {"a record size table past the end of the file", [](Bytes& f) { putLe16(f, 2816 + 2, 60000); }},
        {"a frame past the page's records", [](Bytes& f) { putLe16(f, 2816 + 2, 0); }},
        {"a record past the end of the file", [](Bytes& f) { putLe16(f, 2816 + 8, 9000); }},
        {"no page holds a frame the header counts", [](Bytes& f) { putLe16(f, 1280 + 2, 0); }},
    };
    for (const Row& row : rows) {
        Bytes file = good;
        row.change(file);
        std::ostringstream errors;
        // Built and opened directly, because opening must succeed and the damage only shows when
        // nextFrame reads the frame.
        std::unique_ptr<ImageReader> reader = makeImageReader("pages.anm", errors);
        ASSERT_TRUE(reader->openBytes("pages.anm", file)) << row.what << errors.str();
        reader->nextFrame();
        EXPECT_TRUE(reader->frameCorrupt()) << row.what;
        EXPECT_EQ(errors.str(), corruptText(anm, "pages.anm")) << row.what;
        EXPECT_EQ(pixelsOf(*reader), Bytes(framePixels, 0)) << row.what;
    }
}

} // namespace
} // namespace tsl::test
