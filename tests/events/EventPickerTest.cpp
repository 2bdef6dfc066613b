// The rules of the "Set event" dialog on plain data: the tree, the word
// taken apart and put together, clamping, generators, the value checks.
#include "events/EventPicker.h"
#include "platform/PrivateProfile.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace tsl {
namespace {

// Rows chosen to exercise the tree: 44 has no category, 46 an unknown one, 45 is named EMPTY, 26
// and 28 differ only in case, and "-" rows drop out in multiplayer.
const char* const Section =
    "[Events]\n"
    "1=One Way Floor|+|area|One|Way\n"
    "7=Level End|-|area|Level|End\n"
    "8=Warp Source|+|area|Warp|Src|Warp Id:8|Show Anim:1|Fast:1\n"
    "11=Twelve|+|misc|T|W|Held:5\n"
    "12=Small|+|misc|S|M|Three:3\n"
    "13=Signed|+|misc|S|G|Three:-3\n"
    "14=Plain|+|misc|P|L\n"
    "20=Player Start|-|normal|Start|Pos\n"
    "21=Team Red Start|+|normal|Red|Start\n"
    "25=Small Orb|+|orbs|Small|Orb\n"
    "26=apple|+|goodies\n"
    "27=Banana|+|goodies\n"
    "28=Apple|+|goodies\n"
    "40=Crate|-|platform\n"
    "41=Swapper|-|replace\n"
    "42=Turtle|-|enemy\n"
    "43=Boss One|+|boss\n"
    "44=Loose|+\n"
    "45=EMPTY|+|misc\n"
    "46=Zeta|-|nonsense\n"
    "60=Two|+|spring|Two|Par|Power:4|Angle:-4\n"
    "216=Generator|+|misc|Gen|Erator|Event:8|Delay:5|Random Start:1\n";

// table is declared before picker, so it exists when picker is built from it.
struct PickerTest : ::testing::Test {
    PickerTest()
    {
        test::ScriptedPrompter prompter;
        table.load(PrivateProfile(Section), prompter);
    }

    // The dialog opening on a word, with its tree selecting the event.
    void open(std::uint32_t word, bool multiplayer = false)
    {
        picker.setEventWord(word);
        picker.transferToControls(controls);
        tree = buildEventTree(table, picker.eventToSelect(), multiplayer);
        if (tree.selectedListed)
            EXPECT_FALSE(picker.selectionChanged(picker.eventToSelect(), controls));
    }
    // OK: the controls read back, then the word.
    std::uint32_t ok()
    {
        // An empty result means every field was accepted; only then is the word read back.
        EXPECT_FALSE(picker.readControls(controls));
        return picker.eventWord();
    }

