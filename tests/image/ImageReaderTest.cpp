/*
 * Checks the entry points shared by all image readers. makeImageReader picks a reader from the
 * path's extension and returns it blank, with nothing read yet. openImage opens, size-checks and
 * reads a file, and writes one line of failure text to the given stream only when asked. Refusals
 * of oversized files and FIFOs run inside passesWithinLimits. The message tests keep long paths
 * whole and paths with line breaks on one line.
 */
#include "ReaderFixture.h"
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

namespace tsl::test {
namespace {

TEST(OpenImageTest, ChoosesTheReaderByTheLastFourCharactersIgnoringCase)
{
    struct Row { const char* path; const char* format; };
    // Only the last four characters count: "a.pc" and "pcx" don't end in a known four-character
    // extension, "a.pcx.bak" ends in ".bak", and the dot in "dir.x" has no effect.
    const Row rows[] = {
        {"a.pcx", "ZSoft PCX"},
        {"a.PCX", "ZSoft PCX"},
        {"dir.x/B.Bmp", "Windows DIB"},
        {"pic.lbm", "DeluxePaint ILBM/PBM"},
        {"walk.anm", "DeluxePaint Animation"},
        {"x.fli", "AutoDesk Flic"},
        {"x.FLC", "AutoDesk Flic"},
        {"a.pc", nullptr},
        {"a.iff", nullptr},
        {"pcx", nullptr},
        {"a.pcx.bak", nullptr},
    };
    for (const Row& row : rows) {
        std::unique_ptr<ImageReader> reader = makeImageReader(row.path);
        if (!row.format) {
            EXPECT_EQ(reader, nullptr) << row.path;
            continue;
        }
        ASSERT_NE(reader, nullptr) << row.path;
        EXPECT_EQ(reader->formatName, row.format);
        // A new reader: nothing read yet.
        EXPECT_EQ(reader->bitsPerPixel, 0);
        EXPECT_EQ(reader->width, 0);
        EXPECT_EQ(reader->frameCount(), 1);
        EXPECT_TRUE(reader->pixels.empty());
    }
}

TEST(OpenImageTest, AMissingFileIsReportedOnlyWhenAsked)
{
    TempDir dir;
    const std::string path = dir.file("missing.pcx");
    std::ostringstream quiet;
    // With reporting off, a failed open writes nothing.
    EXPECT_EQ(openImage(path, false, quiet), nullptr);
    EXPECT_EQ(quiet.str(), "");

    std::ostringstream loud;
    EXPECT_EQ(openImage(path, true, loud), nullptr);
    EXPECT_EQ(loud.str(), "The ZSoft PCX file \"" + path + "\" couldn't be opened - File not found\n");

    std::ostringstream unknown;
    // No reader claims .gif, so nothing is written even with reporting on.
    EXPECT_EQ(openImage(dir.file("missing.gif"), true, unknown), nullptr);
    EXPECT_EQ(unknown.str(), "");
}

// A picture file past the readers' size cap, or a FIFO, is refused with the
// reason before it is read (in a child with 64 MiB of headroom and an alarm).
TEST(OpenImageTest, FilesThatCannotBeAPictureAreRefusedBeforeTheyAreRead)
{
    TempDir dir;
    // A sparse 1 GiB file takes little disk space yet is far over the cap.
    makeSparseFile(dir.file("huge.pcx"), std::uint64_t{1} << 30, encodePcx(makePicture(64, 32)));
    // One byte over maxFileBytes, to check the edge of the cap.
    makeSparseFile(dir.file("justover.bmp"), ImageReader::maxFileBytes + 1, encodeBmp(makePicture(64, 32)));
    // Opening a FIFO for reading waits for a writer, so it must be refused before any read.
    makeFifo(dir.file("pipe.flc"));
    struct Case { const char* name; const char* format; const char* reason; };
    for (const Case& c : {Case{"huge.pcx", "ZSoft PCX", "File too large"},
                          Case{"justover.bmp", "Windows DIB", "File too large"},
                          Case{"pipe.flc", "AutoDesk Flic", "Not a regular file"}}) {
        EXPECT_TRUE(passesWithinLimits(
            [&] {
                std::ostringstream errors;
                const std::string path = dir.file(c.name);
                const std::string expected = std::string("The ") + c.format + " file \"" + path
                                             + "\" couldn't be opened - " + c.reason + "\n";
                if (openImage(path, true, errors) == nullptr && errors.str() == expected)
                    return true;
                // On failure, the text that was written is shown to explain the mismatch.
                std::fprintf(stderr, "%s", errors.str().c_str());
                return false;
            },
            std::uint64_t{64} << 20))
            << c.name;
    }
}

TEST(OpenImageTest, ReadsAFileAndKeepsLongPathsWhole)
{
    TempDir dir;
    // Past the 127 characters the fields were laid out for.
    const std::string path = dir.file(std::string(150, 'p') + ".pcx");
    const Picture picture = makePicture(32, 8);
    writeFileSafely(path, encodePcx(picture));
    std::ostringstream errors;
    std::unique_ptr<ImageReader> reader = openImage(path, true, errors);
    ASSERT_NE(reader, nullptr) << errors.str();
    EXPECT_EQ(reader->path, path);
    EXPECT_EQ(reader->description, "ZSoft PCX file \"" + path + "\"");
    EXPECT_EQ(reader->bitsPerPixel, 8);
    reader->nextFrame(); // nothing to do for a single image
    EXPECT_FALSE(reader->frameCorrupt());
    expectPicture(*reader, picture);

    // A long path in a failure text is kept whole, on one line.
    Bytes damaged = encodePcx(picture);
    // 100 bytes is too short for this picture, so the read fails as corrupt.
    damaged.resize(100);
    writeFileSafely(path, damaged);
    std::ostringstream failure;
    EXPECT_EQ(openImage(path, true, failure), nullptr);
    EXPECT_EQ(failure.str(), corruptText("ZSoft PCX", path));
}

TEST(OpenImageTest, AMessageStaysOneLineWhenThePathHoldsALineBreak)
{
    OpenedImage opened = openAs("two\nlines.bmp", Bytes(10, 0));
    EXPECT_EQ(opened.reader, nullptr);
    // The line break in the path becomes a space in the message; 10 zero bytes are not a readable
    // BMP.
    EXPECT_EQ(opened.errors(), "The Windows DIB file \"two lines.bmp\" is corrupt\n");
}

} // namespace
} // namespace tsl::test
