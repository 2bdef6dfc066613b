// Editing in the layer view through simulated pointer messages and keys:
// painting, the brush keys, the selection, events, panning.
#include "LayerViewTestSupport.h"
#include "commands/CommandIds.h"
#include "platform/PrivateProfile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::LayerViewFixture;

TEST(LayerViewEdit, AStrokeFromButtonDownToButtonUpIsOneUndoStep)
{
    LayerViewFixture f;
    f.doc.brush.fromTileRange(1, 1, 1, f.doc.tileset);
    f.move(1, 1);
    f.press(1, 1);
    f.move(2, 1, Qt::LeftButton);
    f.move(3, 1, Qt::LeftButton);
    f.move(3, 1, Qt::LeftButton); // the same cell again: nothing new to write
    f.release(3, 1);
    f.move(4, 2); // no button: no paint
    for (std::uint32_t x = 0; x < 6; ++x)
        EXPECT_EQ(f.sprite().tile(x, 1), (x >= 1 && x <= 3) ? 1 : 0) << x;
    EXPECT_EQ(f.sprite().tile(4, 2), 0);
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    EXPECT_EQ(f.doc.undoName(), "Paint");
    EXPECT_TRUE(f.doc.isModified());

    f.doc.undo(); // the whole stroke at once
    for (std::uint32_t x = 1; x <= 3; ++x)
        EXPECT_EQ(f.sprite().tile(x, 1), 0) << x;
    EXPECT_FALSE(f.doc.isModified());
    EXPECT_FALSE(f.doc.canUndo());
    f.doc.redo();
    for (std::uint32_t x = 1; x <= 3; ++x)
        EXPECT_EQ(f.sprite().tile(x, 1), 1) << x;
    EXPECT_TRUE(f.doc.isModified());
    f.doc.undo();

    // A click paints once.
    f.click(5, 3);
    EXPECT_EQ(f.sprite().tile(5, 3), 1);
    EXPECT_FALSE(f.doc.canRedo()); // a new change ends the redo
}

TEST(LayerViewEdit, AnUndoDuringADragTakesThePaintedPartAndTheRestIsOneMoreStep)
{
    LayerViewFixture f;
    f.doc.brush.fromTileRange(1, 1, 1, f.doc.tileset);
    f.move(1, 1);
    f.press(1, 1);
    f.move(2, 1, Qt::LeftButton);
    f.doc.undo(); // Ctrl+Z with the button still down
    EXPECT_EQ(f.sprite().tile(1, 1), 0);
    EXPECT_EQ(f.sprite().tile(2, 1), 0);
    f.move(3, 1, Qt::LeftButton);
    f.move(4, 1, Qt::LeftButton);
    f.release(4, 1);
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    f.doc.undo();
    EXPECT_EQ(f.sprite().tile(3, 1), 0);
    EXPECT_EQ(f.sprite().tile(4, 1), 0);
    EXPECT_FALSE(f.doc.isModified());
}

TEST(LayerViewEdit, PointerMessagesOlderThanTheLastLoadDoNotPaint)
{
    LayerViewFixture f;
    test::TempDir dir;
    f.prompter.defaultAnswer = PromptAnswer::No;
    ASSERT_TRUE(f.doc.saveLevel(dir.file("a.qmp")));
    f.doc.setMessageClock([] { return std::uint64_t(5000); });
    ASSERT_TRUE(f.doc.openLevel(dir.file("a.qmp")));
    EXPECT_EQ(f.doc.loadMessageTime(), 5000u);
    f.doc.tileset.tileCount = 3; // the level names no tileset: keep the fixture's
    f.showLayer(SpriteLayerIndex);
    f.doc.brush.fromTileRange(1, 1, 1, f.doc.tileset);

    f.messageTime = 4999; // the double click that opened the file
    f.press(1, 1);
    f.move(2, 1, Qt::LeftButton);
    EXPECT_EQ(f.sprite().tile(1, 1), 0);
    EXPECT_EQ(f.sprite().tile(2, 1), 0);
    EXPECT_FALSE(f.doc.canUndo());

    f.messageTime = 5000;
    f.press(1, 1);
    EXPECT_EQ(f.sprite().tile(1, 1), 1);
}

