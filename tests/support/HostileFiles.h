#pragma once
// Files a reader must refuse without reading them whole, and a way to run a
// check where a regression fails fast instead of eating the machine's memory
// or waiting forever.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tsl::test {

// A sparse file of `size` bytes that starts with `head` (the rest reads as
// zeros and takes no disk space).
void makeSparseFile(const std::string& path, std::uint64_t size, const std::vector<std::uint8_t>& head = {});

// A named pipe with nobody writing to it: reading it would wait forever.
void makeFifo(const std::string& path);

// A character device node like the system's null device, made with mknod in
// a test's own folder (never in /dev). False when the process may not make
// device nodes (not root); the caller then skips that case with a message.
bool makeDeviceNode(const std::string& path);

// A tmpfs of a few KiB mounted on a fresh folder, to fill a disk for real.
// Only root can mount: `mounted()` is false otherwise, and the test says it
// skipped. Unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // The mounted folder with a trailing '/'.
    const std::string& path() const { return path_; }
    // Fills the disk up to its last bytes with a file named "filler".
    void fill() const;

private:
    std::string path_;
    bool mounted_ = false;
};

// Runs `check` in a child process with only `headroom` bytes of memory left
// to allocate (the same whatever the process held before) and a 20-second
// alarm. True when check returned true; false when it returned false, threw,
// ran out of memory or blocked.
bool passesWithinLimits(const std::function<bool()>& check, std::uint64_t headroom);

} // namespace tsl::test
