#include "platform/Files.h"

#include "platform/ProgramFolder.h"
#include "platform/UserDataFolder.h"

#include "platform/FileError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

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
        throw FileError(S_ISDIR(st.st_mode) ? FileErrorAccessDenied : FileErrorNotRegularFile, path);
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
    return InputFile(path).readAll(maxBytes);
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

void writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    // Saving through a symbolic link updates the file it points to; the link stays.
    const std::string target = finalLinkTarget(path);
    const std::string folder = folderOf(target);
    // A short name of its own, so a target whose name is as long as names
    // get can still be saved; in the target's folder, so the rename is atomic.
    std::string temp = folder + ".tsl-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throwFileError(path);
    bool renamed = false;
    try {
        FdCloser closer{fd};
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwFileError(path);
            }
            done += static_cast<std::size_t>(n);
        }
        // Keep the permissions of the file being replaced; a new file gets the
        // usual 0666 less the umask rather than mkstemp's 0600.
        struct stat st {};
        mode_t mode;
        if (::stat(target.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0)
            throwFileError(path);
        if (::fsync(fd) != 0)
            throwFileError(path);
        step(SafeWriteStep::TemporaryWritten);
        if (faultHook())
            faultHook()(temp);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            throwFileError(path);
        renamed = true;
        step(SafeWriteStep::Replaced);
    } catch (...) {
        if (!renamed)
            ::unlink(temp.c_str());
        throw;
    }
    // The new name is durable only once the folder holding it is on disk.
    if (syncFolder(folder))
        step(SafeWriteStep::FolderSynced);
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
