/*
 * Helpers that let tests run shell commands the way a script would. runCli builds the quoted path
 * of the built tessellate-cli and hands it to runProgram, which changes into the test's temporary
 * folder, runs the line through the shell and sends standard output and error to two files there.
 * Those files are read back whole into a CliRun together with the exit code. quoted single-quotes
 * every path placed on a command line.
 */
#include "support/CliRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace tsl::test {

std::string quoted(const std::string& path)
{
    // Each single quote closes the quoted text, adds an escaped quote and reopens it, so it's
    // becomes 'it'\''s'.
    std::string out = "'";
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

CliRun runProgram(const std::string& commandLine, const TempDir& dir)
{
    const std::string outFile = dir.file("out.txt"), errFile = dir.file("err.txt");
    // The cd and the redirections live in the shell that system starts, so the test process keeps
    // its own current folder.
    const std::string command = "cd " + quoted(dir.path()) + " && " + commandLine + " >" + quoted(outFile) +
                                " 2>" + quoted(errFile);
    const int status = std::system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // A program ended by a signal has no exit status, so it is reported as -1 and never matches 0,
    // 1 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outFile), slurp(errFile)};
}

CliRun runCli(const std::string& arguments, const TempDir& dir)
{
    // TESSELLATE_BIN_DIR is a build-time macro; the program path is quoted because that folder may
    // contain spaces.
    return runProgram(quoted(std::string(TESSELLATE_BIN_DIR) + "/tessellate-cli") + " " + arguments, dir);
}

} // namespace tsl::test
