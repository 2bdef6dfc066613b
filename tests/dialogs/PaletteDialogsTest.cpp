// The two dialogs the palettes open: "Set tile type" (rows only for named
// types, the current type selected, -1 for OK without a selection) and the
// animation properties of an animated tile.
#include "dialogs/AnimPropertiesDialog.h"
#include "dialogs/TileTypeDialog.h"
#include "level/AnimTile.h"
#include "level/TileTypeNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tsl {
namespace {

// Names types 0, 1 and 5 out of a keysRead of 10. The dialog should show three rows: row 0 is type
// 0, row 1 is type 1, and row 2 is type 5.
TileTypeNames namesFor0_1_5()
{
    TileTypeNames names;
    names.names[0] = "Normal";
    names.names[1] = "One way";
    names.names[5] = "Hurt";
    names.keysRead = 10;
    return names;
}

TEST(TileTypeDialog, RowsOnlyForNamedTypes)
{
    const TileTypeNames names = namesFor0_1_5();
    struct Case {
        int current;
        int selectedRow; // -1: none
    };
    // Each case pairs the current type with the row that should start selected. Type 5 lands on
    // row 2 because types 2 to 4 have no row. Type 3, which has no name, selects nothing.
    for (const Case c : {Case{5, 2}, Case{1, 1}, Case{0, 0}, Case{3, -1}}) {
        TileTypeDialog dialog(c.current, names);
        QTreeWidget* list = dialog.list();
        // The row count stays at three whatever the current type is. Column 0 holds the name and
        // column 1 holds the type number as text.
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Normal");
        EXPECT_EQ(list->topLevelItem(2)->text(0), "Hurt");
        EXPECT_EQ(list->topLevelItem(2)->text(1), "5");
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        if (c.selectedRow < 0) {
            EXPECT_TRUE(selected.isEmpty()) << c.current;
        } else {
            ASSERT_EQ(selected.size(), 1) << c.current;
            EXPECT_EQ(list->indexOfTopLevelItem(selected.first()), c.selectedRow) << c.current;
        }
    }
}

TEST(TileTypeDialog, OkCancelAndNoSelection)
{
    const TileTypeNames names = namesFor0_1_5();
    {
        TileTypeDialog dialog(0, names);
        // The selection moves from the starting row 0 to row 2, so accept has to read the
        // selection rather than the type the dialog opened with.
        dialog.list()->topLevelItem(2)->setSelected(true);
        dialog.list()->topLevelItem(0)->setSelected(false);
        dialog.accept();
        EXPECT_EQ(dialog.type(), 5);
    }
    {
        TileTypeDialog dialog(1, names);
        // With no row selected, OK reports -1.
        dialog.list()->clearSelection();
        dialog.accept();
        EXPECT_EQ(dialog.type(), -1);
    }
    {
        TileTypeDialog dialog(1, names);
        dialog.list()->topLevelItem(2)->setSelected(true);
        // Reject ignores the row selected just before and leaves type() at the opening type, 1.
        dialog.reject();
        EXPECT_EQ(dialog.type(), 1);
    }
}

TEST(AnimPropertiesDialog, EditsTheTimingOnOkOnly)
{
    // Every field starts with a value that differs from the edits below, so each write-back can be
    // told apart.
    AnimTile anim;
    anim.speed = 12;
    anim.wait = 4;
    anim.randomAdder = 2;
    anim.pingPongWait = 3;
    anim.pingPong = true;
    std::vector<std::string> topics;
    {
        AnimPropertiesDialog dialog(anim, [&](const std::string& topic) { topics.push_back(topic); });
        // The slider tops out at 70.
        EXPECT_EQ(dialog.speedSlider()->maximum(), 70);
        EXPECT_EQ(dialog.speedLabel()->text(), "12");
        dialog.speedSlider()->setValue(30);
        EXPECT_EQ(dialog.speedLabel()->text(), "30"); // the label follows the slider
        dialog.waitField()->setText("9");
        // Reject throws away both the slider move to 30 and the typed wait of 9, so anim keeps 12
        // and 4.
        dialog.reject();
        EXPECT_EQ(anim.speed, 12);
        EXPECT_EQ(anim.wait, 4u);
        // The Help button is found by its text, ampersand included. The recorded topic shows its
        // click reaches the callback even after reject.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "&Help...")
                button->click();
        EXPECT_EQ(topics, std::vector<std::string>{"atProperties"});
    }
    {
        // An empty help callback is passed, and no Help click is made with it.
        AnimPropertiesDialog dialog(anim, {});
        EXPECT_EQ(dialog.speedSlider()->toolTip(), "Animation speed (in frames per second)");
        dialog.speedSlider()->setValue(30);
        dialog.waitField()->setText("9");
        // An emptied field is stored as 0.
        dialog.randomAdderField()->setText("");
        dialog.accept();
        EXPECT_EQ(anim.speed, 30);
        EXPECT_EQ(anim.wait, 9u);
        EXPECT_EQ(anim.randomAdder, 0u);
        // Ping-pong stays checked here, so its wait keeps the 3 it started with.
        EXPECT_EQ(anim.pingPongWait, 3u);
    }
    {
        // Without ping-pong its wait is dropped.
        AnimPropertiesDialog dialog(anim, {});
        // anim now holds speed 30 and wait 9 from the accept above. Only ping-pong is changed
        // here.
        dialog.pingPongBox()->setChecked(false);
        dialog.accept();
        EXPECT_FALSE(anim.pingPong);
        EXPECT_EQ(anim.pingPongWait, 0u);
    }
}

} // namespace
} // namespace tsl
