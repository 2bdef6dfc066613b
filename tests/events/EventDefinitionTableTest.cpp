/*
 * Checks EventDefinitionTable, which reads the [Events] section of a QMP.ini, given as a
 * PrivateProfile or as a file path, into a table of rows indexed by the low 8 bits of an event id.
 * Each value is split at '|' into name, multiplayer flag, category keyword, two label lines and up
 * to six name:width parameters, which are laid out one after another from bit 12 of a 32-bit event
 * word. encodeParameter, decodeParameter and describe use those layouts to pack, unpack and print
 * words. Warnings go through the prompter, where ScriptedPrompter records each prompt and replays
 * scripted answers. A load that shows no warning marks the table loaded, and every later load is
 * then ignored.
 */
#include "events/EventDefinitionTable.h"
#include "platform/PrivateProfile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace tsl {
namespace {

// Builds an in-memory profile of the [Events] header followed by the given "id=value" lines.
PrivateProfile eventsSection(const std::string& keys)
{
    return PrivateProfile("[Events]\n" + keys);
}

// Expected values of one parameter slot; a value-initialised row (empty name, all zeros) is what
// an unused slot must hold.
struct ParameterRow {
    std::string name;
    int width;
    int offset;
    int minimum;
    int maximum;
};

struct DefinitionRow {
    const char* value;
    const char* name;
    bool multiplayer;
    int category;
    const char* label1;
    const char* label2;
    std::vector<ParameterRow> parameters;
};

TEST(EventDefinitionTableTest, FieldRules)
{
    // Example: "Spring|+|spring|Spr|ing|Strength:4|Direction:-3" gives Strength 4 bits at 12 with
    // range 0..15 and Direction 3 signed bits at 16 with range -4..3. The keyword is matched
    // regardless of case ("SPRING" is 19), an unknown one ("springs") gives 0, and only "+" allows
    // multiplayer. An empty first label keeps both default labels even when a second is given.
    // Fields are trimmed before the colon split, so "B :-5" keeps the name "B ". Clipped widths
    // still advance the offset by 20: 12, 32, 52.
    const DefinitionRow rows[] = {
        {"Only a name", "Only a name", false, 0, "Event", "7", {}},
        {"Name|+|SPRING", "Name", true, 19, "Event", "7", {}},
        {"Name|-|springs", "Name", false, 0, "Event", "7", {}},
        {"Name|yes|turbo", "Name", false, 21, "Event", "7", {}},
        {"Name||spring||Second", "Name", false, 19, "Event", "7", {}},
        {"Name||spring|Only one", "Name", false, 19, "Only one", "", {}},
        {"  Big Bad Boss \t|  +  | Boss |Big|Boss ", "Big Bad Boss", true, 3, "Big", "Boss", {}},
        {"\"Quoted|+|orbs|Q|R\"", "Quoted", true, 1, "Q", "R", {}},
        {"Spring|+|spring|Spr|ing|Strength:4|Direction:-3", "Spring", true, 19, "Spr", "ing",
         {{"Strength", 4, 12, 0, 15}, {"Direction", -3, 16, -4, 3}}},
        {"Gaps||||| A:8 | B :-5 |C:  4", "Gaps", false, 0, "Event", "7",
         {{"A", 8, 12, 0, 255}, {"B ", -5, 20, -16, 15}, {"C", 4, 25, 0, 15}}},
        {"Bare||||| 5 |+2|-1x", "Bare", false, 0, "Event", "7",
         {{"5", 5, 12, 0, 31}, {"+2", 2, 17, 0, 3}, {"-1x", -1, 19, -1, 0}}},
        // Past the word's 20 parameter bits the width is clipped to 20.
        {"Wide|||||Huge:99|Neg:-64|Later:3", "Wide", false, 0, "Event", "7",
         {{"Huge", 20, 12, 0, 1048575}, {"Neg", -20, 32, -524288, 524287}, {"Later", 3, 52, 0, 7}}},
        // Seven parameters: the table keeps six.
        {"Many|||||a:1|b:1|c:1|d:1|e:1|f:1|g:1", "Many", false, 0, "Event", "7",
         {{"a", 1, 12, 0, 1}, {"b", 1, 13, 0, 1}, {"c", 1, 14, 0, 1},
          {"d", 1, 15, 0, 1}, {"e", 1, 16, 0, 1}, {"f", 1, 17, 0, 1}}},
    };
    // A fresh table per row, loaded under key 7, so the default labels read "Event" and "7".
    for (const DefinitionRow& row : rows) {
        EventDefinitionTable table;
        test::ScriptedPrompter prompter;
        table.load(eventsSection(std::string("7=") + row.value + "\n"), prompter);
        EXPECT_TRUE(prompter.shown.empty()) << row.value;
        const EventDefinition& d = table.definition(7);
        EXPECT_EQ(d.name, row.name) << row.value;
        EXPECT_EQ(d.multiplayerAllowed, row.multiplayer) << row.value;
        EXPECT_EQ(d.category, row.category) << row.value;
        EXPECT_EQ(d.labelLine1, row.label1) << row.value;
        EXPECT_EQ(d.labelLine2, row.label2) << row.value;
        ASSERT_EQ(d.parameterCount, row.parameters.size()) << row.value;
        // All six slots are checked, so slots past the parsed parameters must be left at their
        // defaults.
        for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
            const EventParameter& p = d.parameters[slot];
            ParameterRow expected = slot < row.parameters.size() ? row.parameters[slot] : ParameterRow{};
            EXPECT_EQ(p.name, expected.name) << row.value << " slot " << slot;
            EXPECT_EQ(p.width, expected.width) << row.value << " slot " << slot;
            EXPECT_EQ(p.bitOffset, expected.offset) << row.value << " slot " << slot;
            EXPECT_EQ(p.minimum, expected.minimum) << row.value << " slot " << slot;
            EXPECT_EQ(p.maximum, expected.maximum) << row.value << " slot " << slot;
        }
    }
}

