#pragma once
// Runs the built tessellate-cli as a script would and collects what it wrote.
#include "support/TempDir.h"

#include <string>

namespace tsl::test {

struct CliRun {
    int exitCode;
    std::string out, err;
};

// Runs `tessellate-cli ARGUMENTS` (a shell-quoted text) with `dir` as the
// current folder; standard output and error go through files in `dir`.
CliRun runCli(const std::string& arguments, const TempDir& dir);

// Runs any shell command line the same way (for the peer programs).
CliRun runProgram(const std::string& commandLine, const TempDir& dir);

// Single-quotes a path for the shell.
std::string quoted(const std::string& path);

} // namespace tsl::test
