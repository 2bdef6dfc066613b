#include "platform/FileError.h"
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>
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
        {EISDIR, 17, "Is a folder, not a file"},
        {ELOOP, 18, "Too many symbolic links (a link loop)"},
        {ENOMEM, 19, "Out of memory"},
        {ENAMETOOLONG, 20, "File name too long"},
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
        {dir.path(), FileErrorIsFolder},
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

// A save never puts a regular file in place of something that is not one:
// over a device node (think /dev/null as root) or a FIFO it would break
// whatever uses it. Links to such things count as what they end at.
TEST(SafeWriteTest, AnOutputThatIsNoRegularFileIsRefusedAndKept)
{
    test::TempDir dir;
    test::makeFifo(dir.file("pipe"));
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("pipe", dir.file("link-to-pipe").c_str()), 0);
    const bool device = test::makeDeviceNode(dir.file("null"));
    if (!device)
        std::printf("not root: the device node case is skipped\n");
    struct Case { std::string name; int cause; mode_t type; };
    std::vector<Case> cases = {
        {"pipe", FileErrorNotRegularFile, S_IFIFO},
        {"link-to-pipe", FileErrorNotRegularFile, S_IFIFO},
        {"folder", FileErrorIsFolder, S_IFDIR},
    };
    if (device)
        cases.push_back({"null", FileErrorNotRegularFile, S_IFCHR});
    for (const Case& c : cases) {
        for (bool batch : {false, true}) {
            try {
                const std::vector<std::uint8_t> bytes{'x'};
                if (batch) {
                    const FileToWrite files[] = {{dir.file("first"), bytes}, {dir.file(c.name), bytes}};
                    writeFilesSafely(files);
                } else {
                    writeFileSafely(dir.file(c.name), bytes);
                }
                ADD_FAILURE() << c.name << " was written";
            } catch (const FileError& error) {
                EXPECT_EQ(error.cause(), c.cause) << c.name;
            }
            EXPECT_THROW(checkOutputFile(dir.file(c.name)), FileError) << c.name;
            struct stat st {};
            ASSERT_EQ(::stat(dir.file(c.name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("first"))) << "a batch with a refused file wrote another";
}

// An output that is one of the command's inputs, by any spelling or link,
// is refused; other files are not.
TEST(SafeWriteTest, AnOutputThatIsAnInputIsRefused)
{
    test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    std::ofstream(dir.file("in.qmp")) << "level";
    std::ofstream(dir.file("other.qmp")) << "other";
    ASSERT_EQ(::symlink("in.qmp", dir.file("link.qmp").c_str()), 0);
    ASSERT_EQ(::link(dir.file("in.qmp").c_str(), dir.file("hard.qmp").c_str()), 0);
    const std::string inputs[] = {dir.file("in.qmp")};
    for (const std::string& same : {dir.file("in.qmp"), dir.file("sub/../in.qmp"), dir.file("link.qmp"),
                                    dir.file("hard.qmp")}) {
        try {
            checkOutputFile(same, inputs);
            ADD_FAILURE() << same << " was taken for another file";
        } catch (const FileError& error) {
            EXPECT_EQ(error.cause(), FileErrorOutputIsInput) << same;
        }
    }
    EXPECT_NO_THROW(checkOutputFile(dir.file("other.qmp"), inputs));
    EXPECT_NO_THROW(checkOutputFile(dir.file("new.qmp"), inputs));
    EXPECT_TRUE(isSameFile(dir.file("new.qmp"), dir.file("sub/../new.qmp")));
    EXPECT_FALSE(isSameFile(dir.file("new.qmp"), dir.file("new2.qmp")));
}

// Files that belong together are replaced only when every one is complete.
TEST(SafeWriteTest, SeveralFilesAreWrittenAllOrNothing)
{
    test::TempDir dir;
    for (const char* name : {"a", "b", "c"})
        std::ofstream(dir.file(name)) << "old";
    const std::vector<std::uint8_t> fresh{'n', 'e', 'w'};
    const FileToWrite files[] = {{dir.file("a"), fresh}, {dir.file("b"), fresh}, {dir.file("c"), fresh}};
    int written = 0;
    setSafeWriteFaultHook([&](const std::string&) {
        if (++written == 3)
            throw FileError(FileErrorDiskFull, "c");
    });
    EXPECT_THROW(writeFilesSafely(files), FileError);
    setSafeWriteFaultHook(nullptr);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(slurp(dir.file(name)), "old") << name;
    EXPECT_EQ(entriesIn(dir.path()), 3) << "a temporary was left";

    writeFilesSafely(files);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(slurp(dir.file(name)), "new") << name;

    ASSERT_EQ(::symlink("a", dir.file("to-a").c_str()), 0);
    const FileToWrite colliding[] = {{dir.file("a"), fresh}, {dir.file("to-a"), fresh}};
    try {
        writeFilesSafely(colliding);
        ADD_FAILURE() << "two names of one file were both written";
    } catch (const FileError& error) {
        EXPECT_EQ(error.cause(), FileErrorOutputsCollide);
    }
}

// A save killed midway leaves its temporary; the next save in that folder
// removes the ones whose writer is gone, and nothing else.
TEST(SafeWriteTest, StaleTemporariesOfThisProgramAreRemoved)
{
    test::TempDir dir;
    const ProcessIdentity self = currentProcess();
    const std::string own = ".tsl-" + std::to_string(self.pid) + "-" + std::to_string(self.startTime) + "-";
    // The same id with another start time: a process that is gone.
    const std::string gone = ".tsl-" + std::to_string(self.pid) + "-1-";
    struct Case { std::string name; bool old; bool removed; };
    const Case cases[] = {
        {gone + "aB3xYz", true, true},
        {gone + "young1", false, false},       // written after this process started
        {own + "mine01", true, false},         // its writer is running
        {".tsl-a1b2c3", true, false},          // not a name this program gives
        {"level.qmp", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeWriteTemporary(c.name), c.name.starts_with(".tsl-") && c.name.size() > 12) << c.name;
        std::ofstream(dir.file(c.name)) << "partial";
        if (c.old) {
            const struct timeval times[2] = {{1000, 0}, {1000, 0}};
            ASSERT_EQ(::utimes(dir.file(c.name).c_str(), times), 0);
        }
    }
    writeFileSafely(dir.file("saved.qmp"), std::vector<std::uint8_t>{1});
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.removed) << c.name;
    ProcessIdentity writer;
    ASSERT_TRUE(isSafeWriteTemporary(gone + "aB3xYz", &writer));
    EXPECT_EQ(writer, (ProcessIdentity{self.pid, 1}));
}

// A save on a disk that is really full fails with that cause and leaves
// the old file and no temporary.
TEST(SafeWriteTest, AFullDiskKeepsTheOldFile)
{
    test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "a full disk needs a small tmpfs, which only root can mount";
    writeFileSafely(disk.path() + "level.qmp", std::vector<std::uint8_t>{'o', 'l', 'd'});
    disk.fill();
    try {
        writeFileSafely(disk.path() + "level.qmp", std::vector<std::uint8_t>(32 * 1024, 'n'));
        ADD_FAILURE() << "the save reported success on a full disk";
    } catch (const FileError& error) {
        EXPECT_EQ(error.cause(), FileErrorDiskFull);
    }
    EXPECT_EQ(slurp(disk.path() + "level.qmp"), "old");
    EXPECT_EQ(entriesIn(disk.path()), 2);
}

} // namespace
} // namespace tsl
