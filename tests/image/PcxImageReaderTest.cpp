#include "ReaderFixture.h"

namespace tsl::test {
namespace {

const char* const pcx = "ZSoft PCX";

// A PCX file of the given size whose run data is `runs` (header as our
// encoder writes it, palette entry i = (i, i, i)).
Bytes pcxWithRuns(int width, int height, const Bytes& runs)
{
    Picture empty{width, height, Bytes(static_cast<std::size_t>(width) * height), {}};
    Bytes file = encodePcx(empty);
    file.resize(128);
    append(file, runs);
    file.push_back(12);
    for (int i = 0; i < 256; ++i)
        file.insert(file.end(), 3, static_cast<std::uint8_t>(i));
    return file;
}

TEST(PcxImageReaderTest, ReadsAPictureWithItsPalette)
{
    // Width 33: runs never cross rows in our encoder, but rows are not
    // padded because bytes per line equals the width.
    for (auto [width, height] : {std::pair{320, 64}, {33, 5}, {1, 1}, {320, 300}}) {
        const Picture picture = height == 300 ? makeTilesetPicture(width, height) : makePicture(width, height, 3);
        OpenedImage opened = openAs("p.pcx", encodePcx(picture));
        ASSERT_NE(opened.reader, nullptr) << opened.errors();
        EXPECT_EQ(opened.errors(), "");
        EXPECT_EQ(opened.reader->bitsPerPixel, 8);
        EXPECT_EQ(opened.reader->frameCount(), 1);
        expectPicture(*opened.reader, picture);
    }
}

TEST(PcxImageReaderTest, AnyCodeStreamDecodesAsTheCodesSay)
{
    // Arbitrary bytes are a valid run stream: runs of every length, values
    // of 0xC0 and up, stretches of markers. The reader must agree with the
    // plain reading of the codes, one at a time.
    std::uint32_t seed = 7;
    for (int round = 0; round < 20; ++round) {
        Bytes codes(30000);
        for (std::uint8_t& code : codes) {
            seed = seed * 1103515245u + 12345u;
            code = static_cast<std::uint8_t>(seed >> 24);
            if (round % 2 && (seed >> 8) % 3 == 0)
                code |= 0xC0; // more markers, and markers as values
        }
        Bytes expected;
        for (std::size_t at = 0; at < codes.size() - 1; ++at) {
            if ((codes[at] & 0xC0) == 0xC0) {
                expected.insert(expected.end(), codes[at] & 63, codes[at + 1]);
                ++at;
            } else {
                expected.push_back(codes[at]);
            }
        }
        const int width = 100;
        const int height = static_cast<int>(expected.size() / width) - round; // leaves codes unused
        expected.resize(static_cast<std::size_t>(width) * height);
        OpenedImage opened = openAs("any.pcx", pcxWithRuns(width, height, codes));
        ASSERT_NE(opened.reader, nullptr) << opened.errors();
        SCOPED_TRACE(round);
        expectPicture(*opened.reader, expected, width, height);
    }
}

TEST(PcxImageReaderTest, RunLengthCodes)
{
    struct Row {
        const char* what;
        int width, height;
        Bytes runs;
        Bytes pixels;
    };
    const Row rows[] = {
        {"a run of length 0 consumes its value byte", 3, 1, {0xC0, 0x55, 1, 2, 3}, {1, 2, 3}},
        {"a run longer than the pixels still missing is cut", 3, 1, {0xC5, 7}, {7, 7, 7}},
        {"runs cross row ends", 2, 2, {1, 0xC3, 9}, {1, 9, 9, 9}},
        {"a byte of 0xC0 and up is written as a run of one", 2, 1, {0xC1, 0xC0, 0xC1, 0xFF}, {0xC0, 0xFF}},
        {"plain bytes after a long literal stretch", 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0xC1, 200}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 200}},
    };
    for (const Row& row : rows) {
        OpenedImage opened = openAs("r.pcx", pcxWithRuns(row.width, row.height, row.runs));
        ASSERT_NE(opened.reader, nullptr) << row.what << ": " << opened.errors();
        expectPicture(*opened.reader, row.pixels, row.width, row.height);
        EXPECT_EQ(opened.reader->palette[3 * 200], 200) << row.what;
    }
}

TEST(PcxImageReaderTest, RefusesVariantsAndDamage)
{
    const Bytes good = encodePcx(makePicture(16, 4));
    struct Row {
        const char* what;
        std::function<void(Bytes&)> change;
        bool corrupt; // else not supported
    };
    const Row rows[] = {
        {"version 3", [](Bytes& f) { f[1] = 3; }, false},
        {"no run-length encoding", [](Bytes& f) { f[2] = 0; }, false},
        {"4 bits per pixel", [](Bytes& f) { f[3] = 4; }, false},
        {"three planes", [](Bytes& f) { f[65] = 3; }, false},
        {"bytes per line one more than the width", [](Bytes& f) { putLe16(f, 66, 17); }, false},
        {"no palette marker", [](Bytes& f) { f[f.size() - 769] = 0; }, false},
        {"shorter than header and palette", [](Bytes& f) { f.resize(895); }, false},
        {"shorter than the header", [](Bytes& f) { f.resize(127); }, true},
        {"run data that runs out", [](Bytes& f) { f.erase(f.begin() + 128, f.end() - 769); }, true},
        {"an empty window", [](Bytes& f) { putLe16(f, 4, 4); putLe16(f, 8, 3); putLe16(f, 66, 0); }, true},
        {"a huge window over a few bytes of runs",
         [](Bytes& f) { putLe16(f, 8, 65534); putLe16(f, 10, 65534); putLe16(f, 66, 65535); }, true},
    };
    for (const Row& row : rows) {
        Bytes file = good;
        row.change(file);
        expectRefused(pcx, "bad.pcx", file, row.corrupt, row.what);
    }
}

} // namespace
} // namespace tsl::test
