/*
 * Checks startup rules that need no window or application object. It covers whether a screen's
 * size and colour depth suffice and how they are described, and what state a configuration file
 * path is in. It also covers the text form of a window placement and IdleRules' choice between
 * stopping, working and sleeping on each idle call.
 */
#include "app/IdleRules.h"
#include "app/StartupChecks.h"
#include "app/WindowPlacement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace tsl {
namespace {

TEST(StartupChecks, DisplayMustOffer16BitsAt800By600)
{
    struct Case { ScreenInfo screen; bool ok; const char* colours; };
    // 800 x 600 at 16 bits is the lowest accepted screen; one pixel less in either dimension, or
    // 15 bits, fails. Depths of 8 and 4 are named by colour count (256, 16), and others as "N
    // bit".
    const Case cases[] = {
        {{1280, 1024, 24}, true, "24 bit"},
        {{800, 600, 16}, true, "16 bit"},
        {{1024, 768, 8}, false, "256"},
        {{1024, 768, 4}, false, "16"},
        {{799, 600, 32}, false, "32 bit"},
        {{800, 599, 32}, false, "32 bit"},
        {{800, 600, 15}, false, "15 bit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayIsSufficient(c.screen), c.ok) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(displayColoursText(c.screen), c.colours);
    }
    EXPECT_EQ(displayResolutionText({1024, 768, 8}), "1024 by 768");
}

TEST(StartupChecks, ConfigFileStates)
{
    test::TempDir dir;
    const std::string path = dir.file("QMP.ini");
    EXPECT_EQ(configFileState(path), ConfigState::Missing);
    std::ofstream(path) << "[Events]\n";
    EXPECT_EQ(configFileState(path), ConfigState::Present);
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(configFileState(path), ConfigState::ReadOnly);
    EXPECT_EQ(configFileState(dir.path()), ConfigState::Missing); // a folder is no configuration file
    EXPECT_EQ(readOnlyFlagFailure("/x/QMP.ini", "Operation not permitted"),
              "Could not remove the read-only flag from \"/x/QMP.ini\"\nError: Operation not permitted");
}

TEST(WindowPlacement, ParseAndFormat)
{
    // The x value comes first, the height fourth and the maximized flag last; an empty string or
    // three fields fail to parse.
    const auto normal = WindowPlacement::parse("10, 20, 800, 600, 0, 0");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->x, 10);
    EXPECT_EQ(normal->height, 600);
    EXPECT_FALSE(normal->maximized);
    EXPECT_EQ(normal->format(), "10, 20, 800, 600, 0, 0");
    const auto maximized = WindowPlacement::parse("-4, -4, 1288, 1032, 0, 1");
    ASSERT_TRUE(maximized);
    EXPECT_TRUE(maximized->maximized);
    EXPECT_EQ(maximized->x, -4);
    EXPECT_FALSE(WindowPlacement::parse(""));
    EXPECT_FALSE(WindowPlacement::parse("10, 20, 800"));
}

TEST(IdleRules, BackgroundWorksOnEvery64thCall)
{
    IdleRules rules;
    // These two calls show which flag pairs stop or work at once; they do not shift the 64-call
    // cycle counted below.
    EXPECT_EQ(rules.decide(true, true), IdleRules::Decision::Stop);
    EXPECT_EQ(rules.decide(false, true), IdleRules::Decision::Work);
    int work = 0, sleeps = 0;
    // With both flags false, only every 64th call works: calls 64, 128, ..., 640 give 10 works and
    // 630 sleeps.
    for (int i = 1; i <= 640; ++i) {
        const IdleRules::Decision d = rules.decide(false, false);
        if (d == IdleRules::Decision::Work) {
            ++work;
            EXPECT_EQ(i % 64, 0) << i;
        } else {
            ++sleeps;
        }
    }
    EXPECT_EQ(work, 10);
    EXPECT_EQ(sleeps, 630);
}

} // namespace
} // namespace tsl
