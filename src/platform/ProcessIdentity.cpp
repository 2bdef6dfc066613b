#include "platform/ProcessIdentity.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tsl {

namespace {

// Field 22 of /proc/<pid>/stat; 0 when it cannot be read. The command name
// (field 2) may hold spaces and parentheses, so fields are counted after its
// last ')'.
std::uint64_t startTimeOf(std::int64_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int index = 3; fields >> field; ++index)
        if (index == 22)
            return std::strtoull(field.c_str(), nullptr, 10);
    return 0;
}

} // namespace

ProcessIdentity currentProcess()
{
    const std::int64_t pid = ::getpid();
    return {pid, startTimeOf(pid)};
}

bool processIsRunning(const ProcessIdentity& process)
{
    if (process.pid <= 0)
        return false;
    // EPERM: the process exists but belongs to someone else.
    if (::kill(static_cast<pid_t>(process.pid), 0) != 0 && errno != EPERM)
        return false;
    const std::uint64_t started = startTimeOf(process.pid);
    return process.startTime == 0 || started == 0 || started == process.startTime;
}

} // namespace tsl
