/*
 * Tests how tile type names are read from the [Tiles] section of an ini file written into a
 * temporary directory. The first test covers a sparse list, a file without that section and a file
 * that does not exist. The second writes every key from 1 to 127 to find where reading stops. In
 * each case name 0 comes out as "Normal" even though no key 0 is written, and keysRead reports how
 * many keys were examined.
 */
#include "level/TileTypeNames.h"
#include "platform/PrivateProfile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tsl {
namespace {

// Each call writes the text to QMP.ini in a fresh directory, so no case sees another case's file.
TileTypeNames namesOf(const std::string& text)
{
    test::TempDir dir;
    std::ofstream(dir.file("QMP.ini")) << text;
    return TileTypeNames::read(dir.file("QMP.ini"));
}

TEST(TileTypeNames, ReadingRules)
{
    // Keys 1 to 10 are always read; past 10 the first empty value ends the list.
    const TileTypeNames names = namesOf("[Tiles]\n1=Translucent\n3=Ice\n11=Eleven\n12=Twelve\n14=Fourteen\n");
    EXPECT_EQ(names.name(0), "Normal");
    EXPECT_EQ(names.name(1), "Translucent");
    EXPECT_EQ(names.name(2), "");
    EXPECT_EQ(names.name(3), "Ice");
    EXPECT_EQ(names.name(12), "Twelve");
    EXPECT_EQ(names.name(14), ""); // after the gap at 13
    // Keys 1 to 12 are read and the empty key 13 ends the list, so 12 keys are counted and key 14
    // is never reached.
    EXPECT_EQ(names.keysRead, 12);

    const TileTypeNames none = namesOf("[Events]\n");
    EXPECT_EQ(none.name(0), "Normal");
    // With no [Tiles] section, only the ten keys that are always read are counted.
    EXPECT_EQ(none.keysRead, 10);

    test::TempDir dir;
    const TileTypeNames missing = TileTypeNames::read(dir.file("absent.ini"));
    EXPECT_EQ(missing.name(0), "Normal");
    EXPECT_EQ(missing.name(1), "");
}

TEST(TileTypeNames, AllKeysUpTo126)
{
    std::string text = "[Tiles]\n";
    for (int i = 1; i <= 127; ++i)
        text += std::to_string(i) + "=T" + std::to_string(i) + "\n";
    const TileTypeNames names = namesOf(text);
    EXPECT_EQ(names.name(126), "T126");
    // 127 keys are written, so the cut at 126 comes from the reader and not from the end of the
    // file.
    EXPECT_EQ(names.name(127), ""); // key 127 is never read
    EXPECT_EQ(names.keysRead, 126);
}

} // namespace
} // namespace tsl
