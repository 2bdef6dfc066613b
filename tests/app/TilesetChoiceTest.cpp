/*
 * Tests tilesetChoices, which builds the entries of a tileset picker from a TilesetList and the
 * loaded tileset's description (and optionally a file name), and chooseTileset, which applies a
 * picked entry to a LevelDocument. In every case tested, entry 0 is "< No TileSet >" and list
 * entry i appears at position i + 1. A current tileset the list lacks, or one that failed to load,
 * is inserted at position 1 between ">> " and " <<" and selected, which shifts the listed entries
 * down by one more. SampleTilesets reads the list from the build folder's QMP.ini, so these tests
 * need the samples the build places there.
 */
#include "app/TilesetChoice.h"
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "tileset/TilesetList.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

// The sample tilesets the build makes beside the programs, listed by the bundled configuration.
struct SampleTilesets {
    // The trailing slash lets file names be appended directly, both for the configuration path and
    // as the folder the list's files are resolved in.
    std::string folder = std::string(TESSELLATE_BIN_DIR) + "/";
    TilesetList list;
    SampleTilesets() { list.load(folder + "QMP.ini", folder); }
};

TEST(TilesetChoice, EntriesAndSelection)
{
    SampleTilesets samples;
    ASSERT_GE(samples.list.size(), 2u);
    // An empty description matches no listed tileset and selects the "< No TileSet >" entry.
    const TilesetChoices none = tilesetChoices(samples.list, "");
    ASSERT_EQ(none.entries.size(), samples.list.size() + 1);
    EXPECT_EQ(none.entries[0], "< No TileSet >");
    EXPECT_EQ(none.selected, 0);
    for (std::size_t i = 0; i < samples.list.size(); ++i)
        EXPECT_EQ(none.entries[i + 1], samples.list.at(i).description);

    const std::string description = samples.list.at(1).description;
    // The second listed tileset is selected at 2, not 1, because the "< No TileSet >" row comes
    // first.
    EXPECT_EQ(tilesetChoices(samples.list, description).selected, 2);

    // A loaded tileset the list does not know is shown at position 1, selected.
    const TilesetChoices unknown = tilesetChoices(samples.list, "From elsewhere");
    ASSERT_EQ(unknown.entries.size(), samples.list.size() + 2);
    EXPECT_EQ(unknown.entries[0], "< No TileSet >");
    EXPECT_EQ(unknown.entries[1], ">> From elsewhere <<");
    EXPECT_EQ(unknown.entries[2], samples.list.at(0).description);
    EXPECT_EQ(unknown.selected, 1);

    // A tileset that could not be loaded shows its file name the same way,
    // never "< No TileSet >" (even when a listed entry has no description).
    const TilesetChoices missing = tilesetChoices(samples.list, "", "Nowhere.qmt");
    // An empty description with a file name still gets its own ">> name <<" row, so a failed load
    // is not shown as "no tileset".
    ASSERT_EQ(missing.entries.size(), samples.list.size() + 2);
    EXPECT_EQ(missing.entries[1], ">> Nowhere.qmt <<");
    EXPECT_EQ(missing.selected, 1);
}

TEST(TilesetChoice, ANewLevelOrNoTilesetSelectsTheFirstEntry)
{
    SampleTilesets samples;
    ASSERT_GE(samples.list.size(), 1u);
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc(prompter, status);
    // chooseTileset receives both the entry index and the entry's text; index 1 with the first
    // description loads list.at(0).
    chooseTileset(doc, samples.list, 1, samples.list.at(0).description, prompter);
    ASSERT_EQ(tilesetChoices(samples.list, doc.tileset.description).selected, 1);
    // newLevel drops the tileset, so its description becomes empty and the selection falls back to
    // 0.
    doc.newLevel();
    EXPECT_EQ(tilesetChoices(samples.list, doc.tileset.description).selected, 0);
    chooseTileset(doc, samples.list, 1, samples.list.at(0).description, prompter);
    // Index 0 unloads the tileset again after it was loaded.
    chooseTileset(doc, samples.list, 0, "< No TileSet >", prompter);
    EXPECT_EQ(tilesetChoices(samples.list, doc.tileset.description).selected, 0);
}

TEST(TilesetChoice, ChoosingAnEntryChangesTheLevelsTileset)
{
    SampleTilesets samples;
    ASSERT_GE(samples.list.size(), 1u);
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc(prompter, status);
    doc.newLevel();
    const TilesetEntry& first = samples.list.at(0);

    // Choosing sets the level's tilesetName to the entry's file name and loads its tiles.
    chooseTileset(doc, samples.list, 1, first.description, prompter);
    EXPECT_EQ(doc.properties.tilesetName, first.fileName);
    EXPECT_GT(doc.tileset.tileCount, 0u);
    EXPECT_EQ(tilesetChoices(samples.list, doc.tileset.description).selected, 1);

    // The text is wrapped in ">>" like an inserted row rather than naming a listed entry, and the
    // level keeps the tileset it had.
    chooseTileset(doc, samples.list, 3, ">> not a tileset", prompter);
    EXPECT_EQ(doc.properties.tilesetName, first.fileName);

    // The text matches no listed description, so the prompter shows the "Can't find tileset"
    // message with that text.
    chooseTileset(doc, samples.list, 2, "Gone since the list was filled", prompter);
    EXPECT_EQ(prompter.last(), "Can't find tileset \"Gone since the list was filled\"");
    EXPECT_EQ(doc.properties.tilesetName, first.fileName); // the level is left as it was

    // Index 0 clears the name and leaves a tileset of zero tiles.
    chooseTileset(doc, samples.list, 0, "< No TileSet >", prompter);
    EXPECT_EQ(doc.properties.tilesetName, "");
    EXPECT_EQ(doc.tileset.tileCount, 0u);
}

} // namespace
} // namespace tsl