TEST(EventDefinitionTableTest, UndefinedIdsAndTheFixedRowZero)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // Row 0 keeps fixed contents whatever the file says, and "3=" with an empty value defines
    // nothing.
    table.load(eventsSection("0=Zero|-|boss|Z|Z|p:4\n3=\n"), prompter);
    for (std::uint32_t id : {3u, 200u}) {
        EXPECT_EQ(table.definition(id).name, "") << id;
        EXPECT_EQ(table.definition(id).labelLine1, "Event") << id;
        EXPECT_EQ(table.definition(id).labelLine2, std::to_string(id)) << id;
    }
    const EventDefinition& zero = table.definition(0);
    EXPECT_EQ(zero.name, "");
    EXPECT_EQ(zero.labelLine1, "");
    EXPECT_EQ(zero.labelLine2, "");
    EXPECT_TRUE(zero.multiplayerAllowed);
    EXPECT_EQ(zero.parameterCount, 0);
    // Id 259 is 256 + 3, so its low 8 bits select the very same row object as 3.
    EXPECT_EQ(&table.definition(256 + 3), &table.definition(3)) << "only the low 8 bits of an id count";
}

TEST(EventDefinitionTableTest, OnlyAKeySpelledAsTheIdDefinesIt)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // "07" and "+8" are not the decimal spelling of an id; " 9 " trims to "9" and is read before
    // the second 9; 256 lies past the table; keys of [Other] are never looked at.
    table.load(eventsSection("07=Padded\n+8=Signed\n 9 =Blanks\n9=Second\n256=Past\n255=Last\nx=Other\n"
                             "[Other]\n10=Elsewhere\n"),
               prompter);
    EXPECT_EQ(table.definition(7).name, "");
    EXPECT_EQ(table.definition(8).name, "");
    EXPECT_EQ(table.definition(9).name, "Blanks") << "blanks around a key are not part of it; the first wins";
    EXPECT_EQ(table.definition(255).name, "Last");
    EXPECT_EQ(table.definition(0).name, "");
    EXPECT_EQ(table.definition(10).name, "");
}

