/*
 * Builds awkward inputs for reader tests (sparse files, named pipes, device nodes, a size-limited
 * tmpfs) and runs a check in a forked child under a memory cap and an alarm. SmallDisk owns its
 * temporary folder for its whole lifetime; mounting needs root, so callers test mounted() before
 * relying on a full disk.
 */
#include "support/HostileFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tsl::test {

void makeSparseFile(const std::string& path, std::uint64_t size, const std::vector<std::uint8_t>& head)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    // ftruncate extends the file past the written head without writing the rest, so the gap reads
    // as zeros; a size below head.size() would cut the head instead. The descriptor is closed
    // before either throw.
    const bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size())
                    && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot size " + path);
}

void makeFifo(const std::string& path)
{
    if (::mkfifo(path.c_str(), 0644) != 0)
        throw std::runtime_error("cannot make the FIFO " + path);
}

bool makeDeviceNode(const std::string& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

SmallDisk::SmallDisk(std::size_t bytes)
{
    char folder[] = "/tmp/tsl-small-disk-XXXXXX";
    // mkdtemp replaces the XXXXXX inside folder itself, so folder holds the real name afterwards.
    if (!::mkdtemp(folder))
        throw std::runtime_error("cannot make a folder for the small disk");
    path_ = std::string(folder) + "/";
    const std::string options = "size=" + std::to_string(bytes);
    // Without root, or when mount fails, the folder stays an ordinary directory and mounted_ stays
    // false.
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder, "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(path_);
}

void SmallDisk::fill() const
{
    const int fd = ::open((path_ + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot fill the small disk");
    const std::vector<char> block(4096, 'f');
    // Writes whole blocks until write returns zero or fails, then single bytes take up any space
    // too small for a block.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    char one = 'f';
    while (::write(fd, &one, 1) > 0) {
    }
    ::close(fd);
}

namespace {

std::uint64_t addressSpaceInUse()
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

bool passesWithinLimits(const std::function<bool()>& check, std::uint64_t headroom)
{
    // Flushing before fork keeps buffered output from being written once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Free memory the process already holds would count as headroom too,
        // and how much there is depends on the tests before: fill the
        // address space up to a limit, then give back exactly `headroom`.
        constexpr std::size_t piece = 64 * 1024;
        std::vector<void*> pieces;
        pieces.reserve(65536);
        // The last term is 64 × 64 KiB × 16, which is 64 MiB of slack above what is in use plus
        // headroom.
        const std::uint64_t cap = addressSpaceInUse() + headroom + 64 * piece * 16;
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
        while (pieces.size() < pieces.capacity()) {
            void* p = std::malloc(piece);
            if (!p)
                break;
            pieces.push_back(p);
        }
        // Frees whole pieces, so headroom is rounded up: asking for 100 KiB frees two pieces, 128
        // KiB.
        for (std::uint64_t given = 0; given < headroom && !pieces.empty(); given += piece) {
            std::free(pieces.back());
            pieces.pop_back();
        }
        ::alarm(20);
        bool passed = false;
        try {
            passed = check();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the check threw: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "the check threw\n");
        }
        std::fflush(nullptr);
        // _Exit skips atexit handlers and destructors inherited from the parent, hence the flush
        // just before it.
        std::_Exit(passed ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    if (WIFSIGNALED(status))
        std::fprintf(stderr, "the check ended with signal %d\n", WTERMSIG(status));
    // A signal, such as the alarm or a crash, or a nonzero exit status gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tsl::test
