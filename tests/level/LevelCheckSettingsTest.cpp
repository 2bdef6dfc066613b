// The start events of the level checker, from QMP.ini's [Checks].
#include "level/LevelCheckSettings.h"
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(LevelCheckSettings, ReadsListsOfEventIdsAndSkipsWhatIsNotOne)
{
    struct Case {
        const char* value;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {"20", {20}},
        {"21,22, 23", {21, 22, 23}},
        {" 21 22\t23 ", {21, 22, 23}},
        {"0,256,99999999999,x7,7x,-3,30", {30}}, // 0 is the empty cell; ids end at 255
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const PrivateProfile config("[Checks]\nStartEvents=" + std::string(c.value) + "\n");
        const LevelCheckSettings settings = LevelCheckSettings::read(config);
        EXPECT_EQ(settings.startEvents, c.ids);
        EXPECT_TRUE(settings.multiplayerStartEvents.empty());
    }
    const LevelCheckSettings none = LevelCheckSettings::read(PrivateProfile(""));
    EXPECT_TRUE(none.startEvents.empty());
}

} // namespace
} // namespace tsl
