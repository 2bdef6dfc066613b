// Undo, clearing a layer and the two save checks.
#include "level/SaveChecks.h"
#include "platform/Files.h"
#include "platform/PrivateProfile.h"
#include "LevelTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tsl {
namespace {

using test::DocHarness;

// Both questions are compared as whole strings, so any change to the wording must be made here
// too.
const char* const ClearQuestion = "Are you sure you want to delete this layer's contents?";
const char* const UnknownQuestion =
    "This level has references to unknown tiles.\n\nWould you like to remove these references?";

// Keeps every repaint request with its layer, so the resize test can check that one undo repaints
// exactly one rectangle.
struct RecordingListener : NullDocumentListener {
    void repaintLayerCells(int layer, const CellRect& cells) override { repaints.push_back({layer, cells}); }
    std::vector<std::pair<int, CellRect>> repaints;
};

// Each recordCell runs before its setTile, so the step holds the cell's old value 0. All 300 steps
// stay under the memory budget, so none is dropped, and undoing all of them empties the row again.
TEST(UndoTest, KeepsMoreThan128SmallStepsWhileTheyFitTheMemoryBudget)
{
    DocHarness h;
    Layer& layer = h.doc->layer(2);
    for (std::uint32_t i = 0; i < 300; ++i) {
        h.doc->recordCell(2, static_cast<std::int32_t>(i), 0);
        layer.setTile(i, 0, static_cast<TileWord>(i + 1));
    }
    EXPECT_EQ(h.doc->undoStack().size(), 300u);
    EXPECT_LT(h.doc->undoStack().memoryBytes(), UndoStack::MemoryBudget);
    while (h.doc->canUndo())
        h.doc->undo();
    for (std::uint32_t i = 0; i < 300; ++i)
        EXPECT_EQ(layer.tile(i, 0), 0) << i;
}

TEST(UndoTest, OverTheMemoryBudgetKeepsTheLast128Steps)
{
    DocHarness h;
    // A budget of 0 leaves the stack limited only by its 128-step count. The 129th step therefore
    // pushes out the first, whose tile 1 at (0, 0) can no longer be undone.
    h.doc->setUndoMemoryBudget(0); // every step is over it
    Layer& layer = h.doc->layer(2);
    for (std::uint32_t i = 0; i < 129; ++i) {
        h.doc->recordCell(2, static_cast<std::int32_t>(i), 0);
        layer.setTile(i, 0, static_cast<TileWord>(i + 1));
    }
    EXPECT_EQ(h.doc->undoStack().size(), 128u);
    for (int i = 0; i < 128; ++i)
        h.doc->undo();
    EXPECT_FALSE(h.doc->canUndo());
    EXPECT_EQ(layer.tile(0, 0), 1); // the first edit fell off the stack
    for (std::uint32_t i = 1; i < 129; ++i)
        EXPECT_EQ(layer.tile(i, 0), 0) << i;
    // Undo on an empty stack changes nothing.
    h.doc->undo(); // the 129th does nothing
    EXPECT_EQ(layer.tile(0, 0), 1);
}

TEST(UndoTest, AStepOfSeveralLayersLeavesTheHistoryWhole)
{
    DocHarness h;
    h.doc->setUndoMemoryBudget(0);
    {
        // Everything recorded while this EditStep object lives forms one step named "Two Layers".
        // The closing brace ends the step before the two layers are changed, so the step holds
        // their old contents.
        LevelDocument::EditStep step(*h.doc, "Two Layers");
        h.doc->recordLayers({1, 2});
    }
    h.doc->layer(1).setTile(0, 0, 5);
    h.doc->layer(2).setTile(0, 0, 6);
    // 128 more steps: the oldest step must go, both of its layers.
    for (std::int32_t i = 0; i < 128; ++i) {
        h.doc->recordCell(0, i, 0);
        h.doc->layer(0).setTile(std::uint32_t(i), 0, 1);
    }
    EXPECT_EQ(h.doc->undoStack().size(), 128u);
    for (int i = 0; i < 128; ++i)
        h.doc->undo();
    EXPECT_FALSE(h.doc->canUndo());
    // Both cells keep their edited values, so no part of the dropped step survived as a separate
    // entry.
    EXPECT_EQ(h.doc->layer(1).tile(0, 0), 5); // neither half of the dropped step came back
    EXPECT_EQ(h.doc->layer(2).tile(0, 0), 6);
}

TEST(UndoTest, RestoresTheModifiedFlagOfItsMoment)
{
    test::TempDir dir;
    DocHarness h;
    // Any question the save raises is answered No.
    h.prompter.defaultAnswer = PromptAnswer::No;
    Layer& layer = h.doc->layer(4);
    // Three steps are recorded: one before the save while unmodified, one while modified, and one
    // right after the save. Only the position right after the save matches the file. Undoing to it
    // gives unmodified, and every other position reports modified, even the first step's, which
    // was recorded while unmodified.
    h.doc->recordCell(4, 1, 1); // before the save: the document was unmodified
    layer.setTile(1, 1, 3);
    h.doc->setModified(true);
    h.doc->recordCell(4, 2, 2); // recorded while modified
    layer.setTile(2, 2, 4);
    ASSERT_TRUE(h.doc->saveLevel(dir.file("a.qmp")));
    h.doc->recordCell(4, 3, 3); // right after the save
    layer.setTile(3, 3, 5);
    h.doc->setModified(true);

    h.doc->undo();
    EXPECT_EQ(layer.tile(3, 3), 0);
    EXPECT_FALSE(h.doc->isModified());
    h.doc->undo();
    EXPECT_EQ(layer.tile(2, 2), 0);
    EXPECT_TRUE(h.doc->isModified());
    h.doc->undo();
    // Back before both saved edits: the level differs from its file.
    EXPECT_TRUE(h.doc->isModified());
}

TEST(UndoTest, RectanglesOutsideAndAfterAResize)
{
    DocHarness h;
    RecordingListener listener;
    h.doc->setListener(&listener);
    Layer& layer = h.doc->layer(7); // 10 x 7
    for (TileWord& w : layer.tiles())
        w = 9;
    // The rectangle is x -2..3 and y 5..8, so only part of it lies inside the 10 x 7 layer. After
    // the shrink to 3 x 6, only row 5, x 0..2, lies in both, and only those cells get the recorded
    // 9 back. The repaint still reports the rectangle as it was recorded.
    h.doc->recordRect(7, -2, 5, 6, 4); // sticks out to the left and below
    for (TileWord& w : layer.tiles())
        w = 1;
    layer.resize(3, 6); // and the layer shrinks before the undo
    h.doc->undo();
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(layer.tile(x, y), (y == 5 && x < 3) ? 9 : 1) << x << "," << y;
    ASSERT_EQ(listener.repaints.size(), 1u);
    EXPECT_EQ(listener.repaints[0].first, 7);
    EXPECT_EQ(listener.repaints[0].second, (CellRect{-2, 5, 6, 4}));
    // The listener is a local declared after the harness and is destroyed first, so it is detached
    // while the document still exists.
    h.doc->setListener(nullptr);
}

TEST(ClearLayerTest, SpriteLayerClearsTilesAndEventsAndUndoesInOne)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(4, 4, 7);
    sprite.setEvent(4, 4, 0x1011);
    sprite.setEvent(255, 63, 5);