TEST(LayerViewEdit, BGrabsABlockAndEnterPastesItWithAndWithoutShift)
{
    LayerViewFixture f;
    f.sprite().setTile(0, 0, 1);
    f.sprite().setTile(1, 1, 0x2002);
    f.sprite().setEvent(1, 1, 0x33);
    f.move(1, 1);
    f.key(Qt::Key_B);
    EXPECT_TRUE(f.view.selecting());
    EXPECT_FALSE(f.doc.brush.valid()); // the first B drops the old brush
    f.move(0, 0);
    EXPECT_EQ(f.view.selectionCells(), QRect(0, 0, 2, 2));
    f.key(Qt::Key_B);
    EXPECT_FALSE(f.view.selecting());
    ASSERT_TRUE(f.doc.brush.valid());
    ASSERT_EQ(f.doc.brush.width(), 2);
    ASSERT_EQ(f.doc.brush.height(), 2);
    EXPECT_EQ(f.doc.brush.tile(0, 0), 1u);
    EXPECT_EQ(f.doc.brush.tile(1, 0), TileBrush::Hole);
    EXPECT_EQ(f.doc.brush.tile(1, 1), 0x2002u);

    // Over painted cells: without Shift the holes leave them alone.
    for (std::uint32_t y = 2; y < 4; ++y)
        for (std::uint32_t x = 3; x < 5; ++x)
            f.sprite().setTile(x, y, 2);
    f.move(3, 2);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.sprite().tile(3, 2), 1);
    EXPECT_EQ(f.sprite().tile(4, 2), 2);
    EXPECT_EQ(f.sprite().tile(3, 3), 2);
    EXPECT_EQ(f.sprite().tile(4, 3), 0x2002);
    EXPECT_EQ(f.sprite().event(4, 3), 0x33u);
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    f.key(Qt::Key_Return); // the same paste again changes nothing
    EXPECT_EQ(f.doc.undoStack().size(), 1u);

    f.keyWith(Qt::Key_Shift, Qt::Key_Return); // Shift: holes empty their cells
    EXPECT_EQ(f.sprite().tile(4, 2), 0);
    EXPECT_EQ(f.sprite().tile(3, 3), 0);
    EXPECT_EQ(f.doc.undoStack().size(), 2u);
}

TEST(LayerViewEdit, TheSecondBKeepsTheBlockInsideTheLayer)
{
    LayerViewFixture f;
    f.sprite().setTile(5, 3, 1);
    f.move(4, 2);
    f.key(Qt::Key_B);
    f.move(7, 5); // outside the 6 x 4 layer
    EXPECT_EQ(f.view.selectionCells(), QRect(4, 2, 2, 2));
    f.key(Qt::Key_B);
    ASSERT_EQ(f.doc.brush.width(), 2);
    ASSERT_EQ(f.doc.brush.height(), 2);
    EXPECT_EQ(f.doc.brush.tile(1, 1), 1u);
}

TEST(LayerViewEdit, BrushKeys)
{
    LayerViewFixture f;
    f.sprite().setTile(2, 2, 0x2002);
    f.move(2, 2);
    f.key(Qt::Key_Comma); // the tile under the pointer
    ASSERT_TRUE(f.doc.brush.valid());
    EXPECT_EQ(f.doc.brush.tile(0, 0), 0x2002u);
    f.key(Qt::Key_F);
    EXPECT_EQ(f.doc.brush.tile(0, 0), 0x0002u);
    f.key(Qt::Key_F); // flipping twice restores the brush
    EXPECT_EQ(f.doc.brush.tile(0, 0), 0x2002u);

    f.key(Qt::Key_Backspace); // an eraser
    EXPECT_EQ(f.doc.brush.width(), 1);
    EXPECT_EQ(f.doc.brush.tile(0, 0), 0u);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.sprite().tile(2, 2), 0);

    f.key(Qt::Key_B); // Space ends a selection and drops the brush
    f.key(Qt::Key_Space);
    EXPECT_FALSE(f.view.selecting());
    EXPECT_FALSE(f.doc.brush.valid());
    f.sprite().setTile(0, 0, 1);
    f.click(0, 0); // no brush: nothing is painted
    EXPECT_EQ(f.sprite().tile(0, 0), 1);
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
}

