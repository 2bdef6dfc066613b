/*
 * Exercises the FLI/FLC reader through openAs and the shared fixture. Whole animations come from
 * encodeFlc; hand-built files from flicFile, flicFrame and flicChunk read a known start frame
 * first, and a second frame's chunks are then checked against the change they should make. Corrupt
 * frames must leave pixels and palette untouched and give exactly one corrupt line. When the frame
 * size can still be trusted, the reader must go on to read the next frame. The header tests end
 * with files that are refused, split into corrupt and not supported.
 */
#include "ReaderFixture.h"
#include "image/FlicImageReader.h"

namespace tsl::test {
namespace {

// The format name that expectRefused and corruptText put into the expected error lines.
const char* const flic = "AutoDesk Flic";
// An 8x4 picture keeps hand-written chunk data short: 32 pixels in rows of 8 bytes.
constexpr int smallWidth = 8;
constexpr int smallHeight = 4;

Bytes startPicture()
{
    // Pixels run from 1 to 32, so none is 0 and each is distinct; a black chunk or a misplaced
    // write shows up.
    Bytes pixels(smallWidth * smallHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i + 1);
    return pixels;
}

// A first frame that sets a known picture (copy chunk) and entry 0 of the palette.
Bytes startFrame()
{
    // Palette chunk data: packet count 1 as a little-endian 16-bit word, skip 0, count 1, then the
    // colour 10, 20, 30 for entry 0.
    const Bytes palette = {1, 0, 0, 1, 10, 20, 30};
    return flicFrame({flicChunk(FlicImageReader::Palette256, palette), flicChunk(FlicImageReader::Copy, startPicture())});
}

// Packs each int as a little-endian 16-bit word; masking to 16 bits turns negatives into two's
// complement, so -3 becomes 0xFFFD, which word-delta data reads as a row skip.
Bytes le16s(std::initializer_list<int> words)
{
    Bytes bytes;
    for (int word : words)
        addLe16(bytes, static_cast<unsigned>(word) & 0xFFFF);
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        append(all, part);
    return all;
}

TEST(FlicImageReaderTest, DeliversEveryFrameOfAnAnimation)
{
    // Frame 0 is the full picture; each later frame copies the one before and paints a 20x9 block
    // at (3i, 5i) with values 40i + x. For i = 4 the block spans x 12-31 and y 20-28, inside the
    // 64x40 picture.
    const Picture first = makePicture(64, 40, 6);
    std::vector<Bytes> frames = {first.pixels};
    for (int i = 1; i < 5; ++i) {
        Bytes frame = frames.back();
        for (int y = i * 5; y < i * 5 + 9; ++y)
            for (int x = i * 3; x < i * 3 + 20; ++x)
                frame[static_cast<std::size_t>(y) * 64 + x] = static_cast<std::uint8_t>(i * 40 + x);
        // Pixel 0 holds the frame number, so each frame also differs from the one before at a
        // fixed spot.
        frame[0] = static_cast<std::uint8_t>(i);
        frames.push_back(frame);
    }
    OpenedImage opened = openAs("anim.flc", encodeFlc(frames, 64, 40, first.palette));
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    ImageReader& reader = *opened.reader;
    EXPECT_EQ(reader.bitsPerPixel, 8);
    // Before the first nextFrame no frame is current, and frames count from 0.
    EXPECT_EQ(reader.currentFrame(), -1);
    ASSERT_EQ(reader.frameCount(), 5);
    for (int i = 0; i < 5; ++i) {
        reader.nextFrame();
        EXPECT_FALSE(reader.frameCorrupt());
        EXPECT_EQ(reader.currentFrame(), i);
        SCOPED_TRACE(i);
        expectPicture(reader, frames[i], 64, 40);
    }
    // The palette from the file's first frame is still in place after the last frame.
    EXPECT_EQ(reader.palette, first.palette);
    EXPECT_EQ(opened.errors(), "");
}

TEST(FlicImageReaderTest, Chunks)
{
    // Each row's frame is applied on top of startFrame; expect edits a snapshot of the start state
    // into what the reader should hold afterwards.
    struct Row {
        const char* what;
        Bytes frame; // applied after the start frame
        std::function<void(Bytes& pixels, std::array<std::uint8_t, 768>& palette)> expect; // changes to expect
    };
    // Packet count 1, skip 0, count 0; a count of 0 stands for 256 entries, so 768 colour bytes
    // follow.
    Bytes fullPalette = {1, 0, 0, 0};
    for (int i = 0; i < 768; ++i)
        fullPalette.push_back(static_cast<std::uint8_t>(i % 64));
    const Row rows[] = {
        {"a palette packet with count 0 sets 256 entries", flicFrame({flicChunk(4, fullPalette)}),
         [](Bytes&, auto& palette) { for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i % 64); }},
        {"a 64-level palette shifts its values: 63 becomes 252", flicFrame({flicChunk(11, fullPalette)}),
         [](Bytes&, auto& palette) { for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i % 64 * 4); }},
        {"palette packets skip entries and run on from each other",
         flicFrame({flicChunk(4, {2, 0, 1, 1, 2, 1, 63, 3, 1, 7, 8, 9})}),
         [](Bytes&, auto& palette) {
             palette[3] = 2, palette[4] = 1, palette[5] = 63;  // entry 1
             palette[15] = 7, palette[16] = 8, palette[17] = 9; // entry 5: three passed over after entry 1
         }},
        {"black", flicFrame({flicChunk(13, {})}), [](Bytes& pixels, auto&) { std::fill(pixels.begin(), pixels.end(), 0); }},
        {"byte run: a row with packet count 0 is left as it was",
         flicFrame({flicChunk(15, {2, 3, 9, static_cast<std::uint8_t>(-5), 1, 2, 3, 4, 5, 0, 1, 8, 7, 0})}),
         [](Bytes& pixels, auto&) {
             // The data {2, 3, 9, -5, 1, 2, 3, 4, 5} is row 0: count 2, then 3 repeats 9 three
             // times and -5 copies the five literals 1-5. Row 1 has count 0; row 2 has count 1,
             // and 8 repeats 7 across the whole row.
             const Bytes row0 = {9, 9, 9, 1, 2, 3, 4, 5};
             std::copy(row0.begin(), row0.end(), pixels.begin());
             std::fill_n(pixels.begin() + 16, 8, 7);
             // row 3: no packets
         }},
        {"copy", flicFrame({flicChunk(16, Bytes(32, 6))}), [](Bytes& pixels, auto&) { std::fill(pixels.begin(), pixels.end(), 6); }},
        {"word delta: -3 moves down three rows without using up a line",
         flicFrame({flicChunk(7, joined({le16s({1, -3, 2}), {1, 1, 0xA, 0xB, 2, 0xFF, 0xC, 0xD}}))}),
         [](Bytes& pixels, auto&) {
             // The line count is 1; -3 skips rows 0-2, and 2 is the packet count for the line on
             // row 3.
             std::uint8_t* row = pixels.data() + 3 * smallWidth;
             row[1] = 0xA, row[2] = 0xB; // one literal word after a column skip of 1
             row[5] = 0xC, row[6] = 0xD; // one repeated word after a further skip of 2
         }},
        {"word delta: two lines, the second right below the first",
         flicFrame({flicChunk(7, joined({le16s({2, 1}), {0, 0xFE, 4, 5}, le16s({1}), {6, 1, 7, 8}}))}),
         [](Bytes& pixels, auto&) {
             pixels[0] = 4, pixels[1] = 5, pixels[2] = 4, pixels[3] = 5;
             pixels[smallWidth + 6] = 7, pixels[smallWidth + 7] = 8;
         }},
        {"a byte-oriented delta (type 12) is skipped", flicFrame({flicChunk(12, {1, 2, 3, 4, 5, 6})}),
         [](Bytes&, auto&) {}},
        {"a frame without chunks", flicFrame({}), [](Bytes&, auto&) {}},
    };
    // Each row builds a fresh two-frame file; the first nextFrame reads startFrame, and the
    // snapshot taken then is the base that expect edits.
    for (const Row& row : rows) {
        OpenedImage opened = openAs("chunks.flc", flicFile(smallWidth, smallHeight, 2, {startFrame(), row.frame}));
        ASSERT_NE(opened.reader, nullptr) << row.what << opened.errors();
        ImageReader& reader = *opened.reader;
        reader.nextFrame();
        ASSERT_FALSE(reader.frameCorrupt()) << row.what;
        Bytes pixels = pixelsOf(reader);
        std::array<std::uint8_t, 768> palette = reader.palette;
        reader.nextFrame();
        row.expect(pixels, palette);
        EXPECT_FALSE(reader.frameCorrupt()) << row.what << opened.errors();
        EXPECT_EQ(pixelsOf(reader), pixels) << row.what;
        EXPECT_EQ(reader.palette, palette) << row.what;
    }
}

