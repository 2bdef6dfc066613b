#include "platform/ProcessIdentity.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tsl {

namespace {

struct ProcessStat {
    bool read = false;
    char state = '?';            // field 3: R, S, D, Z (zombie), X (dead), ...
    std::uint64_t startTime = 0; // field 22; 0 when it cannot be read
};

// Fields 3 and 22 of /proc/<pid>/stat. The command name (field 2) may hold
// spaces and parentheses, so fields are counted after its last ')'.
ProcessStat statOf(std::int64_t pid)
{
    ProcessStat result;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return result;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return result;
    result.read = true;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int index = 3; fields >> field; ++index) {
        if (index == 3)
            result.state = field.empty() ? '?' : field[0];
        if (index == 22) {
            result.startTime = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    return result;
}

// The program a process runs; empty when it cannot be told (another
// user's process, a kernel thread, a process that has just ended).
std::string programOf(const std::string& procEntry)
{
    char target[4096];
    const ssize_t length = ::readlink((procEntry + "/exe").c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, std::size_t(length)) : std::string();
}

} // namespace

ProcessIdentity currentProcess()
{
    const std::int64_t pid = ::getpid();
    return {pid, statOf(pid).startTime};
}

bool processIsRunning(const ProcessIdentity& process)
{
    if (process.pid <= 0)
        return false;
    // EPERM: the process exists but belongs to someone else.
    if (::kill(static_cast<pid_t>(process.pid), 0) != 0 && errno != EPERM)
        return false;
    const ProcessStat stat = statOf(process.pid);
    // A killed editor stays a zombie until its parent collects it, which a
    // launcher may never do: it has ended all the same.
    if (stat.read && (stat.state == 'Z' || stat.state == 'X'))
        return false;
    if (process.startTime != 0 && stat.startTime != 0)
        return stat.startTime == process.startTime;
    // Without start times, a process running another program under the id
    // is not the editor.
    const std::string program = programOf("/proc/" + std::to_string(process.pid));
    const std::string ours = programOf("/proc/self");
    return program.empty() || ours.empty() || program == ours;
}

} // namespace tsl
