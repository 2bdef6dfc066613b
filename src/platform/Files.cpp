#include "platform/Files.h"

#include "platform/ProgramFolder.h"
#include "platform/UserDataFolder.h"

#include "platform/FileError.h"
#include "platform/PathNames.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tsl {

namespace {

std::function<void(const std::string&)>& faultHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Closes a descriptor on every path out of a function.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::function<void(SafeWriteStep)>& stepHook()
{
    static std::function<void(SafeWriteStep)> hook;
    return hook;
}

void step(SafeWriteStep done)
{
    if (stepHook())
        stepHook()(done);
}

// Links followed before a save gives up (the system's own limit for a path).
constexpr int MaxLinkHops = 40;

// The folder part of a path with its trailing '/', "./" for a bare name.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Flushes a folder's entries, so a rename in it survives a crash. Done after
// the new file is in place: a folder that cannot be opened or flushed (some
// file systems cannot sync a folder at all) does not undo the save, so it is
// not reported as a failed one. Returns whether the flush happened.
bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    FdCloser closer{fd};
    return ::fsync(fd) == 0;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

InputFile::InputFile(const std::string& path) : path_(path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check
    // below refuses it before any read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throwFileError(path);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        throwFileError(path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw FileError(S_ISDIR(st.st_mode) ? FileErrorIsFolder : FileErrorNotRegularFile, path);
    }
    length_ = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t InputFile::readAt(std::uint64_t offset, std::uint8_t* into, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd_, into + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(path_);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::vector<std::uint8_t> InputFile::head(std::size_t count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(count, length_)));
    bytes.resize(readAt(0, bytes.data(), bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> InputFile::readAll(std::uint64_t maxBytes)
{
    if (length_ > maxBytes)
        throw FileError(FileErrorTooLarge, path_);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length_));
    bytes.resize(readAt(0, bytes.data(), bytes.size()));
    // A file that grew since it was opened is read to its new end, within the limit.
    std::uint8_t piece[65536];
    while (const std::size_t n = readAt(bytes.size(), piece, sizeof piece)) {
        if (bytes.size() + n > maxBytes)
            throw FileError(FileErrorTooLarge, path_);
        bytes.insert(bytes.end(), piece, piece + n);
    }
    return bytes;
}

std::vector<std::uint8_t> readFileBytes(const std::string& path, std::uint64_t maxBytes)
{
    try {
        return InputFile(path).readAll(maxBytes);
    } catch (const std::bad_alloc&) {
        throw FileError(FileErrorOutOfMemory, path);
    }
}

void setSafeWriteFaultHook(std::function<void(const std::string&)> hook)
{
    faultHook() = std::move(hook);
}

void setSafeWriteStepHook(std::function<void(SafeWriteStep)> hook)
{
    stepHook() = std::move(hook);
}

std::string finalLinkTarget(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < MaxLinkHops; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current; // a regular file, or a name still to be created
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0)
            throwFileError(path);
        target.resize(static_cast<std::size_t>(n));
        if (target.starts_with('/'))
            current = target;
        else
            current = folderOf(current) + target;
    }
    throwFileError(path, ELOOP);
}

namespace {

constexpr std::string_view TemporaryPrefix = ".tsl-";

// ".tsl-<pid>-<start>-": what every temporary of this process starts with.
const std::string& ownTemporaryPrefix()
{
    static const std::string prefix = [] {
        const ProcessIdentity self = currentProcess();
        return std::string(TemporaryPrefix) + std::to_string(self.pid) + "-" + std::to_string(self.startTime) + "-";
    }();
    return prefix;
}

// When this process started, in the file system's clock; 0 when unknown.
std::int64_t processStartedAt()
{
    static const std::int64_t started = [] {
        const std::uint64_t ticks = currentProcess().startTime;
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        std::FILE* stat = std::fopen("/proc/stat", "r");
        if (!stat || ticks == 0 || perSecond <= 0) {
            if (stat)
                std::fclose(stat);
            return std::int64_t{0};
        }
        char line[512];
        long long boot = 0;
        while (std::fgets(line, sizeof line, stat))
            if (std::sscanf(line, "btime %lld", &boot) == 1)
                break;
        std::fclose(stat);
        return boot > 0 ? std::int64_t(boot) + std::int64_t(ticks / std::uint64_t(perSecond)) : std::int64_t{0};
    }();
    return started;
}

// Removes the temporaries that processes of this program which are no longer
// running left in a folder (a save killed midway leaves one, as large as the
// file it was writing). Only regular files of this user, written before this
// process started, whose writer is gone; anything else is left alone.
void removeStaleTemporaries(const std::string& folder)
{
    const std::int64_t started = processStartedAt();
    if (started == 0)
        return; // without our start time nothing can be called older than us
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* entry = ::readdir(d)) {
        ProcessIdentity writer;
        if (!isSafeWriteTemporary(entry->d_name, &writer) || processIsRunning(writer))
            continue;
        const std::string path = folder + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && st.st_mtime < started)
            ::unlink(path.c_str());
    }
    ::closedir(d);
}

// Refuses an existing target that is no regular file: a rename would put a
// regular file in place of a device node or FIFO (on /dev/null, say), and a
// folder cannot be replaced at all.
void refuseIrregularTarget(const std::string& target, const std::string& shownName)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return; // a new file
    if (S_ISDIR(st.st_mode))
        throw FileError(FileErrorIsFolder, shownName);
    if (!S_ISREG(st.st_mode))
        throw FileError(FileErrorNotRegularFile, shownName);
}