TEST(EventDefinitionTableTest, LongValuesAreCutAt254Characters)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // 300 characters followed by "|+|boss": the cut at 254 drops the separator, the flag and the
    // category together.
    std::string name(300, 'n');
    table.load(eventsSection("9=" + name + "|+|boss\n"), prompter);
    EXPECT_EQ(table.definition(9).name, std::string(254, 'n'));
    EXPECT_FALSE(table.definition(9).multiplayerAllowed) << "the rest of the value was cut off";
}

// A configuration file far larger than any real one (a 2 GiB QMP.ini once
// ended the editor with std::bad_alloc) is refused unread, with a message.
TEST(EventDefinitionTableTest, AHugeConfigurationIsRefusedWithAMessage)
{
    test::TempDir dir;
    std::ofstream(dir.file("QMP.ini")) << "[Events]\n1=First\n";
    ::truncate(dir.file("QMP.ini").c_str(), (std::int64_t(2) << 30));
    test::ScriptedPrompter prompter;
    EventDefinitionTable table;
    table.load(dir.file("QMP.ini"), prompter);
    EXPECT_EQ(table.definition(1).name, "");
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The message starts with the path given to load.
    EXPECT_EQ(prompter.last(), dir.file("QMP.ini") +
                                   ": the file is larger than 4 MiB, the most a configuration file may be; it was not read");
}

TEST(EventDefinitionTableTest, CleanLoadHappensOnce)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    EXPECT_FALSE(table.loaded());
    table.load(eventsSection("1=First\n"), prompter);
    EXPECT_TRUE(table.loaded());
    // The table is already loaded, so this load is ignored and row 1 keeps "First".
    table.load(eventsSection("1=Changed\n"), prompter);
    EXPECT_EQ(table.definition(1).name, "First");
}

// "nosize" has no colon and no leading number, and "also:" has nothing after its colon, so each
// gets width 0 and a warning. The messages count parameters from 1, which makes them parameters 2
// and 3 of event 4.
const char* const WarningSection =
    "2=Before|||||a:2\n"
    "4=Warns|+|enemy|||ok:3|nosize|also:|after:2\n"
    "6=After\n";

TEST(EventDefinitionTableTest, WidthZeroWarningWithOkGoesOnAndLeavesTheTableUnloaded)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // One Ok for each of the two warnings, so the load reads on to the end.
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    table.load(eventsSection(WarningSection), prompter);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "QMP.ini, Event 4, Parameter 2: Warning, expecting parameter size ':size'");
    EXPECT_EQ(prompter.shown[1].text, "QMP.ini, Event 4, Parameter 3: Warning, expecting parameter size ':size'");
    EXPECT_TRUE(prompter.shown[0].question);
    EXPECT_EQ(prompter.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);

    const EventDefinition& warns = table.definition(4);
    ASSERT_EQ(warns.parameterCount, 4);
    EXPECT_EQ(warns.parameters[1].name, "nosize");
    EXPECT_EQ(warns.parameters[1].width, 0);
    EXPECT_EQ(warns.parameters[1].maximum, 0);
    // "ok:3" fills bits 12 to 14, and the two width-0 parameters take none, so "after" starts at
    // 12 + 3 = 15.
    EXPECT_EQ(warns.parameters[3].bitOffset, 15) << "width-0 parameters take no bits";
    EXPECT_EQ(table.definition(6).name, "After");
    // Any warning leaves the table unloaded, even when every prompt was answered Ok.
    EXPECT_FALSE(table.loaded());

    // The next use reads the file again, warnings included.
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    table.load(eventsSection(WarningSection), prompter);
    // Two more prompts on top of the first two, so the second load read and warned again.
    EXPECT_EQ(prompter.shown.size(), 4u);
}

