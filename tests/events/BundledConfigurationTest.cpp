// The QMP.ini that ships with the editor must load cleanly and give the
// picker something in every category.
#include "events/EventDefinitionTable.h"
#include "platform/PrivateProfile.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tsl {
namespace {

// The path is the TESSELLATE_SOURCE_DIR macro joined at compile time with the literal, so the file
// is read from the source tree wherever the test runs.
const std::string BundledConfig = TESSELLATE_SOURCE_DIR "/data/QMP.ini";

TEST(BundledConfigurationTest, EventsLoadWithoutWarnings)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    table.load(BundledConfig, prompter);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last();
    EXPECT_TRUE(table.loaded());

    PrivateProfile config = PrivateProfile::fromFile(BundledConfig);
    int defined = 0;
    std::set<int> categories;
    bool multiplayer = false, singlePlayerOnly = false, signedParameter = false;
    // Id 0 is skipped; an empty name marks an id with no definition.
    for (std::uint32_t id = 1; id < 256; ++id) {
        const EventDefinition& row = table.definition(id);
        if (row.name.empty())
            continue;
        ++defined;
        categories.insert(row.category);
        (row.multiplayerAllowed ? multiplayer : singlePlayerOnly) = true;
        std::string raw = config.readString("Events", std::to_string(id));
        // Five fixed fields plus six parameters make eleven fields, that is ten separators.
        EXPECT_LE(std::count(raw.begin(), raw.end(), '|'), 10) << "more than six parameters: " << raw;
        int bits = 0;
        for (std::size_t slot = 0; slot < row.parameterCount; ++slot) {
            // A negative width marks a signed parameter; its absolute value is the number of bits
            // it takes.
            bits += std::abs(row.parameters[slot].width);
            signedParameter |= row.parameters[slot].width < 0;
        }
        EXPECT_LE(bits, MaxEventParameterBits) << raw;
    }
    EXPECT_GE(defined, 120);
    EXPECT_EQ(categories.size(), EventCategoryKeywords.size());
    EXPECT_TRUE(multiplayer && singlePlayerOnly && signedParameter);

    // The generator's first parameter holds an event id: 8 bits from bit 12, wide enough for the
    // 8-bit ids the table indexes by.
    const EventDefinition& generator = table.definition(GeneratorEventId);
    ASSERT_GE(generator.parameterCount, 1);
    EXPECT_EQ(generator.parameters[0].width, 8);
    EXPECT_EQ(generator.parameters[0].bitOffset, 12);
}

TEST(BundledConfigurationTest, OtherSectionsArePresent)
{
    PrivateProfile config = PrivateProfile::fromFile(BundledConfig);
    EXPECT_FALSE(config.readString("Textures", "0").empty());
    EXPECT_EQ(config.readString("Tiles", "1"), "Translucent");
    EXPECT_EQ(config.readInt("TileSets", "Amount", -1), 2); // the sample tilesets
    EXPECT_EQ(config.readInt("srEvents", "Amount", 0), 1);
    // The last argument is the size of the read buffer, large enough for this long value.
    EXPECT_EQ(config.readString("srEvents", "0.FindEvents", {}, 2046), "28292A2B");
}

} // namespace
} // namespace tsl