TEST(FlicImageReaderTest, ACorruptFrameChangesNothingAndIsReported)
{
    struct Row {
        const char* what;
        Bytes frame;
        bool nextFrameStillRead; // the frame's size could be trusted
    };
    // Overwrites the frame size, the little-endian 32-bit field at the frame's start.
    auto withSize = [](Bytes frame, std::uint32_t size) {
        putLe32(frame, 0, size);
        return frame;
    };
    auto withMagic = [](Bytes frame) {
        // Puts a value the reader must reject as the frame magic into the 16-bit field at offset
        // 4.
        putLe16(frame, 4, 0xF1FB);
        return frame;
    };
    Bytes chunkPastFrame = flicFrame({flicChunk(13, {})});
    // Offset 16 holds the first chunk's size here; 7 makes the empty black chunk reach past the
    // end of its frame.
    putLe32(chunkPastFrame, 16, 7);
    Bytes tinyChunk = flicFrame({flicChunk(13, {}), flicChunk(13, {})});
    // A chunk size of 0 is below the size of the chunk's own header.
    putLe32(tinyChunk, 16, 0);
    // Palette {1, 0, 255, 2, ...}: one packet skips 255 entries and then sets 2, reaching entry
    // 256. Byte run {1, 9, 1}: one packet repeats 1 nine times in an 8-pixel row. Word delta {6,
    // 0xFE, 1, 2}: skip 6, then a two-word repeat covers columns 6-9.
    const Row rows[] = {
        {"a frame past the end of the file", withSize(flicFrame({flicChunk(13, {})}), 5000), false},
        {"a frame size smaller than its header", withSize(flicFrame({}), 8), false},
        {"a wrong frame magic", withMagic(flicFrame({flicChunk(13, {})})), false},
        {"a chunk past the end of its frame", chunkPastFrame, true},
        {"a chunk size below its own header", tinyChunk, true},
        {"a palette past entry 255 (black then a bad palette)",
         flicFrame({flicChunk(13, {}), flicChunk(4, {1, 0, 255, 2, 1, 2, 3, 4, 5, 6})}), true},
        {"palette colours cut off by the chunk end", flicFrame({flicChunk(4, {1, 0, 0, 2, 1, 2, 3})}), true},
        {"a byte run past the row end", flicFrame({flicChunk(15, {1, 9, 1})}), true},
        {"a byte-run literal cut off", flicFrame({flicChunk(15, {1, static_cast<std::uint8_t>(-4), 1, 2})}), true},
        {"byte-run rows that run out", flicFrame({flicChunk(15, {1, 8, 1})}), true},
        {"a copy chunk shorter than the picture", flicFrame({flicChunk(16, Bytes(31, 1))}), true},
        {"a word-delta row skip past the last row", flicFrame({flicChunk(7, le16s({1, -5}))}), true},
        {"a word-delta line below the last row", flicFrame({flicChunk(7, le16s({1, -4, 1, 0}))}), true},
        {"a word with top bits 10 is a row skip, far past the picture", flicFrame({flicChunk(7, le16s({1, 0x8007, 0}))}), true},
        {"a word-delta repeat past the row end", flicFrame({flicChunk(7, joined({le16s({1, 1}), {6, 0xFE, 1, 2}}))}), true},
        {"a word-delta column skip past the row end", flicFrame({flicChunk(7, joined({le16s({1, 1}), {9, 0, 0, 0}}))}), true},
        {"word-delta lines that run out", flicFrame({flicChunk(7, le16s({2, 1}))}), true},
    };
    // A copy chunk that fills all 32 pixels with 77; reading it after a frame whose size could be
    // trusted shows that the reader carried on past the corrupt frame.
    const Bytes next = flicFrame({flicChunk(16, Bytes(32, 77))});
    for (const Row& row : rows) {
        // A frame count of 3 covers the start frame, the bad frame and the optional recovery
        // frame.
        Bytes file = flicFile(smallWidth, smallHeight, 3, {startFrame(), row.frame});
        if (row.nextFrameStillRead)
            append(file, next);
        OpenedImage opened = openAs("bad.flc", file);
        ASSERT_NE(opened.reader, nullptr) << row.what << opened.errors();
        ImageReader& reader = *opened.reader;
        reader.nextFrame();
        const Bytes pixels = pixelsOf(reader);
        const auto palette = reader.palette;
        // The bad frame must change neither pixels nor palette, even in the row where a black
        // chunk comes before the bad palette, and it must add exactly one corrupt line.
        reader.nextFrame();
        EXPECT_TRUE(reader.frameCorrupt()) << row.what;
        EXPECT_EQ(opened.errors(), corruptText(flic, "bad.flc")) << row.what;
        EXPECT_EQ(pixelsOf(reader), pixels) << row.what;
        EXPECT_EQ(reader.palette, palette) << row.what;
        if (row.nextFrameStillRead) {
            reader.nextFrame();
            EXPECT_FALSE(reader.frameCorrupt()) << row.what;
            EXPECT_EQ(pixelsOf(reader), Bytes(32, 77)) << row.what;
        }
    }
}

