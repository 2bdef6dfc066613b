// Redo beside undo, and the modified flag at every point of the history.
#include "support/TempDir.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::DocHarness;

// One recorded edit of a cell, as the layer view makes it.
void paint(LevelDocument& doc, int layer, std::uint32_t x, std::uint32_t y, TileWord word)
{
    doc.recordCell(layer, std::int32_t(x), std::int32_t(y));
    doc.layer(layer).setTile(x, y, word);
    doc.setModified(true);
}

TEST(RedoTest, UndoneEditsComeBackUntilANewEdit)
{
    DocHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    paint(*h.doc, 3, 1, 1, 5);
    h.doc->recordRect(3, 0, 0, 3, 3); // a block edit with an event
    sprite.setTile(2, 2, 6);
    sprite.setEvent(2, 2, 0x40);
    h.doc->setModified(true);
    EXPECT_FALSE(h.doc->canRedo());

    h.doc->undo();
    h.doc->undo();
    EXPECT_EQ(sprite.tile(1, 1), 0);
    EXPECT_EQ(sprite.event(2, 2), 0u);
    EXPECT_TRUE(h.doc->canRedo());
    h.doc->redo();
    EXPECT_EQ(sprite.tile(1, 1), 5);
    EXPECT_EQ(sprite.tile(2, 2), 0);
    h.doc->redo();
    EXPECT_EQ(sprite.tile(2, 2), 6);
    EXPECT_EQ(sprite.event(2, 2), 0x40u);
    EXPECT_FALSE(h.doc->canRedo());
    h.doc->redo(); // nothing left: nothing happens
    EXPECT_EQ(h.doc->undoStack().size(), 2u);

    // Undo, then a new edit: the undone one is gone for good.
    h.doc->undo();
    paint(*h.doc, 3, 4, 4, 7);
    EXPECT_FALSE(h.doc->canRedo());
    h.doc->undo();
    h.doc->undo();
    EXPECT_EQ(sprite.tile(1, 1), 0);
    EXPECT_EQ(sprite.tile(2, 2), 0);
    EXPECT_FALSE(h.doc->canUndo());
}

TEST(RedoTest, ClearingALayerIsRedone)
{
    DocHarness h;
    h.prompter.defaultAnswer = PromptAnswer::Yes;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(3, 3, 8);
    sprite.setEvent(3, 3, 0x21);
    ASSERT_TRUE(h.doc->clearLayer(SpriteLayerIndex));
    h.doc->undo();
    EXPECT_EQ(sprite.tile(3, 3), 8);
    EXPECT_EQ(sprite.event(3, 3), 0x21u);
    h.doc->redo();
    EXPECT_EQ(sprite.tile(3, 3), 0);
    EXPECT_EQ(sprite.event(3, 3), 0u);
}

TEST(RedoTest, TheModifiedFlagIsClearExactlyAtTheSavedState)
{
    test::TempDir dir;
    DocHarness h;
    h.prompter.defaultAnswer = PromptAnswer::No; // keep unknown tiles when saving
    paint(*h.doc, 4, 1, 1, 3);
    paint(*h.doc, 4, 2, 2, 4);
    ASSERT_TRUE(h.doc->saveLevel(dir.file("a.qmp")));
    paint(*h.doc, 4, 3, 3, 5);

    struct Step {
        bool undo;
        bool modified;
    };
    // From the saved point + 1: back to it, past it twice, and forward again.
    const Step steps[] = {{true, false}, {true, true}, {true, true}, {false, true},
                          {false, false}, {false, true}, {true, false}};
    int i = 0;
    for (const Step& step : steps) {
        step.undo ? h.doc->undo() : h.doc->redo();
        EXPECT_EQ(h.doc->isModified(), step.modified) << "step " << i;
        ++i;
    }
}

TEST(RedoTest, AChangeOutsideTheHistoryKeepsTheLevelModified)
{
    test::TempDir dir;
    DocHarness h;
    h.prompter.defaultAnswer = PromptAnswer::No;
    ASSERT_TRUE(h.doc->saveLevel(dir.file("a.qmp")));
    paint(*h.doc, 4, 1, 1, 3);
    // A change written past the edit functions, which the history never saw.
    h.doc->layer(SpriteLayerIndex).setEvent(0, 0, 0x400);
    h.doc->setModified(true);
    h.doc->undo();
    EXPECT_TRUE(h.doc->isModified()); // the event is still there
    h.doc->redo();
    EXPECT_TRUE(h.doc->isModified());

    // Opening or saving makes the present state the clean one again.
    ASSERT_TRUE(h.doc->saveLevel(dir.file("a.qmp")));
    paint(*h.doc, 4, 2, 2, 3);
    h.doc->undo();
    EXPECT_FALSE(h.doc->isModified());
}

} // namespace
} // namespace tsl
