#include "platform/FileError.h"
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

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


constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

int causeOfReading(const std::string& path, std::uint64_t maxBytes = NoFileSizeLimit)
{
    try {
        readFileBytes(path, maxBytes);
        return FileErrorNone;
    } catch (const FileError& e) {
        return e.cause();
    }
}

// Only regular files are read: a FIFO would be read forever, a device may
// never end. The checks run in a child with an alarm, so a regression fails
// instead of hanging.
TEST(InputFileTest, OnlyRegularFilesAreRead)
{
    test::TempDir dir;
    test::makeFifo(dir.file("pipe.qmp"));
    std::ofstream(dir.file("plain.qmp")) << "plain";
    struct Case { std::string path; int cause; };
    const Case cases[] = {
        {dir.file("pipe.qmp"), FileErrorNotRegularFile},
        {"/dev/zero", FileErrorNotRegularFile},
        {dir.path(), FileErrorAccessDenied},
        {dir.file("missing.qmp"), FileErrorNotFound},
        {dir.file("plain.qmp"), FileErrorNone},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(test::passesWithinLimits([&] { return causeOfReading(c.path) == c.cause; }, 64 * MiB)) << c.path;
    EXPECT_STREQ(fileErrorReason(FileErrorNotRegularFile), "Not a regular file");
    EXPECT_STREQ(fileErrorReason(FileErrorTooLarge), "File too large");
}

// A limit is checked against the file's length before anything is held,
// and the head of a huge file can still be looked at.
TEST(InputFileTest, AFileLongerThanTheLimitIsRefusedBeforeItIsRead)
{
    test::TempDir dir;
    const std::string huge = dir.file("huge.qmp");
    test::makeSparseFile(huge, GiB, {'L', 'E', 'V', 'L'});
    EXPECT_TRUE(test::passesWithinLimits(
        [&] {
            InputFile file(huge);
            const std::vector<std::uint8_t> head = file.head(8);
            return file.length() == GiB && head == std::vector<std::uint8_t>{'L', 'E', 'V', 'L', 0, 0, 0, 0}
                   && causeOfReading(huge, 9 * MiB) == FileErrorTooLarge;
        },
        64 * MiB));

    const std::string small = dir.file("small.qmp");
    test::makeSparseFile(small, 1000, {1, 2, 3});
    EXPECT_EQ(causeOfReading(small, 999), FileErrorTooLarge);
    const std::vector<std::uint8_t> bytes = readFileBytes(small, 1000);
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(InputFile(small).head(4000).size(), 1000u);
}

bool isLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int entriesIn(const std::string& folder)
{
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    return entries;
}

// Saving through a symbolic link writes the file it ends at; the link stays a
// link, so the user's other names for the file see the new contents.
TEST(SafeWriteTest, SavingThroughALinkUpdatesItsTarget)
{
    test::TempDir levels, elsewhere;
    const std::string real = elsewhere.file("real.qmp");
    writeFileSafely(real, std::vector<std::uint8_t>{'o', 'l', 'd'});
    ASSERT_EQ(::symlink(real.c_str(), levels.file("hop.qmp").c_str()), 0);     // absolute, other folder
    ASSERT_EQ(::symlink("hop.qmp", levels.file("level.qmp").c_str()), 0);      // relative, to another link
    ASSERT_EQ(::symlink("fresh.qmp", levels.file("dangling.qmp").c_str()), 0); // to a file still to come

    EXPECT_EQ(finalLinkTarget(levels.file("level.qmp")), real);
    writeFileSafely(levels.file("level.qmp"), std::vector<std::uint8_t>{'n', 'e', 'w'});
    EXPECT_TRUE(isLink(levels.file("level.qmp")));
    EXPECT_TRUE(isLink(levels.file("hop.qmp")));
    EXPECT_EQ(slurp(real), "new");
    EXPECT_EQ(slurp(levels.file("level.qmp")), "new");

    writeFileSafely(levels.file("dangling.qmp"), std::vector<std::uint8_t>{'x'});
    EXPECT_TRUE(isLink(levels.file("dangling.qmp")));
    EXPECT_EQ(slurp(levels.file("fresh.qmp")), "x");

    // No temporary left in either folder.
    EXPECT_EQ(entriesIn(levels.path()), 4);
    EXPECT_EQ(entriesIn(elsewhere.path()), 1);

    ASSERT_EQ(::symlink("loop.qmp", levels.file("loop.qmp").c_str()), 0);
    EXPECT_THROW(writeFileSafely(levels.file("loop.qmp"), std::vector<std::uint8_t>{1}), FileError);
}

// A name as long as the file system allows can be opened, so it must save:
// the temporary's name does not grow from the target's.
TEST(SafeWriteTest, TheLongestFileNamesCanBeSaved)
{
    test::TempDir dir;
    for (std::size_t length : {254u, 255u}) {
        const std::string path = dir.file(std::string(length - 4, 'n') + ".qmp");
        writeFileSafely(path, std::vector<std::uint8_t>{'o', 'n', 'e'});
        writeFileSafely(path, std::vector<std::uint8_t>{'t', 'w', 'o'});
        EXPECT_EQ(slurp(path), "two") << length;
    }
    EXPECT_EQ(entriesIn(dir.path()), 2);
}

// The file keeps the permissions the user gave it; a new file gets the
// usual ones under the umask.
TEST(SafeWriteTest, KeepsThePermissionsOfTheFileItReplaces)
{
    test::TempDir dir;
    const mode_t oldMask = ::umask(027);
    for (mode_t mode : {0600, 0640, 0604, 0755, 0444}) {
        const std::string path = dir.file("mode" + std::to_string(mode) + ".qmp");
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        writeFileSafely(path, std::vector<std::uint8_t>{'n'});
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
    const std::string fresh = dir.file("fresh.qmp");
    writeFileSafely(fresh, std::vector<std::uint8_t>{'n'});
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ::umask(oldMask);
}

// The rename is made durable: the folder is flushed after it.
TEST(SafeWriteTest, TheFolderIsFlushedAfterTheRename)
{
    test::TempDir dir;
    std::vector<SafeWriteStep> steps;
    setSafeWriteStepHook([&](SafeWriteStep step) { steps.push_back(step); });
    writeFileSafely(dir.file("level.qmp"), std::vector<std::uint8_t>{1, 2});
    setSafeWriteStepHook(nullptr);
    EXPECT_EQ(steps, (std::vector<SafeWriteStep>{SafeWriteStep::TemporaryWritten, SafeWriteStep::Replaced,
                                                 SafeWriteStep::FolderSynced}));
}

} // namespace
} // namespace tsl
