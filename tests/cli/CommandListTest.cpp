// tessellate-cli without a command, with --help, and each command's --help.
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tsl {
namespace {

using test::CliRun;
using test::runCli;

const char* const commandNames[] = {"info", "convert", "tileset", "image", "compile", "recover", "render", "export-tmx", "import-tmx", "check", "diff", "dump"};

// The lines of the command list that name a command, one each.
void expectEveryCommandListed(const std::string& text)
{
    for (const char* name : commandNames)
        EXPECT_NE(text.find("\n  " + std::string(name) + " "), std::string::npos) << name << " in\n" << text;
}

TEST(CommandList, BareAndHelpListEveryCommand)
{
    test::TempDir dir;
    const CliRun bare = runCli("", dir);
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.out, "");
    expectEveryCommandListed(bare.err);

    const CliRun help = runCli("--help", dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    expectEveryCommandListed(help.out);
    EXPECT_EQ(help.out, bare.err);

    const CliRun unknown = runCli("frobnicate x.qmp", dir);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.rfind("tessellate-cli: unknown command \"frobnicate\"\n", 0), 0u) << unknown.err;
}

// --help anywhere after a command shows its usage, runs nothing and creates no file.
TEST(CommandList, EachCommandHasHelp)
{
    for (const char* name : commandNames) {
        for (const std::string& args : {std::string(name) + " --help", std::string(name) + " level.qmp --help"}) {
            SCOPED_TRACE(args);
            test::TempDir dir;
            const CliRun run = runCli(args, dir);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind("usage: tessellate-cli " + std::string(name) + " ", 0), 0u) << run.out;
            std::size_t files = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
                ++files;
            EXPECT_EQ(files, 2u); // out.txt and err.txt only
        }
    }
}

} // namespace
} // namespace tsl