    EventDefinitionTable table;
    EventPicker picker{table};
    EventPickerControls controls;
    EventTree tree;
};

// Depth-first search in tree order; gives the first node that matches, or nullptr.
const EventTreeNode* find(const std::vector<EventTreeNode>& nodes, const std::function<bool(const EventTreeNode&)>& match)
{
    for (const EventTreeNode& node : nodes) {
        if (match(node))
            return &node;
        if (const EventTreeNode* found = find(node.children, match))
            return found;
    }
    return nullptr;
}

const EventTreeNode* findId(const EventTree& tree, int id)
{
    return find(tree.topLevel, [id](const EventTreeNode& n) { return n.id == id; });
}

const EventTreeNode* findHeading(const EventTree& tree, const std::string& text)
{
    // Headings carry negative ids, which tells them apart from events of the same text.
    return find(tree.topLevel, [&](const EventTreeNode& n) { return n.id < 0 && n.text == text; });
}

std::vector<std::string> texts(const std::vector<EventTreeNode>& nodes)
{
    std::vector<std::string> result;
    for (const EventTreeNode& node : nodes)
        result.push_back(node.text);
    return result;
}

TEST_F(PickerTest, TreeHasTheHeadingsInOrderAndEventsUnderTheirCategories)
{
    // Id 0 gives "(none)", which comes first; the other top-level entries are sorted, and
    // uncategorised events sort in among the headings.
    tree = buildEventTree(table, 0, false);
    EXPECT_EQ(texts(tree.topLevel),
              (std::vector<std::string>{"(none)", "Enemies", "Environment", "Gameplay", "Loose", "Pickups", "Zeta"}))
        << "events without a category, or with an unknown one, stand at the top level";
    EXPECT_TRUE(tree.selectedListed);
    EXPECT_EQ(texts(findHeading(tree, "Environment")->children),
              (std::vector<std::string>{"Color", "Misc.", "Platforms", "Replace", "Springs", "Water"}));
    EXPECT_EQ(texts(findHeading(tree, "Enemies")->children), (std::vector<std::string>{"Bad guys", "End bosses"}));
    EXPECT_EQ(texts(findHeading(tree, "Gameplay")->children),
              (std::vector<std::string>{"Area", "Hard", "Modifier", "Morph", "Normal", "Sign post", "Turbo"}));
    EXPECT_EQ(texts(findHeading(tree, "Pickups")->children),
              (std::vector<std::string>{"BigOrbs", "Goodies", "Items", "Orbs", "Power-Ups", "Shields"}));
    // Case does not order; equal texts keep the order of their ids.
    EXPECT_EQ(texts(findHeading(tree, "Goodies")->children), (std::vector<std::string>{"apple", "Apple", "Banana"}));
    EXPECT_EQ(findHeading(tree, "Goodies")->children[1].id, 28);
    EXPECT_EQ(texts(findHeading(tree, "Area")->children),
              (std::vector<std::string>{"Level End", "One Way Floor", "Warp Source"}));
    EXPECT_EQ(findHeading(tree, "Bad guys")->children.at(0).id, 42);
    EXPECT_EQ(findHeading(tree, "Platforms")->children.at(0).id, 40);
    EXPECT_EQ(findId(tree, 0)->text, "(none)");
}

TEST_F(PickerTest, TreeSkipsTheGeneratorEmptyNamesAndEMPTY)
{
    tree = buildEventTree(table, 0, false);
    EXPECT_EQ(findId(tree, GeneratorEventId), nullptr);
    EXPECT_EQ(findId(tree, 45), nullptr) << "EMPTY";
    EXPECT_EQ(findId(tree, 2), nullptr) << "no definition";
    // Unless it is the event to select.
    tree = buildEventTree(table, int(GeneratorEventId), false);
    ASSERT_NE(findId(tree, GeneratorEventId), nullptr);
    EXPECT_EQ(findHeading(tree, "Misc.")->children.size(), 5u);
    tree = buildEventTree(table, 45, false);
    EXPECT_NE(findId(tree, 45), nullptr);
    EXPECT_TRUE(tree.selectedListed);
    // An id without a definition is listed with empty text when it is the one to select.
    tree = buildEventTree(table, 3, false);
    ASSERT_NE(findId(tree, 3), nullptr);
    EXPECT_EQ(findId(tree, 3)->text, "");
}

TEST_F(PickerTest, MultiplayerFilterDropsHeadingsAndEventsButKeepsTheCurrentOne)
{
    // Id 20 is single-player only but is the selected event, so it stays listed. The Enemies,
    // Replace and Platforms headings disappear as a whole.
    tree = buildEventTree(table, 20, true);
    EXPECT_EQ(findHeading(tree, "Enemies"), nullptr);
    EXPECT_EQ(findHeading(tree, "Bad guys"), nullptr);
    EXPECT_EQ(findHeading(tree, "End bosses"), nullptr);
    EXPECT_EQ(findHeading(tree, "Replace"), nullptr);
    EXPECT_EQ(findHeading(tree, "Platforms"), nullptr);
    EXPECT_EQ(texts(findHeading(tree, "Environment")->children),
              (std::vector<std::string>{"Color", "Misc.", "Springs", "Water"}));
    EXPECT_EQ(findId(tree, 7), nullptr) << "not allowed in multiplayer";
    EXPECT_EQ(findId(tree, 40), nullptr);
    EXPECT_EQ(findId(tree, 42), nullptr);
    ASSERT_NE(findId(tree, 20), nullptr) << "the cell's own event";
    EXPECT_TRUE(tree.selectedListed);
    EXPECT_EQ(findHeading(tree, "Normal")->children.size(), 2u);
    // An allowed event whose heading is gone stands at the top level.
    EXPECT_EQ(texts(tree.topLevel),
              (std::vector<std::string>{"(none)", "Boss One", "Environment", "Gameplay", "Loose", "Pickups"}));
}

TEST_F(PickerTest, TwoParameterWordRoundTrips)
{
    // Warp Source: Warp Id 8 bits at 12, Show Anim 1 bit at 20, Fast 1 bit at 21.
    const std::uint32_t word = 8 | (2u << 8) | (1u << 10) | (0x5Au << 12) | (1u << 20);
    open(word | (1u << 11) | (1u << 27));
    EXPECT_EQ(picker.currentId(), 8);
    EXPECT_EQ(controls.parameterNames[0], "Warp Id");
    EXPECT_EQ(controls.parameterNames[2], "Fast");
    EXPECT_EQ(controls.parameterNames[3], "");
    EXPECT_EQ(controls.valueTexts[0], "90");
    EXPECT_TRUE(controls.valueShown[0]);
    EXPECT_FALSE(controls.valueShown[3]);
    EXPECT_EQ(ok(), word) << "bit 11 and bits above the parameters come back cleared";

    // Angle 0xC in four signed bits is 1100, which is -4.
    const std::uint32_t two = 60 | (1u << 8) | (9u << 12) | (0xCu << 16); // Power 9, Angle -4
    open(two);
    EXPECT_EQ(controls.valueTexts[1], "-4");
    EXPECT_EQ(ok(), two);
}

TEST_F(PickerTest, NoneKeepsDifficultyAndIlluminate)
{
    // Choosing "(none)" drops the parameter bits but keeps difficulty 3 and Illuminate.
    open(8 | (3u << 8) | (1u << 10) | (0x33u << 12));
    EXPECT_FALSE(picker.selectionChanged(0, controls));
    EXPECT_EQ(controls.parameterNames[0], "");
    EXPECT_FALSE(controls.valueShown[0]);
    EXPECT_EQ(ok(), 0u | (3u << 8) | (1u << 10));
}

TEST_F(PickerTest, ValuesAreClampedIntoTheNewEventsRanges)
{
    // Held 12 goes into Small's 3 unsigned bits (0..7) as 7, into Signed's range -4..3 as 3, and
    // into Plain, which has no parameters, as a hidden 0.
    open(11 | (12u << 12)); // Held = 12 (5 bits)
    EXPECT_FALSE(picker.selectionChanged(12, controls));
    EXPECT_EQ(controls.valueTexts[0], "7") << "3 bits unsigned";
    EXPECT_EQ(picker.value(0), 7);

    open(11 | (12u << 12));
    EXPECT_FALSE(picker.selectionChanged(13, controls));
    EXPECT_EQ(controls.valueTexts[0], "3") << "3 bits signed";
    EXPECT_EQ(ok(), 13u | (3u << 12));

    open(11 | (12u << 12));
    EXPECT_FALSE(picker.selectionChanged(14, controls));
    EXPECT_EQ(controls.valueTexts[0], "0") << "no parameters";
    EXPECT_FALSE(controls.valueShown[0]);
    EXPECT_EQ(ok(), 14u);

    // Negative values clamp to the bottom of the range.
    open(60 | (0x8u << 16)); // Angle -8
    EXPECT_FALSE(picker.selectionChanged(13, controls));
    EXPECT_EQ(controls.valueTexts[0], "0") << "Power 0 carries over";
    open(60 | (9u << 12));
    // A typed -9 is read before the change and clamps to -4, the bottom of Signed's range.
    controls.valueTexts[0] = "-9";
    EXPECT_FALSE(picker.selectionChanged(13, controls));
    EXPECT_EQ(controls.valueTexts[0], "-4");
}

TEST_F(PickerTest, AHeadingChoosesNothing)
{
    // A heading has id -1; reading the controls then reports no error but yields NoEventChange.
    open(25 | (1u << 8));
    EXPECT_FALSE(picker.selectionChanged(-1, controls));
    EXPECT_EQ(picker.currentId(), -1);
    EXPECT_FALSE(picker.readControls(controls)) << "nothing is read while a heading is chosen";
    EXPECT_EQ(picker.eventWord(), NoEventChange);
    // Values do not survive a visit to a heading.
    open(11 | (6u << 12));
    EXPECT_FALSE(picker.selectionChanged(-1, controls));
    EXPECT_FALSE(picker.selectionChanged(12, controls));
    EXPECT_EQ(ok(), 12u);
}

TEST_F(PickerTest, GeneratorWordOpensOnTheGeneratedEvent)
{
    // Generator of Small Orb (25), Delay 3, Random Start on.
    const std::uint32_t word = GeneratorEventId | (25u << 12) | (3u << 20) | (1u << 25);
    open(word);
    EXPECT_TRUE(picker.generator());
    EXPECT_EQ(picker.eventToSelect(), 25);
    EXPECT_TRUE(tree.selectedListed);
    EXPECT_EQ(findId(tree, GeneratorEventId), nullptr);
    EXPECT_EQ(controls.parameterNames[0], "Event");
    EXPECT_EQ(controls.parameterNames[1], "Delay");
    EXPECT_EQ(ok(), word);

    // Choosing another event makes the generator generate it.
    open(word);
    // The chosen id goes into the Event field while the current id stays the generator.
    EXPECT_FALSE(picker.selectionChanged(1, controls));
    EXPECT_EQ(controls.valueTexts[0], "1");
    EXPECT_EQ(picker.currentId(), int(GeneratorEventId));
    EXPECT_EQ(ok(), GeneratorEventId | (1u << 12) | (3u << 20) | (1u << 25));
    // "(none)" and headings leave the generated event as it is.
    open(word);
    EXPECT_FALSE(picker.selectionChanged(0, controls));
    EXPECT_FALSE(picker.selectionChanged(-1, controls));
    EXPECT_EQ(ok(), word);
}

TEST_F(PickerTest, GeneratorToggling)
{
    // Turning the generator on makes the current id 8 the Event value and zeroes the other fields;
    // Warp Id 7 is dropped, difficulty bits stay.
    open(8 | (1u << 8) | (7u << 12));
    picker.generatorToggled(true, controls);
    EXPECT_TRUE(controls.generator);
    EXPECT_EQ(controls.parameterNames[0], "Event");
    EXPECT_EQ(controls.valueTexts[0], "8");
    EXPECT_EQ(controls.valueTexts[1], "0");
    EXPECT_EQ(ok(), GeneratorEventId | (1u << 8) | (8u << 12));

    // Turning it off returns to the generated id 8, with values reset to 0.
    picker.generatorToggled(false, controls);
    EXPECT_EQ(picker.currentId(), 8);
    EXPECT_EQ(controls.parameterNames[0], "Warp Id");
    EXPECT_EQ(controls.valueTexts[0], "0");
    EXPECT_EQ(ok(), 8u | (1u << 8));
}

TEST_F(PickerTest, ValueChecks)
{
    // Power is 4 unsigned bits (0..15) and Angle 4 signed bits (-8..7); field is the index of the
    // rejected control.
    open(60 | (9u << 12));
    controls.valueTexts[1] = "abc";
    auto error = picker.readControls(controls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, 1u);
    EXPECT_EQ(error->message, "Please enter an integer.");
    EXPECT_EQ(controls.valueTexts[1], "abc") << "the field keeps what the user typed";

    controls.valueTexts[1] = "-9";
    error = picker.readControls(controls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, 1u);
    EXPECT_EQ(error->message, "Please enter an integer between -8 and 7.");

    // An overlong number still parses, so it fails the range check instead of the integer check.
    controls.valueTexts[0] = "99999999999999999999";
    error = picker.readControls(controls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Please enter an integer between 0 and 15.");

    // Blanks and a leading plus are accepted; -8 is stored as 0x8 in Angle's four bits from bit
    // 16.
    controls.valueTexts[0] = " +15 ";
    controls.valueTexts[1] = "-8";
    EXPECT_FALSE(picker.readControls(controls));
    EXPECT_EQ(picker.eventWord(), 60u | (15u << 12) | (8u << 16));
    // Fields past the event's parameters hold only 0.
    controls.valueTexts[4] = "1";
    error = picker.readControls(controls);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, 4u);
    EXPECT_EQ(error->message, "Please enter an integer between 0 and 0.");
}

// Blanks around the number and one sign are allowed; empty text, a lone sign, trailing letters or
// an inner blank give nullopt. Overlong digit runs still give a large value, not nullopt.
TEST(EventPickerParse, WholeIntegers)
{
    EXPECT_EQ(parseWholeInteger("12"), 12);
    EXPECT_EQ(parseWholeInteger("  -3\t"), -3);
    EXPECT_EQ(parseWholeInteger("+0"), 0);
    EXPECT_EQ(parseWholeInteger(""), std::nullopt);
    EXPECT_EQ(parseWholeInteger("-"), std::nullopt);
    EXPECT_EQ(parseWholeInteger("12px"), std::nullopt);
    EXPECT_EQ(parseWholeInteger("1 2"), std::nullopt);
    EXPECT_GT(*parseWholeInteger("123456789012345678901234567890"), 1000000000000LL);
}

} // namespace
} // namespace tsl