TEST(FlicImageReaderTest, HeaderRulesAndVariants)
{
    // An FLI with its 64-level palette and a prefix chunk before the first frame.
    Bytes prefix;
    // A 16-byte prefix chunk with size 16, type 0xF100 and zero padding; the reader must pass over
    // it to reach the first frame.
    addLe32(prefix, 16);
    addLe16(prefix, 0xF100);
    prefix.resize(16, 0);
    // 0xAF11 as the file type makes this an FLI. Its type 11 palette sets entry 0 to 63, 1, 0,
    // which scales by 4 to 252, 4, 0.
    Bytes fli = flicFile(smallWidth, smallHeight, 1,
                         {prefix, flicFrame({flicChunk(11, {1, 0, 0, 1, 63, 1, 0}), flicChunk(16, startPicture())})},
                         0xAF11);
    OpenedImage opened = openAs("old.fli", fli);
    ASSERT_NE(opened.reader, nullptr) << opened.errors();
    opened.reader->nextFrame();
    EXPECT_FALSE(opened.reader->frameCorrupt()) << opened.errors();
    expectPicture(*opened.reader, startPicture(), smallWidth, smallHeight);
    EXPECT_EQ(opened.reader->palette[0], 252);
    EXPECT_EQ(opened.reader->palette[1], 4);

    struct Row {
        const char* what;
        Bytes file;
        bool corrupt; // else not supported
    };
    // Rows marked corrupt must give the corrupt line; the 16-bit depth row must be refused as not
    // supported.
    const Row rows[] = {
        {"shorter than the header", Bytes(127, 0), true},
        {"type 0xAF13", flicFile(8, 4, 1, {}, 0xAF13), true},
        {"depth 16", flicFile(8, 4, 1, {}, 0xAF12, 16), false},
        {"width 0", flicFile(0, 4, 1, {}), true},
    };
    for (const Row& row : rows) {
        expectRefused(flic, "bad.flc", row.file, row.corrupt, row.what);
    }
}

} // namespace
} // namespace tsl::test