TEST(LayerViewEdit, EventKeysAndCommands)
{
    LayerViewFixture f;
    f.sprite().setEvent(1, 1, 0x105);
    f.move(1, 1);
    f.keyWith(Qt::Key_Control, Qt::Key_E); // take the event under the pointer
    EXPECT_EQ(f.view.currentEvent(), 0x105u);
    f.move(2, 1);
    f.keyWith(Qt::Key_Shift, Qt::Key_E); // and put it down
    EXPECT_EQ(f.sprite().event(2, 1), 0x105u);
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    f.keyWith(Qt::Key_Shift, Qt::Key_E); // the same again: no step
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    f.key(Qt::Key_E); // neither: the Select Event command
    EXPECT_EQ(f.sink.commands, std::vector<int>{cmd::SelectEvent});

    f.move(3, 3);
    f.view.pasteEvent();
    EXPECT_EQ(f.sprite().event(3, 3), 0x105u);
    f.move(5, 3);
    f.view.grabEvent(); // grabbing an empty cell's event
    EXPECT_EQ(f.view.currentEvent(), 0u);

    // I toggles the illuminate bit: one undo step each time.
    f.move(4, 0);
    const std::size_t steps = f.doc.undoStack().size();
    f.key(Qt::Key_I);
    EXPECT_EQ(f.sprite().event(4, 0), 0x400u);
    EXPECT_EQ(f.doc.undoStack().size(), steps + 1);
    EXPECT_EQ(f.doc.undoName(), "Illuminate");
    f.doc.undo();
    EXPECT_EQ(f.sprite().event(4, 0), 0u);
    f.doc.redo();
    f.key(Qt::Key_I);
    EXPECT_EQ(f.sprite().event(4, 0), 0u);

    // Off the sprite layer the event keys do nothing.
    f.showLayer(4);
    f.move(1, 1);
    f.key(Qt::Key_I);
    f.keyWith(Qt::Key_Control, Qt::Key_E);
    EXPECT_EQ(f.view.currentEvent(), 0u);
    EXPECT_EQ(f.sink.commands.size(), 1u);
}

TEST(LayerViewEdit, SelectEventPutsThePickersWordInTheCellUnderThePointer)
{
    LayerViewFixture f;
    f.doc.eventDefinitions.load(PrivateProfile("[Events]\n5=Spring|+|spring|Spr|Ing\n"), f.prompter);
    f.sprite().setTile(3, 3, 1);
    f.sprite().setEvent(2, 1, 0x105);
    f.move(2, 1);
    std::vector<std::uint32_t> offered;
    auto answer = [&](std::uint32_t word) {
        return [&offered, word](std::uint32_t current) {
            offered.push_back(current);
            return word;
        };
    };

    // Cancel, or a heading chosen: nothing changes.
    f.view.selectEvent(answer(NoCellWord));
    EXPECT_EQ(offered, std::vector<std::uint32_t>{0x105u});
    EXPECT_EQ(f.sprite().event(2, 1), 0x105u);
    EXPECT_EQ(f.view.currentEvent(), NoCellWord);
    EXPECT_FALSE(f.doc.canUndo());

    // The same word: it becomes the current event, without an undo step.
    f.view.selectEvent(answer(0x105));
    EXPECT_EQ(f.view.currentEvent(), 0x105u);
    EXPECT_FALSE(f.doc.canUndo());
    EXPECT_FALSE(f.doc.isModified());

    // A new word: one undo step, and the cell shows the event's label.
    const QRgb before = f.pixel(f.shot(), 3, 3, 16, 16);
    f.move(3, 3);
    f.view.selectEvent(answer(0x5));
    EXPECT_EQ(f.sprite().event(3, 3), 0x5u);
    EXPECT_EQ(f.view.currentEvent(), 0x5u);
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    EXPECT_TRUE(f.doc.isModified());
    QApplication::processEvents();
    EXPECT_NE(f.pixel(f.shot(), 3, 3, 16, 16), before) << "the cell is darkened under its label";
    f.doc.undo();
    EXPECT_EQ(f.sprite().event(3, 3), 0u);

    // The word goes to the cell where the picker was opened.
    f.move(1, 0);
    f.view.selectEvent([&](std::uint32_t) {
        f.move(4, 2);
        return std::uint32_t(0x205);
    });
    EXPECT_EQ(f.sprite().event(1, 0), 0x205u);
    EXPECT_EQ(f.sprite().event(4, 2), 0u);

    // Outside the layer and off the sprite layer the picker does not open.
    offered.clear();
    f.move(7, 1);
    f.view.selectEvent(answer(0x5));
    f.showLayer(4);
    f.move(1, 1);
    f.view.selectEvent(answer(0x5));
    EXPECT_TRUE(offered.empty());
}

