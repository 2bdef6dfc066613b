// Event search and replace: which words are found, what they become, the one
// undo hook per run, and the profiles with their file form.
#include "events/EventReplacer.h"
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsl {
namespace {

// Kept when a word keeps its event id and cleared when the id changes, as the cases below show.
constexpr std::uint32_t Params = 0x5A000; // parameter bits above bit 12
// Difficulty value 2 in the field at bit 8. In these cases difficultyFind 3 matches it and
// difficultyReplace 2 writes 1u << 8, so the profile numbers run one above the stored values.
constexpr std::uint32_t Hard = 2u << 8;
// Illumination bit: illuminationFind 1 matches it when set, illuminationReplace 0 clears it, and
// 2, the default, leaves it as found.
constexpr std::uint32_t Lit = 1u << 10;

// Turns the event filter on and marks each listed id in the findEvents bit set; without
// eventSpecific every id matches, as the first test shows.
SearchReplaceProfile findIds(std::initializer_list<int> ids)
{
    SearchReplaceProfile p;
    p.eventSpecific = 1;
    for (int id : ids)
        p.findEvents.set(std::size_t(id));
    return p;
}

TEST(EventReplacerTest, ReplaceEventAloneReplacesEveryCellThatDiffers)
{
    // The 9 loses its parameter bits along with its old id. The lit 7 stays lit because the
    // default illumination replace keeps the bit, so it counts as unchanged.
    std::vector<std::uint32_t> cells = {0, 0, 7, 9 | Params, 7 | Lit, 0};
    SearchReplaceProfile p;
    p.replaceFlag = 1;
    p.replaceWith = 7;
    int hooks = 0;
    EXPECT_EQ(replaceEvents(p, cells, [&] { ++hooks; }), 4u); // six cells less the two that already hold event 7
    // The undo hook runs once for the whole run, not once per changed cell.
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(cells, (std::vector<std::uint32_t>{7, 7, 7, 7, 7 | Lit, 7}));
}

TEST(EventReplacerTest, WordsFoundAndWhatTheyBecome)
{
    struct Case {
        const char* what;
        SearchReplaceProfile criteria;
        std::uint32_t before, after;
    };
    SearchReplaceProfile sameId = findIds({5});
    sameId.replaceFlag = 1;
    sameId.replaceWith = 5;
    SearchReplaceProfile otherId = sameId;
    otherId.replaceWith = 6;
    SearchReplaceProfile hardToEasy;
    hardToEasy.difficultyFind = 3;
    hardToEasy.difficultyReplace = 2;
    SearchReplaceProfile normalToEasy = hardToEasy;
    normalToEasy.difficultyFind = 1;
    SearchReplaceProfile unlit = findIds({5});
    unlit.illuminationFind = 1;
    unlit.illuminationReplace = 0;
    // A copy of otherId, which never sets illuminationReplace, so it carries the default 2.
    SearchReplaceProfile keepLight = otherId;
    const Case cases[] = {
        {"same id, nothing else: kept with its parameters", sameId, 5 | Params, 5 | Params},
        {"another id: the parameters go", otherId, 5 | Params | Hard, 6 | Hard},
        {"an id not searched for", otherId, 4 | Params, 4 | Params},
        {"difficulty to find 3 is Hard", hardToEasy, 8 | Hard | Params, 8 | (1u << 8)},
        {"difficulty to find 1 is Normal", normalToEasy, 8 | Hard, 8 | Hard},
        {"illumination found and cleared", unlit, 5 | Lit, 5},
        {"illumination not found", unlit, 5, 5},
        {"illumination to set 2 keeps the bit", keepLight, 5 | Lit, 6 | Lit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> cells = {c.before};
        // An empty hook is passed here, even in rows where the word changes; a word that ends as
        // it began counts as no change.
        const std::uint32_t changes = replaceEvents(c.criteria, cells, {});
        EXPECT_EQ(cells[0], c.after);
        EXPECT_EQ(changes, c.before == c.after ? 0u : 1u);
    }
}

TEST(EventReplacerTest, NoChangeRunsNoUndoHook)
{
    std::vector<std::uint32_t> cells(10, 3);
    SearchReplaceProfile p = findIds({4});
    p.replaceFlag = 1;
    p.replaceWith = 1;
    bool hooked = false;
    // Ten cells of event 3 and a search for event 4: nothing matches, so the count is 0 and the
    // hook is never called.
    EXPECT_EQ(replaceEvents(p, cells, [&] { hooked = true; }), 0u);
    EXPECT_FALSE(hooked);
}

TEST(SearchReplaceProfilesTest, SavingOverwritesByNameAndRefusesBadNames)
{
    SearchReplaceProfiles table;
    SearchReplaceProfile p = findIds({1});
    p.description = "Orbs";
    // A new name takes the next index; saving the same description again overwrites slot 0 with
    // the new replaceWith instead of adding a profile.
    EXPECT_EQ(table.saveProfile(p).index, 0);
    p.replaceWith = 9;
    EXPECT_EQ(table.saveProfile(p).index, 0);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.profile(0).replaceWith, 9);
    p.description = "";
    EXPECT_EQ(table.saveProfile(p).refusal, "Please enter a description for your profile.");
    p.description = "a|b";
    EXPECT_EQ(table.saveProfile(p).refusal, "Profile names may not contain pipe ('|') symbols.\nChoose another name.");
    // Fills indexes 1 up to SaveLimit - 1, which leaves the table full.
    for (int i = 1; i < SearchReplaceProfiles::SaveLimit; ++i) {
        p.description = "p" + std::to_string(i);
        ASSERT_EQ(table.saveProfile(p).index, i);
    }
    p.description = "one more";
    EXPECT_EQ(table.saveProfile(p).refusal, "Cannot save, too many profiles.");
    p.description = "p5";
    EXPECT_EQ(table.saveProfile(p).index, 5); // overwriting still works at the limit
    // Removing by name shifts the later profiles down one place, so p6 moves to index 5; the
    // second remove finds no such name.
    EXPECT_TRUE(table.remove("p5"));
    EXPECT_FALSE(table.remove("p5"));
    EXPECT_EQ(table.profile(5).description, "p6");
}

TEST(SearchReplaceProfilesTest, FileFormRoundTrips)
{
    SearchReplaceProfiles table;
    SearchReplaceProfile p = findIds({1, 26, 255});
    p.description = "Mixed";
    p.replaceFlag = 1;
    p.replaceWith = 42;
    p.illuminationFind = 1;
    p.difficultyReplace = 4;
    table.saveProfile(p);
    // The section already claims three profiles and holds a key for the third; saving rewrites
    // Amount but leaves that key in place.
    PrivateProfile config("[srEvents]\nAmount=3\n2.Description=left over\n");
    table.saveProfiles(config);
    // Each marked id is written as two upper-case hexadecimal digits in ascending order: 1, 26 and
    // 255 give 01, 1A and FF.
    EXPECT_EQ(config.readString("srEvents", "0.FindEvents"), "011AFF");
    EXPECT_EQ(config.readString("srEvents", "Amount"), "1");
    EXPECT_EQ(config.readString("srEvents", "0.ReplaceWith"), "42");
    EXPECT_EQ(config.readString("srEvents", "2.Description"), "left over"); // keys past the count stay

    SearchReplaceProfiles read;
    read.loadProfiles(config);
    ASSERT_EQ(read.count(), 1);
    const SearchReplaceProfile& back = read.profile(0);
    EXPECT_EQ(back.description, "Mixed");
    EXPECT_EQ(back.findEvents, p.findEvents);
    EXPECT_EQ(back.replaceWith, 42);
    EXPECT_EQ(back.illuminationFind, 1);
    // Never set on p, so the default 2 is what was written and read back.
    EXPECT_EQ(back.illuminationReplace, 2);
    EXPECT_EQ(back.difficultyReplace, 4);
}

TEST(SearchReplaceProfilesTest, LoadingOddValues)
{
    // Amount is more than the table can hold, no number keys are given, and FindEvents has an odd
    // length.
    PrivateProfile config("[srEvents]\nAmount=70\n0.Description=x\n0.FindEvents=G10A1\n");
    SearchReplaceProfiles table;
    table.loadProfiles(config);
    EXPECT_EQ(table.count(), SearchReplaceProfiles::Capacity);
    const SearchReplaceProfile& p = table.profile(0);
    EXPECT_EQ(p.replaceFlag, -1); // missing numbers read -1
    EXPECT_TRUE(p.findEvents[0]);  // "G1" is not hexadecimal
    // FindEvents is read two characters at a time: G1 still marks id 0, and 0A marks id 10.
    EXPECT_TRUE(p.findEvents[0x0A]);
    EXPECT_EQ(p.findEvents.count(), 2u); // the odd last character is not read
}

} // namespace
} // namespace tsl
