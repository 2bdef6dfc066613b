// Files written by programs that are not ours (netpbm, ImageMagick), made at
// test time from a picture the test writes, and compared colour by colour:
// those programs choose their own palette order, so a pixel is right when
// the reader's palette gives it the source colour.
#include "ReaderFixture.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <sys/stat.h>

namespace tsl::test {
namespace {

// Walks each PATH entry, or /usr/bin and /bin when PATH is unset, and reports whether the name
// exists there with the owner's execute bit set. The loop runs through start == size, so an entry
// after a final colon is still tried.
bool toolInstalled(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && (st.st_mode & S_IXUSR))
            return true;
        start = end + 1;
    }
    return false;
}

// 320 × 64 with up to 256 different colours, as a binary PPM.
Picture writeSourcePpm(const std::string& path)
{
    const Picture picture = makePicture(320, 64, 9);
    // Binary PPM: the magic, the size and a maxval of 255, then each pixel's three palette bytes
    // in row order.
    std::string header = "P6\n320 64\n255\n";
    Bytes ppm(header.begin(), header.end());
    for (std::uint8_t index : picture.pixels)
        ppm.insert(ppm.end(), picture.palette.begin() + index * 3, picture.palette.begin() + index * 3 + 3);
    writeFileSafely(path, ppm);
    return picture;
}

// Compares colours, not indexes, and stops at the first pixel whose palette entry differs.
void expectSameColours(const ImageReader& reader, const Picture& source)
{
    ASSERT_EQ(reader.width, source.width);
    ASSERT_EQ(reader.height, source.height);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const std::uint8_t* want = source.palette.data() + source.at(x, y) * 3;
            const std::uint8_t* got = reader.palette.data() + reader.pixels[static_cast<std::size_t>(y) * reader.width + x] * 3;
            ASSERT_TRUE(want[0] == got[0] && want[1] == got[1] && want[2] == got[2]) << "pixel " << x << "," << y;
        }
    }
}

TEST(ExternalEncodersTest, ReadsFilesWrittenByNetpbmAndImageMagick)
{
    struct Row {
        const char* tool;
        const char* command; // %1 = the source PPM, %2 = the output
        const char* output;
    };
    const Row rows[] = {
        {"ppmtopcx", "ppmtopcx %1 > %2", "netpbm.pcx"},
        {"ppmtobmp", "ppmtobmp -bpp 8 %1 > %2", "netpbm.bmp"},
        {"ppmtoilbm", "ppmtoilbm -fixplanes 8 %1 > %2", "netpbm-byterun.lbm"},
        {"ppmtoilbm", "ppmtoilbm -fixplanes 8 -nocompress %1 > %2", "netpbm-plain.lbm"},
        {"convert", "convert %1 -type Palette -compress RLE BMP3:%2", "imagemagick-rle8.bmp"},
    };
    TempDir dir;
    const std::string source = dir.file("source.ppm");
    // One source picture is written once and converted by every tool.
    const Picture picture = writeSourcePpm(source);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        // GTEST_SKIP returns from the whole test, so the first missing tool also skips every row
        // after it.
        if (!toolInstalled(row.tool)) {
            GTEST_SKIP() << row.tool << " is not installed (Debian packages netpbm and imagemagick)";
        }
        const std::string output = dir.file(row.output);
        std::string command = row.command;
        // Each placeholder is replaced once, with the path in single quotes for the shell.
        command.replace(command.find("%1"), 2, "'" + source + "'");
        command.replace(command.find("%2"), 2, "'" + output + "'");
        // Tool diagnostics are discarded; a non-zero status from std::system fails the row.
        command += " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ostringstream errors;
        std::unique_ptr<ImageReader> reader = openImage(output, true, errors);
        ASSERT_NE(reader, nullptr) << errors.str();
        // The first frame is decoded before its pixels are compared.
        reader->nextFrame();
        EXPECT_EQ(errors.str(), "");
        expectSameColours(*reader, picture);
    }
}

} // namespace
} // namespace tsl::test