TEST(LayerViewEdit, TheStatusBarGetsTheCellItsTileTypeAndEvent)
{
    LayerViewFixture f;
    f.doc.tileset.slots[2].tileType = 7;
    f.sprite().setTile(1, 2, 2);
    f.sprite().setEvent(1, 2, 0x21);
    f.sprite().setTile(2, 2, 0x8000);
    f.move(1, 2);
    ASSERT_FALSE(f.sink.cells.empty());
    EXPECT_EQ(f.sink.cells.back().column, 1);
    EXPECT_EQ(f.sink.cells.back().row, 2);
    EXPECT_EQ(f.sink.cells.back().tileType, 7);
    EXPECT_EQ(f.sink.cells.back().event, 0x21u);
    f.move(2, 2);
    EXPECT_EQ(f.sink.cells.back().tileType, 0); // an animated tile has no type
    f.showLayer(4);
    f.move(1, 1);
    EXPECT_EQ(f.sink.cells.back().event, NoCellWord); // no events off the sprite layer
}

TEST(LayerViewEdit, TabDragPansWithoutPainting)
{
    LayerViewFixture f;
    f.doc.layer(4).resize(40, 30);
    f.showLayer(4);
    f.doc.brush.fromTileRange(1, 1, 1, f.doc.tileset);
    f.view.scrollTo(100, 100);
    const QPoint start = f.view.clientRect().topLeft() + QPoint(60, 60);
    f.key(Qt::Key_Tab);
    f.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, start + QPoint(-30, -20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.view.scroll().position().x, 130);
    EXPECT_EQ(f.view.scroll().position().y, 120);
    f.mouse(QEvent::MouseMove, start + QPoint(150, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.view.scroll().position().x, 0); // never below 0
    EXPECT_EQ(f.view.scroll().position().y, 0);
    f.key(Qt::Key_Tab, QEvent::KeyRelease); // releasing Tab ends the drag
    f.mouse(QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.view.scroll().position().x, 0);
    f.mouse(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    // The press that started the drag paints nothing, also after Tab is let go.
    EXPECT_FALSE(f.doc.canUndo());
    // Without Tab the same press paints.
    f.press(2, 2);
    EXPECT_EQ(f.doc.layer(4).tile(2, 2), 1);
}

TEST(LayerViewEdit, RightClickOpensTheLayersMenu)
{
    LayerViewFixture f;
    f.mouse(QEvent::MouseButtonPress, f.at(1, 1), Qt::RightButton, Qt::RightButton);
    ASSERT_EQ(f.sink.menus.size(), 1u);
    EXPECT_EQ(f.sink.menus[0], ViewCommandSink::ContextMenu::Layers);
}

TEST(LayerViewEdit, LeavingTheViewEndsTheSelectionAndThePreview)
{
    LayerViewFixture f;
    CanvasView other(CanvasView::CaptionDrag::None);
    other.attach(&f.tracker, &f.status, &f.clock);
    other.finishCaption();
    f.move(1, 1);
    EXPECT_TRUE(f.view.previewShown());
    f.key(Qt::Key_B);
    f.tracker.pointerOver(&other);
    EXPECT_FALSE(f.view.selecting());
    EXPECT_FALSE(f.view.previewShown());
}

TEST(LayerViewEdit, ZoomStopsAtItsBounds)
{
    LayerViewFixture f;
    f.doc.layer(4).resize(200, 100);
    f.showLayer(4);
    f.view.scrollTo(500, 300);
    auto clickCaption = [&](int controlIndex) {
        const ViewRect r = f.view.captionStrip().controlRect(controlIndex, f.view.width());
        const QPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        f.mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        f.mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    };
    const ScrollModel::Point before = f.view.scroll().position();
    clickCaption(0); // Zoom In at 32: nothing changes
    EXPECT_EQ(f.view.tileSize(), 32);
    EXPECT_EQ(f.view.scroll().position().x, before.x);
    EXPECT_EQ(f.view.scroll().position().y, before.y);
    for (int i = 0; i < 4; ++i)
        clickCaption(1); // Zoom Out, the last one at 4 does nothing
    EXPECT_EQ(f.view.tileSize(), 4);
    EXPECT_EQ(f.view.captionText(), "Layer " + f.doc.layer(4).name + "  [12.5%]");
}

} // namespace
} // namespace tsl