// One file of a save on its way: written and flushed to its temporary, then
// renamed over its target by commit(); removed when never committed.
class PendingFile {
public:
    PendingFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                const SafeWriteCheck& check = {})
        : path_(path), target_(finalLinkTarget(path)), folder_(folderOf(target_))
    {
        refuseIrregularTarget(target_, path);
        removeStaleTemporaries(folder_);
        temp_ = folder_ + ownTemporaryPrefix() + "XXXXXX";
        const int fd = ::mkstemp(temp_.data());
        if (fd < 0) {
            temp_.clear();
            throwFileError(path);
        }
        try {
            FdCloser closer{fd};
            write(fd, data, size);
            if (check)
                check(temp_);
            step(SafeWriteStep::TemporaryWritten);
            if (faultHook())
                faultHook()(temp_);
        } catch (...) {
            ::unlink(temp_.c_str());
            throw;
        }
    }
    ~PendingFile()
    {
        if (!committed_ && !temp_.empty())
            ::unlink(temp_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& target() const { return target_; }

    void commit()
    {
        // Checked again: the target may have changed while the bytes were written.
        refuseIrregularTarget(target_, path_);
        if (::rename(temp_.c_str(), target_.c_str()) != 0)
            throwFileError(path_);
        committed_ = true;
        step(SafeWriteStep::Replaced);
        // The new name is durable only once the folder holding it is on disk.
        if (syncFolder(folder_))
            step(SafeWriteStep::FolderSynced);
    }

private:
    void write(int fd, const std::uint8_t* data, std::size_t size)
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwFileError(path_);
            }
            done += static_cast<std::size_t>(n);
        }
        // Keep the permissions of the file being replaced; a new file gets the
        // usual 0666 less the umask rather than mkstemp's 0600.
        struct stat st {};
        mode_t mode;
        if (::stat(target_.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            throwFileError(path_);
        if (::fsync(fd) != 0)
            throwFileError(path_);
    }

    std::string path_, target_, folder_, temp_;
    bool committed_ = false;
};

} // namespace

bool isSafeWriteTemporary(const std::string& name, ProcessIdentity* writer)
{
    // ".tsl-" digits "-" digits "-" and mkstemp's six characters.
    if (!name.starts_with(TemporaryPrefix))
        return false;
    const char* at = name.c_str() + TemporaryPrefix.size();
    const char* end = name.c_str() + name.size();
    std::int64_t pid = 0;
    std::uint64_t start = 0;
    auto [afterPid, pidError] = std::from_chars(at, end, pid);
    if (pidError != std::errc() || afterPid == at || afterPid == end || *afterPid != '-')
        return false;
    auto [afterStart, startError] = std::from_chars(afterPid + 1, end, start);
    if (startError != std::errc() || afterStart == afterPid + 1 || afterStart == end || *afterStart != '-'
        || end - (afterStart + 1) != 6)
        return false;
    if (writer)
        *writer = {pid, start};
    return true;
}

void writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    PendingFile(path, data, size).commit();
}

void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, const SafeWriteCheck& check)
{
    PendingFile(path, bytes.data(), bytes.size(), check).commit();
}

void writeFilesSafely(std::span<const FileToWrite> files)
{
    std::vector<std::unique_ptr<PendingFile>> pending;
    for (const FileToWrite& file : files) {
        for (const auto& earlier : pending)
            if (isSameFile(earlier->target(), finalLinkTarget(file.path)))
                throw FileError(FileErrorOutputsCollide, file.path);
        pending.push_back(std::make_unique<PendingFile>(file.path, file.bytes.data(), file.bytes.size()));
    }
    for (const auto& file : pending)
        file->commit();
}

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    const bool aExists = ::stat(a.c_str(), &sa) == 0, bExists = ::stat(b.c_str(), &sb) == 0;
    if (aExists && bExists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (aExists != bExists)
        return false;
    return canonicalPath(finalLinkTarget(a)) == canonicalPath(finalLinkTarget(b));
}

void checkOutputFile(const std::string& output, std::span<const std::string> inputs)
{
    refuseIrregularTarget(finalLinkTarget(output), output);
    for (const std::string& input : inputs)
        if (isSameFile(output, input))
            throw FileError(FileErrorOutputIsInput, output);
}

SaveTargetKind saveTargetKind(const std::string& path)
{
    if (!path.starts_with('/'))
        return SaveTargetKind::NotAbsolute;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return SaveTargetKind::Link;
        if (!S_ISREG(st.st_mode))
            return SaveTargetKind::NotAFile;
        return ::access(path.c_str(), W_OK) == 0 ? SaveTargetKind::Ordinary : SaveTargetKind::NotWritable;
    }
    const std::string folder = folderOf(path);
    if (!folderExists(folder))
        return SaveTargetKind::FolderMissing;
    return ::access(folder.c_str(), W_OK) == 0 ? SaveTargetKind::NewFile : SaveTargetKind::FolderNotWritable;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool folderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isReadOnly(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Root can write anything, so look at the permission bits as the desktop's
    // read-only attribute rather than asking access().
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string makeWritable(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return std::strerror(errno);
    if (::access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);
    return {};
}

std::string programFolder()
{
    // Decided (and an installed package's user folder filled) once a run.
    static const std::string folder = resolveProgramFolder(executableFolder(), userFolderFromEnvironment());
    return folder;
}

std::string resolveFileIgnoringCase(const std::string& folder, const std::string& name)
{
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string exact = folder + relative;
    if (fileExists(exact))
        return exact;
    // Only the last component is matched loosely; stored names are plain file names.
    auto slash = exact.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : exact.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? exact : exact.substr(slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return exact;
    std::string found;
    while (dirent* entry = ::readdir(d)) {
        if (equalsIgnoringCase(entry->d_name, leaf)) {
            found = dir + entry->d_name;
            break;
        }
    }
    ::closedir(d);
    return found.empty() ? exact : found;
}

std::string fileNameOf(const std::string& path)
{
    auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace tsl
