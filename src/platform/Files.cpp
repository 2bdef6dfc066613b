#include "platform/Files.h"

#include "platform/FileError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

std::vector<std::uint8_t> readFileBytes(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwFileError(path);
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throwFileError(path);
    if (S_ISDIR(st.st_mode))
        throw FileError(FileErrorAccessDenied, path);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(path);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void setSafeWriteFaultHook(std::function<void(const std::string&)> hook)
{
    faultHook() = std::move(hook);
}

void writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::string temp = path + ".tmp-XXXXXX";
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
        if (::fsync(fd) != 0)
            throwFileError(path);
        // Keep the permissions of the file being replaced; a new file gets the
        // usual 0666 less the umask rather than mkstemp's 0600.
        struct stat st {};
        mode_t mode;
        if (::stat(path.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
        if (faultHook())
            faultHook()(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throwFileError(path);
        renamed = true;
    } catch (...) {
        if (!renamed)
            ::unlink(temp.c_str());
        throw;
    }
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
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    std::string path(buffer, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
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