TEST(EventDefinitionTableTest, WidthZeroWarningWithCancelStopsTheLoad)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // Cancel at the first warning stops the load at that parameter.
    prompter.answers = {PromptAnswer::Cancel};
    table.load(eventsSection(WarningSection), prompter);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(table.loaded());
    EXPECT_EQ(table.definition(2).name, "Before");
    // Row 4 already has its name and all four parameter slots counted, but only the slots before
    // the failing one hold data.
    const EventDefinition& warns = table.definition(4);
    EXPECT_EQ(warns.name, "Warns");
    EXPECT_EQ(warns.parameterCount, 4) << "the row keeps its count";
    EXPECT_EQ(warns.parameters[0].width, 3);
    EXPECT_EQ(warns.parameters[2].name, "") << "slots not yet read stay empty";
    EXPECT_EQ(table.definition(6).name, "") << "rows not yet read keep what they held";
    EXPECT_EQ(table.definition(6).labelLine1, "Event");
}

TEST(EventDefinitionTableTest, ReloadForgetsEverythingOfARemovedDefinition)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // "x" has no width, so this load warns and the table stays unloaded, leaving the later load to
    // run.
    table.load(eventsSection("3=Bad|||||x\n5=Gone|+|boss|G|O|a:4\n"), prompter);
    ASSERT_FALSE(table.loaded());
    // Row 5 is gone from this section, so the reload must reset every field of it, not only the
    // name.
    table.load(eventsSection("3=Bad|||||x:1\n"), prompter);
    const EventDefinition& gone = table.definition(5);
    EXPECT_EQ(gone.name, "");
    EXPECT_FALSE(gone.multiplayerAllowed) << "the multiplayer check must not pass a removed event";
    EXPECT_EQ(gone.category, 0);
    EXPECT_EQ(gone.parameterCount, 0);
    EXPECT_EQ(gone.parameters[0].width, 0);
    EXPECT_TRUE(table.loaded());
}

TEST(EventDefinitionTableTest, MissingFileReadsAsAnEmptySection)
{
    test::TempDir dir;
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    // The file does not exist; it reads as an empty section, shows no prompt and counts as a clean
    // load.
    table.load(dir.file("QMP.ini"), prompter);
    EXPECT_TRUE(table.loaded());
    EXPECT_EQ(table.definition(1).name, "");
    EXPECT_TRUE(prompter.shown.empty());
}

class EventPackingTest : public ::testing::Test {
protected:
    // Layouts used below. Spring: Strength bits 12-15, Direction signed bits 16-18. Overflow: Low
    // 12-27, High 28-35, Gone 36-39. Generator: Event 12-19, Delay signed 20-23.
    void SetUp() override
    {
        test::ScriptedPrompter prompter;
        table.load(eventsSection("10=Spring|+|spring|||Strength:4|Direction:-3\n"
                                 "11=Overflow|||||Low:16|High:8|Gone:4\n"
                                 "12=Coin|+|goodies\n"
                                 "216=Generator|+|misc|Gen||Event:8|Delay:-4\n"),
                   prompter);
        ASSERT_TRUE(prompter.shown.empty());
    }
    EventDefinitionTable table;
};

