#pragma once
// Which editor process wrote a file, told apart from a later process that
// happens to get the same id: the id plus the process's start time.
#include <cstdint>
#include <string>

namespace tsl {

struct ProcessIdentity {
    std::int64_t pid = 0;
    std::uint64_t startTime = 0; // clock ticks after boot; 0 when unknown

    bool operator==(const ProcessIdentity&) const = default;
};

// This process.
ProcessIdentity currentProcess();

// Whether that process is still running: the id exists and, when both start
// times are known, started at the same moment (an id reused by another
// program after a crash does not count).
bool processIsRunning(const ProcessIdentity& process);

} // namespace tsl
