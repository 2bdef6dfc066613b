// Files named like levels that must not be read whole: far too long, a FIFO,
// a folder; and a level whose layers do not fit in memory.
#include "level/LevelFileBytes.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "LevelTestSupport.h"
#include "platform/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::DocHarness;

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// Opening through the document in a child with 64 MiB of headroom and an
// alarm: each file is refused with its one message, without holding it and
// without waiting on it, and the document is left an untitled empty level.
TEST(LevelFileLimitsTest, FilesThatCannotBeALevelAreRefusedBeforeTheyAreRead)
{
    test::TempDir dir;
    std::vector<std::uint8_t> levelHead;
    {
        DocHarness h;
        ASSERT_TRUE(h.doc->saveLevel(dir.file("small.qmp")));
        levelHead = readFileBytes(dir.file("small.qmp"));
        levelHead.resize(levelfile::StreamsOffset);
    }
    test::makeSparseFile(dir.file("zeros.qmp"), GiB);
    test::makeSparseFile(dir.file("grown.qmp"), GiB, levelHead);
    test::makeSparseFile(dir.file("justover.qmp"), levelfile::MaxLevelFileSize + 1, levelHead);
    test::makeFifo(dir.file("pipe.qmp"));
    ASSERT_EQ(::mkdir(dir.file("folder.qmp").c_str(), 0755), 0);

    struct Case { const char* name; std::string message; };
    const Case cases[] = {
        {"zeros.qmp", LevelSerializer::notALevelText("zeros.qmp")},
        {"grown.qmp", LevelSerializer::corruptedText("grown.qmp")},
        {"justover.qmp", LevelSerializer::corruptedText("justover.qmp")},
        {"pipe.qmp", "The level file \"pipe.qmp\" could not be opened: Not a regular file."},
        {"folder.qmp", "The level file \"folder.qmp\" could not be opened: Is a folder, not a file."},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(test::passesWithinLimits(
            [&] {
                DocHarness h;
                const bool opened = h.doc->openLevel(dir.file(c.name));
                const bool ok = !opened && h.prompter.texts() == std::vector<std::string>{c.message}
                                && h.doc->pathName().empty() && h.doc->title() == "Untitled";
                if (!ok)
                    std::fprintf(stderr, "%s: %s\n", c.name, h.prompter.last().c_str());
                return ok;
            },
            64 * MiB))
            << c.name;
    }
    // The longest legal length is not refused by its length: the reader sees it.
    EXPECT_GT(levelfile::MaxLevelFileSize, 262u + 34029u + levelfile::MaxEventMapBytes + levelfile::MaxGroupMapBytes);
}

// A level of 1,023 x 1,023 cells needs about 6 MB for its sprite layer; with
// 2 MB of headroom the allocation fails, and the document says so instead of
// ending the program (the check runs in a child process).
TEST(LevelFileLimitsTest, RunningOutOfMemoryWhileOpeningIsAMessage)
{
    test::TempDir dir;
    const std::string path = dir.file("wide.qmp");
    {
        DocHarness h;
        h.doc->layer(SpriteLayerIndex).resize(MaxLayerSize, MaxLayerSize);
        h.doc->layer(SpriteLayerIndex).setTile(1000, 1000, 7);
        ASSERT_TRUE(h.doc->saveLevel(path));
        DocHarness roomy;
        ASSERT_TRUE(roomy.doc->openLevel(path)) << roomy.prompter.last();
    }
    DocHarness h; // made before the limit: the document's own tile cache is large
    EXPECT_TRUE(test::passesWithinLimits(
        [&] {
            const bool opened = h.doc->openLevel(path);
            const bool ok = !opened
                            && h.prompter.texts()
                                   == std::vector<std::string>{"There is not enough memory to open the level file "
                                                               "\"wide.qmp\"."}
                            && h.doc->pathName().empty() && h.doc->layer(SpriteLayerIndex).width() == 256u;
            if (!ok)
                std::fprintf(stderr, "opened %d, %zu messages, last \"%s\", sprite layer %u wide\n", opened,
                             h.prompter.shown.size(), h.prompter.last().c_str(),
                             h.doc->layer(SpriteLayerIndex).width());
            return ok;
        },
        2 * MiB));
}

} // namespace
} // namespace tsl
