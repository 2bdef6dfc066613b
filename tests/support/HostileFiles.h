#pragma once
// Files a reader must refuse without reading them whole, and a way to run a
// check where a regression fails fast instead of eating the machine's memory
// or waiting forever.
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

// Runs `check` in a child process with only `headroom` bytes of memory left
// to allocate (the same whatever the process held before) and a 20-second
// alarm. True when check returned true; false when it returned false, threw,
// ran out of memory or blocked.
bool passesWithinLimits(const std::function<bool()>& check, std::uint64_t headroom);

} // namespace tsl::test
