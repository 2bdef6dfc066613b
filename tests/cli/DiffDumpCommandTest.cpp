// tessellate-cli diff and dump, run as the built program, and the dump as
// git's textconv driver in a real repository.
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/Files.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/FeatureLevel.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace tsl {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;
using test::runProgram;

// Each test gets a fresh temporary folder, and the CLI runs are handed that folder, so the
// commands name their files by bare relative names such as "a.qmp". The prompter and null sink
// exist only to construct LevelDocument.
struct TextCommandFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NullStatusSink status;

    // The feature level, changed by `change`, written to `path` by the writer alone.
    void writeLevel(const std::string& path, const std::function<void(LevelDocument&)>& change = {})
    {
        // A new document per call means every file written starts from the same feature level, so
        // two files differ only by what `change` did to one of them.
        LevelDocument doc(prompter, status);
        doc.setDrawsTiles(false);
        test::fillFeatureLevel(doc);
        if (change)
            change(doc);
        writeFileSafely(path, *LevelSerializer::write(doc));
    }
};

// Exit codes pinned here: 0 with empty output when equal, 1 when they differ, 3 when either input
// is unreadable or missing, 2 for a wrong operand count or an option diff does not accept.
TEST_F(TextCommandFixture, DiffExitCodesAndLines)
{
    writeLevel(dir.file("a.qmp"));
    writeLevel(dir.file("same.qmp"));
    writeLevel(dir.file("b.qmp"), [](LevelDocument& d) {
        d.layer(SpriteLayerIndex).setEvent(0, 0, 7);
        d.properties.musicFile = "other.mod";
    });
    // Two files filled the same way must compare equal, which also shows the writer's output does
    // not vary between calls.
    const CliRun equal = runCli("diff a.qmp same.qmp", dir);
    EXPECT_EQ(equal.exitCode, 0) << equal.err;
    EXPECT_EQ(equal.out, "");
    const CliRun differ = runCli("diff a.qmp b.qmp", dir);
    EXPECT_EQ(differ.exitCode, 1) << differ.err;
    // The feature level has an event at (1,1); whichever, it becomes Level End.
    const std::string head = "music file: \"tune.mod\" \xE2\x86\x92 \"other.mod\"\nevents: 1 cell at (1,1): ";
    const std::string tail = " \xE2\x86\x92 Level End\n";
    // The old event's name is not fixed, so only the text before and after it is checked.
    EXPECT_EQ(differ.out.substr(0, head.size()), head) << differ.out;
    // Asserted first so the suffix substr below cannot start before zero, and so head and tail
    // cannot overlap in a too-short output.
    ASSERT_GT(differ.out.size(), head.size() + tail.size());
    EXPECT_EQ(differ.out.substr(differ.out.size() - tail.size()), tail) << differ.out;
    // The only newline after the head is the final one, so the event change is a single line and
    // nothing follows it.
    EXPECT_EQ(differ.out.find('\n', head.size()), differ.out.size() - 1);
    // A few bytes that are not a level are treated like a missing file, exit 3.
    std::ofstream(dir.file("junk.qmp")) << "junk";
    EXPECT_EQ(runCli("diff a.qmp junk.qmp", dir).exitCode, 3);
    EXPECT_EQ(runCli("diff a.qmp missing.qmp", dir).exitCode, 3);
    EXPECT_EQ(runCli("diff a.qmp", dir).exitCode, 2);
    EXPECT_EQ(runCli("diff a.qmp b.qmp --json", dir).exitCode, 2);
}

