#include "platform/FileError.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

TEST(FileErrorTest, ReasonTextsAndErrnoMapping)
{
    struct Row { int err; int cause; const char* reason; };
    const Row rows[] = {
        {ENOENT, 2, "File not found"},   {ENOTDIR, 3, "Bad path"},
        {EMFILE, 4, "Too many open files"}, {EACCES, 5, "Access denied"},
        {EPERM, 5, "Access denied"},     {EROFS, 5, "Access denied"},
        {ENOSPC, 13, "Disk full"},       {EIO, 10, "Hardware error"},
        {EINVAL, 1, "Generic file error"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(fileErrorCauseFromErrno(row.err), row.cause) << row.err;
        EXPECT_STREQ(fileErrorReason(row.cause), row.reason) << row.err;
    }
    EXPECT_STREQ(fileErrorReason(0), "No error");
    EXPECT_STREQ(fileErrorReason(8), "Directory full (no more free entries)");
    EXPECT_STREQ(fileErrorReason(9), "Bad seek");
    EXPECT_STREQ(fileErrorReason(11), "Sharing violation");
    for (int other : {6, 7, 12, 14, 99})
        EXPECT_STREQ(fileErrorReason(other), "Unknown error") << other;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SafeWriteTest, ReplacesTargetOnlyWhenComplete)
{
    test::TempDir dir;
    std::string target = dir.file("level.qmp");
    std::vector<std::uint8_t> good{'o', 'l', 'd'};
    writeFileSafely(target, good);
    EXPECT_EQ(slurp(target), "old");

    setSafeWriteFaultHook([](const std::string&) { throw FileError(FileErrorDiskFull, "x"); });
    std::vector<std::uint8_t> replacement{'n', 'e', 'w', '!'};
    EXPECT_THROW(writeFileSafely(target, replacement), FileError);
    setSafeWriteFaultHook(nullptr);
    EXPECT_EQ(slurp(target), "old");

    // No temporary is left behind beside the target.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    writeFileSafely(target, replacement);
    EXPECT_EQ(slurp(target), "new!");
}

TEST(SafeWriteTest, MissingFolderReportsBadPathOrNotFound)
{
    test::TempDir dir;
    try {
        writeFileSafely(dir.file("no/such/folder/level.qmp"), std::vector<std::uint8_t>{1});
        FAIL() << "write into a missing folder succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileErrorNotFound);
    }
}

TEST(FilesTest, ResolvesNamesIgnoringCase)
{
    test::TempDir dir;
    std::ofstream(dir.file("Jungle.QMT")) << "x";
    EXPECT_EQ(resolveFileIgnoringCase(dir.path(), "Jungle.QMT"), dir.file("Jungle.QMT"));
    EXPECT_EQ(resolveFileIgnoringCase(dir.path(), "jungle.qmt"), dir.file("Jungle.QMT"));
    EXPECT_EQ(resolveFileIgnoringCase(dir.path(), "missing.qmt"), dir.file("missing.qmt"));
    EXPECT_EQ(fileNameOf("C:\\Levels\\a.qmp"), "a.qmp");
    EXPECT_EQ(fileNameOf("/tmp/b.qmp"), "b.qmp");
    EXPECT_EQ(fileNameOf("c.qmp"), "c.qmp");
}

TEST(FilesTest, ReadFileBytesReportsCause)
{
    try {
        readFileBytes("/nonexistent/tessellate/file");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileErrorNotFound);
        EXPECT_EQ(e.fileName(), "/nonexistent/tessellate/file");
    }
}

} // namespace
} // namespace tsl