TEST_F(EventPackingTest, SignedAndUnsignedFields)
{
    // Three bits 111 read as two's complement give -1; encoding -1 writes those same three bits.
    EXPECT_EQ(table.decodeParameter(0x7u << 16, 10, 1), -1);
    EXPECT_EQ(table.encodeParameter(0, 10, 1, -1), 0x7u << 16);
    EXPECT_EQ(table.decodeParameter(0x3u << 16, 10, 1), 3);
    // Bits 100 are the lowest value of a 3-bit signed field, -4.
    EXPECT_EQ(table.decodeParameter(0x4u << 16, 10, 1), -4);
    EXPECT_EQ(table.encodeParameter(0, 10, 0, 15), 0xFu << 12);
    // 17 is binary 10001; the 4-bit mask keeps 0001, so the value wraps to 1 without any error.
    EXPECT_EQ(table.encodeParameter(0, 10, 0, 17), 0x1u << 12) << "masked, not range-checked";

    std::uint32_t word = 10;
    word = table.encodeParameter(word, 10, 0, 9);
    word = table.encodeParameter(word, 10, 1, -2);
    EXPECT_EQ(table.decodeParameter(word, 10, 0), 9);
    EXPECT_EQ(table.decodeParameter(word, 10, 1), -2);
    EXPECT_EQ(word & 0xFFF, 10u) << "the fixed bits stay";
    // 0x5000 already has Strength 5 (bits 12 and 14); or-ing in 2 sets bit 13 and leaves the rest,
    // giving 7, not 2.
    EXPECT_EQ(table.encodeParameter(0x5000u, 10, 0, 0x2), 0x7000u) << "bits are or-ed in";
}

TEST_F(EventPackingTest, BitsAboveBit31AreLostAndReadAsZero)
{
    // Low: bits 12-27, High: bits 28-35 (only 28-31 exist), Gone: bits 36-39.
    EXPECT_EQ(table.encodeParameter(0, 11, 1, 0xFF), 0xF0000000u);
    // Only bits 28 to 31 of High exist, so all ones reads back as 0xF.
    EXPECT_EQ(table.decodeParameter(0xFFFFFFFFu, 11, 1), 0xF);
    EXPECT_EQ(table.encodeParameter(0, 11, 2, 0xF), 0u);
    EXPECT_EQ(table.decodeParameter(0xFFFFFFFFu, 11, 2), 0);
    // Slot 6 is past the six slots, so it decodes as 0, and encoding into slot 9 returns the word
    // unchanged.
    EXPECT_EQ(table.decodeParameter(0xFFFFFFFFu, 11, 6), 0) << "slots past six read as empty";
    EXPECT_EQ(table.encodeParameter(5, 11, 9, 1), 5u);
}

TEST_F(EventPackingTest, Describe)
{
    struct Row { std::uint32_t word; const char* text; };
    // Bits 8-9 give the suffix (1 Easy, 2 Hard, 3 Multiplayer) and bit 10 adds Illuminate. A
    // generator parameter prints the quoted name of the generated event. Delay 0xF in four signed
    // bits is -1. An undefined id prints an empty name before its suffixes.
    const Row rows[] = {
        {0xFFFFFFFFu, ""},
        {12, "Coin"},
        {12 | (1u << 8), "Coin (Easy)"},
        {12 | (2u << 8) | (1u << 10), "Coin (Hard) (Illuminate)"},
        {12 | (3u << 8), "Coin (Multiplayer)"},
        {10 | (4u << 12) | (5u << 16), "Spring (Strength=4, Direction=-3)"},
        {216 | (12u << 12) | (0xFu << 20), "Generator (Event=\"Coin\", Delay=-1)"},
        {216 | (99u << 12), "Generator (Event=\"\", Delay=0)"},
        {99 | (1u << 10), " (Illuminate)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(table.describe(row.word), row.text) << std::hex << row.word;
}

TEST(EventDefinitionTableTest, GeneratorReadsItsIdFromBits12To19WhateverTheDefinition)
{
    EventDefinitionTable table;
    test::ScriptedPrompter prompter;
    table.load(eventsSection("5=Bee\n216=Odd Generator|||||Wide:12\n"), prompter);
    // The Wide field holds 5 + 256 = 261, yet the name comes from bits 12-19 alone, that is id 5,
    // "Bee".
    EXPECT_EQ(table.describe(216 | (5u << 12) | (1u << 20)), "Odd Generator (Wide=\"Bee\")");
}

} // namespace
} // namespace tsl
