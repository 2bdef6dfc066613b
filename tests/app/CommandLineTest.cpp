/*
 * Checks parseCommandLine against a table of texts. Blank text gives no request, and the
 * "/convert:" switch counts only when spelled exactly. One quote on each side is dropped, and
 * ".qmp" is appended unless the path already ends in it, in any case. joinArguments must skip the
 * program name and join the remaining arguments with spaces.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(CommandLineTest, TextRules)
{
    struct Row { const char* text; bool any; bool convert; const char* path; };
    const Row rows[] = {
        {"", false, false, ""},
        {"   \t ", false, false, ""},
        {"level1", true, false, "level1.qmp"},
        {"  level1.qmp  ", true, false, "level1.qmp"},
        {"\"My Level.QMP\"", true, false, "My Level.QMP"},  // the extension test ignores case
        {"My Level.QmP", true, false, "My Level.QmP"},
        {"/convert:  old.qmp", true, true, "old.qmp"},
        {"/convert:\"C:\\Levels\\old\"", true, true, "C:\\Levels\\old.qmp"},
        {"/convert:old.txt", true, true, "old.txt.qmp"},
        {"/convert:", true, true, ".qmp"},
        {"\"quoted.qmp", true, false, "quoted.qmp"},        // one quote on either side, if present
        {"qmp", true, false, "qmp.qmp"},
        {"/CONVERT:x", true, false, "/CONVERT:x.qmp"},      // the switch is spelled exactly
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto request = parseCommandLine(row.text);
        // Blank or whitespace-only text gives an empty optional, so convert and path are not
        // checked for those rows.
        ASSERT_EQ(request.has_value(), row.any);
        if (!request)
            continue;
        EXPECT_EQ(request->convert, row.convert);
        EXPECT_EQ(request->levelPath, row.path);
    }
}

TEST(CommandLineTest, ArgumentsJoinIntoOneText)
{
    const char* argv[] = {"tessellate", "My", "Level"};
    // argv[0] is left out; with a count of 1 nothing remains and the text is empty.
    EXPECT_EQ(joinArguments(3, argv), "My Level");
    EXPECT_EQ(joinArguments(1, argv), "");
    EXPECT_EQ(parseCommandLine(joinArguments(3, argv))->levelPath, "My Level.qmp");
}

} // namespace
} // namespace tsl