    // The first answer is No: nothing is cleared and no undo step is made. The Yes call below is
    // therefore the second question shown.
    h.prompter.answers = {PromptAnswer::No};
    EXPECT_FALSE(h.doc->clearLayer(SpriteLayerIndex));
    EXPECT_EQ(sprite.tile(4, 4), 7);
    EXPECT_FALSE(h.doc->canUndo());

    h.prompter.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(h.doc->clearLayer(SpriteLayerIndex));
    ASSERT_EQ(h.prompter.shown.size(), 2u);
    EXPECT_EQ(h.prompter.shown[1].text, ClearQuestion);
    EXPECT_EQ(h.prompter.shown[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(h.prompter.shown[1].icon, PromptIcon::Question);
    EXPECT_EQ(sprite.tile(4, 4), 0);
    // Clearing the sprite layer also empties its events, including the one at (255, 63) whose tile
    // is still 0.
    EXPECT_EQ(sprite.event(4, 4), 0u);
    EXPECT_EQ(sprite.event(255, 63), 0u);
    EXPECT_TRUE(h.doc->isModified());

    h.doc->undo();
    EXPECT_EQ(sprite.tile(4, 4), 7);
    EXPECT_EQ(sprite.event(4, 4), 0x1011u);
    EXPECT_EQ(sprite.event(255, 63), 5u);
    // The clear was the document's first edit, so undoing it returns to the unmodified state.
    EXPECT_FALSE(h.doc->isModified());
}

TEST(ClearLayerTest, EmptyLayerAsksNothing)
{
    DocHarness h;
    // A layer with no content is not cleared: the call returns false without asking and without an
    // undo step.
    EXPECT_FALSE(h.doc->clearLayer(5));
    EXPECT_TRUE(h.prompter.shown.empty());
    EXPECT_FALSE(h.doc->canUndo());
    h.doc->deleteContents();
    // setTile records nothing, so only the following clearLayer puts a step on the stack for
    // deleteContents to empty.
    h.doc->layer(5).setTile(0, 0, 1);
    h.prompter.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(h.doc->clearLayer(5));
    h.doc->deleteContents(); // emptying the document empties the undo stack
    EXPECT_FALSE(h.doc->canUndo());
}

TEST(UnknownTilesTest, WhichWordsAreUnknownAndWhatRemains)
{
    // Each row gives a tile word, the tileset's tile count, the number of animated slots, whether
    // the word counts as unknown, and the word left after removal. For example, tile 5 is known
    // with 6 tiles and unknown with 5, and animated slot 1 is known with 2 slots while slot 2 is
    // not.
    struct Row { TileWord word; std::uint32_t tiles, anims; bool unknown; TileWord after; };
    const Row rows[] = {
        {0, 10, 2, false, 0},
        {0, 0, 0, true, 0},                         // no tileset: even 0 is unknown
        {TileMirrored, 10, 2, true, 0},             // a lone mirror bit
        {makeTileWord(5, true), 6, 0, false, makeTileWord(5, true)}, // mirrored known tile survives
        {makeTileWord(5), 5, 0, true, 0},
        {makeTileWord(1, false, true), 10, 2, false, makeTileWord(1, false, true)},
        {makeTileWord(1, true, true), 10, 2, false, makeTileWord(1, true, true)},
        {makeTileWord(2, false, true), 10, 2, true, 0},
        {makeTileWord(2, true, true), 10, 2, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.word << std::dec << " T=" << row.tiles << " A=" << row.anims);
        DocHarness h;
        Layer& layer = h.doc->layer(7);
        // A 1 x 1 layer makes the row's word the only cell checked and cleared.
        layer.resize(1, 1);
        layer.setTile(0, 0, row.word);
        EXPECT_EQ(layer.hasUnknownTiles(row.tiles, row.anims), row.unknown);
        layer.removeUnknownTiles(row.tiles, row.anims);
        EXPECT_EQ(layer.tile(0, 0), row.after);
    }
}

// A level with a tileset of 10 tiles and one animated tile, and unknown
// references in two layers.
void prepareUnknownReferences(LevelDocument& doc, test::ScriptedPrompter& prompter)
{
    // With 10 tiles and only animated slot 0, tile 12 on layer 0 and animated slot 3 on layer 6
    // are unknown. Mirrored tile 9 is known, which makes "2 cells on 2 layers".
    doc.tileset.tileCount = 10;
    doc.animTile(0).insertFrame(0, 1, prompter);
    doc.layer(0).setTile(0, 0, makeTileWord(12));
    doc.layer(6).setTile(1, 1, makeTileWord(3, false, true));
    doc.layer(6).setTile(2, 1, makeTileWord(9, true));
    doc.setModified(true);
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(SaveChecksTest, UnknownTilesYesNoCancel)
{
    test::TempDir dir;
    const std::string path = dir.file("level.qmp");
    // The file starts as "old", so the Cancel case can show that nothing was written.
    std::ofstream(path) << "old";

    DocHarness h;
    prepareUnknownReferences(*h.doc, h.prompter);
    h.prompter.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(h.doc->saveLevel(path));
    EXPECT_EQ(h.prompter.texts(), std::vector<std::string>{std::string(UnknownQuestion)
                                                           + "\n\n2 cells on 2 layers would be emptied."});
    EXPECT_EQ(h.prompter.shown[0].buttons, PromptButtons::YesNoCancel);
    // Enter maps to No, so pressing Enter keeps every cell.
    EXPECT_EQ(h.prompter.shown[0].enterAnswer, PromptAnswer::No); // Enter never removes cells
    EXPECT_EQ(slurp(path), "old");
    EXPECT_TRUE(h.doc->isModified());

    // No saves the level with its unknown references intact.
    h.prompter.answers = {PromptAnswer::No};
    ASSERT_TRUE(h.doc->saveLevel(path));
    EXPECT_EQ(h.doc->layer(0).tile(0, 0), makeTileWord(12));

    h.prompter.answers = {PromptAnswer::Yes};
    ASSERT_TRUE(h.doc->saveLevel(path));
    EXPECT_EQ(h.doc->layer(0).tile(0, 0), 0);
    EXPECT_EQ(h.doc->layer(6).tile(1, 1), 0);
    // The known mirrored tile 9 is not touched by the removal.
    EXPECT_EQ(h.doc->layer(6).tile(2, 1), makeTileWord(9, true));
    DocHarness back;
    ASSERT_TRUE(back.doc->openLevel(path));
    EXPECT_EQ(back.doc->layer(0).tile(0, 0), 0);

    // Nothing unknown left: the next save asks nothing.
    const std::size_t asked = h.prompter.shown.size();
    // This save asks no question because no unknown cell is left.
    ASSERT_TRUE(h.doc->saveLevel(path));
    EXPECT_EQ(h.prompter.shown.size(), asked);

    // The removal is one step: one undo brings back both layers' cells and
    // leaves the level modified (it differs from the file now), redo takes
    // them again and is back at the saved state.
    h.doc->undo();
    EXPECT_EQ(h.doc->layer(0).tile(0, 0), makeTileWord(12));
    EXPECT_EQ(h.doc->layer(6).tile(1, 1), makeTileWord(3, false, true));
    EXPECT_TRUE(h.doc->isModified());
    h.doc->redo();
    EXPECT_EQ(h.doc->layer(0).tile(0, 0), 0);
    EXPECT_EQ(h.doc->layer(6).tile(1, 1), 0);
    EXPECT_FALSE(h.doc->isModified());
}

TEST(SaveChecksTest, OneCellOnOneLayerIsCountedInTheSingular)
{
    DocHarness h;
    h.doc->tileset.tileCount = 10;
    // Tile index 10 is unknown when the tileset holds 10 tiles, and the single cell and layer give
    // the singular wording.
    h.doc->layer(3).setTile(5, 5, makeTileWord(10));
    h.prompter.answers = {PromptAnswer::No};
    EXPECT_EQ(checkUnknownTiles(*h.doc), SaveCheckResult::Continue);
    EXPECT_EQ(h.prompter.last(), std::string(UnknownQuestion) + "\n\n1 cell on 1 layer would be emptied.");
}

// A level whose tileset is not on this machine: the tile count is 0, so
// every cell (even 0) would count as unknown. The check must not run, and
// no answer to anything may empty the level.
TEST(SaveChecksTest, AMissingTilesetKeepsEveryCellAndAnimatedFrame)
{
    test::TempDir dir;
    const std::string path = dir.file("level.qmp");
    DocHarness h;
    // A stored name with no loaded tiles (count 0) is what makes tilesetMissing true.
    h.doc->properties.tilesetName = "Nowhere.qmt";
    ASSERT_EQ(h.doc->tileset.tileCount, 0u);
    ASSERT_TRUE(h.doc->tilesetMissing());
    h.doc->animTile(0).insertFrame(0, makeTileWord(700), h.prompter); // past any tileset we have
    h.doc->layer(0).setTile(0, 0, makeTileWord(12));
    h.doc->layer(3).setTile(2, 2, makeTileWord(0, false, true));
    h.doc->layer(7).setTile(1, 1, makeTileWord(9, true));
    h.doc->setModified(true);

    // Any question at all would get Yes, the answer that empties cells, so the expected empty list
    // of shown questions is what protects the level.
    h.prompter.defaultAnswer = PromptAnswer::Yes; // whatever is asked gets the destructive answer
    ASSERT_TRUE(h.doc->saveLevel(path));
    EXPECT_TRUE(h.prompter.shown.empty()) << h.prompter.last();
    EXPECT_EQ(h.prompter.notes,
              std::vector<std::string>{"The tileset \"Nowhere.qmt\" is missing: every cell was saved as it was."});

    DocHarness back;
    ASSERT_TRUE(back.doc->openLevel(path));
    EXPECT_EQ(back.doc->layer(0).tile(0, 0), makeTileWord(12));
    EXPECT_EQ(back.doc->layer(3).tile(2, 2), makeTileWord(0, false, true));
    EXPECT_EQ(back.doc->layer(7).tile(1, 1), makeTileWord(9, true));
    ASSERT_EQ(back.doc->animTile(0).frameCount(), 1);
    EXPECT_EQ(back.doc->animTile(0).frame(0), makeTileWord(700));
    EXPECT_TRUE(back.doc->tilesetMissing());
}

TEST(SaveChecksTest, ALevelWithoutTilesetIsNotCheckedEither)
{
    DocHarness h;
    ASSERT_TRUE(h.doc->properties.tilesetName.empty());
    // An empty tileset name does not count as missing. The check is still skipped, and
    // noteUncheckedTiles gives its own no-tileset note, but only when the level has content.
    EXPECT_FALSE(h.doc->tilesetMissing());
    h.doc->layer(5).setTile(0, 0, makeTileWord(3));
    h.prompter.defaultAnswer = PromptAnswer::Yes;
    EXPECT_EQ(checkUnknownTiles(*h.doc), SaveCheckResult::Continue);
    EXPECT_TRUE(h.prompter.shown.empty());
    EXPECT_EQ(h.doc->layer(5).tile(0, 0), makeTileWord(3));
    noteUncheckedTiles(*h.doc);
    EXPECT_EQ(h.prompter.notes, std::vector<std::string>{"The level has no tileset: every cell was saved as it was."});

    // An empty level says nothing.
    DocHarness empty;
    noteUncheckedTiles(*empty.doc);
    EXPECT_TRUE(empty.prompter.notes.empty());
}

struct MultiplayerFixture : ::testing::Test {
    DocHarness h;
    void SetUp() override
    {
        // Id 1 may be in a multiplayer game, id 2 may not, id 3 is not defined.
        const PrivateProfile config("[Events]\n1=Spring|+|spring|Spring|\n2=Boss|-|boss|Big|Boss\n");
        h.doc->eventDefinitions.load(config, h.prompter);
        // With 1000 tiles every cell is known, so only the multiplayer question can appear.
        h.doc->tileset.tileCount = 1000; // no unknown-tile question
        h.doc->properties.multiplayer = true;
    }
};

TEST_F(MultiplayerFixture, ListsNineAndRemovesAll)
{
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    // Events go to x 10..21, alternating rows 2 and 3: every third one has the undefined id 3 and
    // shows an empty name. The list shows coordinates plus one, row by row with x ascending, stops
    // after nine entries with the more-errors line, yet all twelve events are removed.
    for (std::uint32_t i = 0; i < 12; ++i)
        sprite.setEvent(10 + i, 2 + i % 2, i % 3 == 2 ? 3 : 0x1202); // id 2 with parameters and difficulty, or id 3
    sprite.setEvent(0, 0, 1);          // allowed
    sprite.setEvent(1, 0, 0x00000300); // id 0 with a difficulty: no event, never illegal
    h.prompter.answers = {PromptAnswer::Yes};
    ASSERT_EQ(checkMultiplayerEvents(*h.doc), SaveCheckResult::Continue);
    ASSERT_EQ(h.prompter.shown.size(), 1u);
    EXPECT_EQ(h.prompter.last(),
              "This level contains illegal events for a\nmultiplayer game in the following places:\n\n"
              "( 11,   3) Boss\n( 13,   3) \n( 15,   3) Boss\n( 17,   3) Boss\n( 19,   3) \n( 21,   3) Boss\n"
              "( 12,   4) Boss\n( 14,   4) Boss\n( 16,   4) \n<.. more errors ..>\n"
              "\nWould you like to remove these events?");
    for (std::uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(sprite.event(10 + i, 2 + i % 2), 0u) << i;
    EXPECT_EQ(sprite.event(0, 0), 1u);
    EXPECT_EQ(sprite.event(1, 0), 0x300u);

    // One undo brings every removed event back.
    h.doc->undo();
    for (std::uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(sprite.event(10 + i, 2 + i % 2), i % 3 == 2 ? 3u : 0x1202u) << i;
    // The direct setEvent calls recorded nothing, so the removal is the stack's only step.
    EXPECT_FALSE(h.doc->canUndo());
}

TEST_F(MultiplayerFixture, NoKeepsAndCancelAbandons)
{
    test::TempDir dir;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setEvent(3, 4, 2);
    h.prompter.answers = {PromptAnswer::No};
    // No keeps the illegal event and still saves the file.
    ASSERT_TRUE(h.doc->saveLevel(dir.file("a.qmp")));
    EXPECT_EQ(h.prompter.last(), "This level contains illegal events for a\nmultiplayer game in the following "
                                 "places:\n\n(  4,   5) Boss\n\nWould you like to remove these events?");
    EXPECT_EQ(sprite.event(3, 4), 2u);

    h.doc->setModified(true);
    h.prompter.answers = {PromptAnswer::Cancel};
    // Cancel abandons the save: no file is written and the level stays modified.
    EXPECT_FALSE(h.doc->saveLevel(dir.file("b.qmp")));
    EXPECT_FALSE(fileExists(dir.file("b.qmp")));
    EXPECT_TRUE(h.doc->isModified());

    h.doc->properties.multiplayer = false; // the check runs only for multiplayer levels
    const std::size_t asked = h.prompter.shown.size();
    ASSERT_TRUE(h.doc->saveLevel(dir.file("b.qmp")));
    EXPECT_EQ(h.prompter.shown.size(), asked);
}

} // namespace
} // namespace tsl