TEST_F(TextCommandFixture, DumpIsStableAndOneCellChangesOneLine)
{
    // Cells the feature level has filled, so no run of cells grows or splits.
    writeLevel(dir.file("a.qmp"));
    // Index 4, row 2 appears in the dump as "layer 5" and row 3: the dump numbers layers and rows
    // from 1.
    writeLevel(dir.file("b.qmp"), [](LevelDocument& d) { d.layer(4).setTile(4, 2, makeTileWord(33)); });
    // Dumping the same file twice and comparing checks that the output is byte-for-byte stable.
    const CliRun a1 = runCli("dump a.qmp", dir), a2 = runCli("dump a.qmp", dir), b = runCli("dump b.qmp", dir);
    ASSERT_EQ(a1.exitCode, 0) << a1.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a1.out, a2.out);
    EXPECT_NE(a1.out.find("\nstart position: \"Caf\xC3\xA9 door\"\n"), std::string::npos);
    // Line by line, exactly one line differs: the run of layer 5's row 3.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at));
        return out;
    };
    const std::vector<std::string> la = lines(a1.out), lb = lines(b.out);
    // Equal line counts hold only because the changed cell sits in an already filled run.
    ASSERT_EQ(la.size(), lb.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < la.size(); ++i)
        if (la[i] != lb[i])
            changed.push_back(lb[i]);
    ASSERT_EQ(changed.size(), 1u);
    // rfind at position 0 is a prefix test.
    EXPECT_EQ(changed[0].rfind("layer 5 (", 0), 0u) << changed[0];
    EXPECT_NE(changed[0].find(",3)-("), std::string::npos) << changed[0];
    EXPECT_NE(changed[0].find(" 33"), std::string::npos) << changed[0];
    EXPECT_EQ(runCli("dump", dir).exitCode, 2);
    EXPECT_EQ(runCli("dump missing.qmp", dir).exitCode, 3);
}

TEST_F(TextCommandFixture, GitDiffShowsAChangedCellThroughTheTextconvDriver)
{
    // These settings fix the author identity, branch name, pager and colours, so init and commit
    // work without any user configuration and the output is plain text.
    const std::string git = "git -c user.name=Tester -c user.email=tester@example.invalid -c init.defaultBranch=main "
                            "-c core.pager=cat -c color.ui=false ";
    const std::string repo = dir.file("repo");
    ASSERT_EQ(runProgram("mkdir repo && cd repo && " + git + "init -q", dir).exitCode, 0);
    // Sends every .qmp file through the diff driver named "qmp".
    std::ofstream(repo + "/.gitattributes") << "*.qmp diff=qmp\n";
    const std::string cli = std::string(TESSELLATE_BIN_DIR) + "/tessellate-cli";
    // Quoted twice: the inner quoting keeps the program path one word when git runs the textconv
    // command through the shell, and the outer quoting passes the whole command as one argument to
    // git config.
    const CliRun config = runProgram("cd repo && git config diff.qmp.textconv " + quoted(quoted(cli) + " dump"), dir);
    ASSERT_EQ(config.exitCode, 0) << config.err;
    writeLevel(repo + "/level.qmp");
    // The first version is committed so that `git diff` compares the rewritten work-tree file
    // against it.
    const CliRun commit = runProgram("cd repo && " + git + "add -A && " + git + "commit -q -m first", dir);
    ASSERT_EQ(commit.exitCode, 0) << commit.err;

    writeLevel(repo + "/level.qmp", [](LevelDocument& d) { d.layer(SpriteLayerIndex).setTile(4, 4, makeTileWord(39)); });
    const CliRun diff = runProgram("cd repo && " + git + "diff", dir);
    ASSERT_EQ(diff.exitCode, 0) << diff.err;
    // Git prints "Binary files ... differ" when no text conversion applies; its absence shows the
    // driver ran.
    EXPECT_EQ(diff.out.find("Binary files"), std::string::npos) << diff.out;
    // One removed and one added line: the run of the sprite layer's row 5.
    std::vector<std::string> removed, added;
    std::size_t at = 0;
    for (std::size_t end; (end = diff.out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = diff.out.substr(at, end - at);
        // Only lines starting with "-layer" or "+layer" are counted, so git's "---" and "+++"
        // header lines never match.
        if (line.rfind("-layer", 0) == 0)
            removed.push_back(line);
        if (line.rfind("+layer", 0) == 0)
            added.push_back(line);
    }
    ASSERT_EQ(added.size(), 1u) << diff.out;
    EXPECT_EQ(added[0].rfind("+layer 4 (", 0), 0u) << diff.out;
    // Row 4 of the document is printed as row 5, as with the 1-based numbering of the dump test.
    EXPECT_NE(added[0].find(",5)-("), std::string::npos) << diff.out;
    EXPECT_NE(added[0].find(" 39"), std::string::npos) << diff.out;
    EXPECT_EQ(removed.size(), 1u) << diff.out;
}

} // namespace
} // namespace tsl
