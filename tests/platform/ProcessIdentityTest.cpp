#include "platform/ProcessIdentity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <fcntl.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tsl {
namespace {

// A child of this test: the same program until it execs another one.
struct Child {
    pid_t pid = -1;
    Child() = default;
    Child(Child&& other) noexcept : pid(other.pid) { other.pid = -1; }
    Child(const Child&) = delete;
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Waits until the child has ended without collecting it: it stays a zombie.
    void killAndLeaveZombie()
    {
        ::kill(pid, SIGKILL);
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0);
    }
};

// With execAnotherProgram the child runs "sleep" once this returns: the
// pipe closes on exec, which ends the parent's read.
Child forkSleeping(bool execAnotherProgram)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        if (execAnotherProgram)
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::close(pipeEnds[1]);
        for (;;)
            ::pause();
    }
    ::close(pipeEnds[1]);
    char byte;
    while (::read(pipeEnds[0], &byte, 1) > 0) {
    }
    ::close(pipeEnds[0]);
    return child;
}

TEST(ProcessIdentity, ThisProcessRunsAndAnotherStartTimeIsAnotherProcess)
{
    const ProcessIdentity self = currentProcess();
    EXPECT_GT(self.startTime, 0u);
    EXPECT_TRUE(processIsRunning(self));
    EXPECT_FALSE(processIsRunning({self.pid, self.startTime + 1}));
    EXPECT_FALSE(processIsRunning({0, 0}));
}

TEST(ProcessIdentity, AKilledEditorNotYetCollectedHasEnded)
{
    Child child = forkSleeping(false);
    ASSERT_GT(child.pid, 0);
    // The same program: running, with or without its start time.
    EXPECT_TRUE(processIsRunning({child.pid, 0}));
    child.killAndLeaveZombie();
    EXPECT_FALSE(processIsRunning({child.pid, 0}));
}

TEST(ProcessIdentity, AnotherProgramUnderTheIdHasEnded)
{
    Child child = forkSleeping(true);
    ASSERT_GT(child.pid, 0);
    EXPECT_FALSE(processIsRunning({child.pid, 0}));
}

} // namespace
} // namespace tsl
