// "Set event" as the user meets it: the tree, the value fields and the
// word's other parts, OK, Cancel, Help and the checks of the value fields.
#include "dialogs/EventPickerDialog.h"
#include "platform/PrivateProfile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace tsl {
namespace {

const char* const Events =
    "[Events]\n"
    "8=Warp Source|+|area|Warp|Src|Warp Id:8|Show Anim:1|Fast:1\n"
    "11=Twelve|+|misc|T|W|Held:5\n"
    "12=Small|+|misc|S|M|Three:3\n"
    "13=Signed|+|misc|S|G|Three:-3\n"
    "14=Plain|+|misc|P|L\n"
    "20=Player Start|-|normal|Start|Pos\n"
    "25=Small Orb|+|orbs|Small|Orb\n"
    "42=Turtle|-|enemy\n"
    "216=Generator|+|misc|Gen|Erator|Event:8|Delay:5|Random Start:1\n";

struct DialogFixture {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    EventDefinitionTable table;
    std::vector<std::string> helpTopics;
    bool multiplayer = false;

    // The editor reads the table at start-up, before any dialog.
    explicit DialogFixture(bool loaded = true)
    {
        // The table file is written whether or not it is loaded, so a fixture built with
        // loaded=false still leaves a file for the dialog to read.
        std::ofstream(dir.file("QMP.ini")) << Events;
        if (loaded)
            table.load(dir.file("QMP.ini"), prompter);
    }

    // Builds a dialog over the shared table, the file path, the prompter and whatever multiplayer
    // flag is set at the call, with a help callback that records each topic. The processEvents
    // call lets showing settle before visibility and focus are read.
    std::unique_ptr<EventPickerDialog> open(std::uint32_t word)
    {
        auto dialog = std::make_unique<EventPickerDialog>(EventPickerSetup{
            table, dir.file("QMP.ini"), prompter, multiplayer,
            [this](const std::string& topic) { helpTopics.push_back(topic); }});
        dialog->setEventWord(word);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
};

// ASSERT_NE here returns only from this helper when the id has no row; the calling test goes on
// with the failure recorded.
void choose(EventPickerDialog& dialog, int id)
{
    QTreeWidgetItem* item = dialog.itemOf(id);
    ASSERT_NE(item, nullptr) << id;
    dialog.tree()->setCurrentItem(item);
}

QTreeWidgetItem* heading(EventPickerDialog& dialog, const QString& text)
{
    // MatchRecursive searches headings and their children alike; the first exact match is
    // returned, or null when no row has that text.
    const QList<QTreeWidgetItem*> found = dialog.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

TEST(EventPickerDialog, OpensOnTheCellsEventWithItsParameterNames)
{
    DialogFixture f;
    // The word layout these tests rely on puts the id in the low byte (8), difficulty at bit 8 (2,
    // shown as Hard) and illuminate at bit 10. Parameters follow from bit 12 in table width order:
    // Warp Id, 8 bits, holds 0x21 = 33; Show Anim at bit 20 stays 0; Fast at bit 21 is 1.
    const std::uint32_t word = 8 | (2u << 8) | (0x21u << 12) | (1u << 21);
    auto dialog = f.open(word);
    EXPECT_EQ(dialog->windowTitle(), "Set event");
    QTreeWidgetItem* current = dialog->tree()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), "Warp Source");
    EXPECT_TRUE(current->isSelected());
    EXPECT_TRUE(current->parent()->isExpanded());
    EXPECT_EQ(current->parent()->text(0), "Area");
    EXPECT_EQ(dialog->tree()->topLevelItem(0)->text(0), "(none)");
    EXPECT_EQ(dialog->tree()->toolTip(), "List of available events");

    EXPECT_EQ(dialog->parameterName(0)->text(), "Warp Id");
    EXPECT_EQ(dialog->parameterName(1)->text(), "Show Anim");
    EXPECT_EQ(dialog->parameterName(2)->text(), "Fast");
    EXPECT_EQ(dialog->parameterName(3)->text(), "");
    EXPECT_TRUE(dialog->parameterName(0)->isVisible());
    EXPECT_FALSE(dialog->parameterName(3)->isVisible());

    // The word's values are shown, one field per parameter of the event.
    EXPECT_EQ(dialog->valueField(0)->text(), "33");
    EXPECT_EQ(dialog->valueField(2)->text(), "1");
    EXPECT_EQ(dialog->valueField(3)->text(), "0");
    EXPECT_TRUE(dialog->valueField(2)->isVisible());
    EXPECT_FALSE(dialog->valueField(3)->isVisible());
    EXPECT_EQ(dialog->difficultyList()->currentIndex(), 2);
    EXPECT_EQ(dialog->difficultyList()->currentText(), "Hard");
    for (QWidget* shown : std::initializer_list<QWidget*>{dialog->generatorBox(), dialog->illuminateBox(),
                                                          dialog->difficultyList(), dialog->valueField(0)}) {
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->isEnabled());
        // Maps each widget's origin into dialog coordinates and requires its whole rectangle to
        // lie inside the dialog, so no control is laid out past an edge.
        EXPECT_TRUE(dialog->rect().contains(QRect(shown->mapTo(dialog.get(), QPoint(0, 0)), shown->size())));
    }
    EXPECT_EQ(QApplication::focusWidget(), dialog->tree());

    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK with nothing edited must give back the same word bit for bit.
    EXPECT_EQ(dialog->eventWord(), word);
}

TEST(EventPickerDialog, TheTreeReadsATableThatIsNotLoaded)
{
    // Passing false skips the load; opening the dialog is then expected to load the table from the
    // path it was given.
    DialogFixture f(false);
    auto dialog = f.open(25);
    EXPECT_TRUE(f.table.loaded());
    ASSERT_NE(dialog->tree()->currentItem(), nullptr);
    EXPECT_EQ(dialog->tree()->currentItem()->text(0), "Small Orb");
}

TEST(EventPickerDialog, ChoosingNoneKeepsDifficultyAndIlluminate)
{
    DialogFixture f;
    // This is event 8 with difficulty 1, illuminate set and Warp Id 33.
    auto dialog = f.open(8 | (1u << 8) | (1u << 10) | (0x21u << 12));
    choose(*dialog, 0);
    EXPECT_EQ(dialog->parameterName(0)->text(), "");
    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Choosing (none) clears the id and every parameter bit but keeps difficulty (bit 8) and
    // illuminate (bit 10).
    EXPECT_EQ(dialog->eventWord(), (1u << 8) | (1u << 10));
}

TEST(EventPickerDialog, ValuesAreClampedWhenAnotherEventIsChosen)
{
    DialogFixture f;
    // Twelve's Held field is 5 bits, so 12 fits. Small's 3-bit field (0..7) clamps it to 7, and
    // Signed's signed 3-bit field caps it at 3. Plain has no parameters, leaving 0, so the word is
    // the bare id 14.
    auto dialog = f.open(11 | (12u << 12));
    choose(*dialog, 12);
    EXPECT_EQ(dialog->valueField(0)->text(), "7");
    EXPECT_EQ(dialog->parameterName(0)->text(), "Three");
    choose(*dialog, 13);
    EXPECT_EQ(dialog->valueField(0)->text(), "3");
    choose(*dialog, 14);
    EXPECT_EQ(dialog->valueField(0)->text(), "0");
    EXPECT_EQ(dialog->parameterName(0)->text(), "");
    dialog->okButton()->click();
    EXPECT_EQ(dialog->eventWord(), 14u);
}

TEST(EventPickerDialog, AHeadingChangesNothing)
{
    DialogFixture f;
    auto dialog = f.open(25);
    // A category row is not an event; accepting with it current yields NoEventChange instead of a
    // word.
    QTreeWidgetItem* pickups = heading(*dialog, "Pickups");
    ASSERT_NE(pickups, nullptr);
    dialog->tree()->setCurrentItem(pickups);
    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->eventWord(), NoEventChange);
}

TEST(EventPickerDialog, GeneratorsChooseTheEventTheyMake)
{
    DialogFixture f;
    // The produced event, 25, sits in the first 8-bit field and 4 in the next 5 bits (20 to 24),
    // matching Event:8|Delay:5 on the Generator line. The tree selects Small Orb, and the
    // generator itself has no row.
    const std::uint32_t word = GeneratorEventId | (25u << 12) | (4u << 20);
    auto dialog = f.open(word);
    ASSERT_NE(dialog->tree()->currentItem(), nullptr);
    EXPECT_EQ(dialog->tree()->currentItem()->text(0), "Small Orb");
    EXPECT_EQ(dialog->itemOf(int(GeneratorEventId)), nullptr);
    EXPECT_TRUE(dialog->generatorBox()->isChecked());
    EXPECT_EQ(dialog->parameterName(0)->text(), "Event");
    choose(*dialog, 8);
    EXPECT_EQ(dialog->valueField(0)->text(), "8");
    dialog->okButton()->click();
    // Choosing Warp Source while the box is checked rewrites only the Event field; the 4 stays.
    EXPECT_EQ(dialog->eventWord(), GeneratorEventId | (8u << 12) | (4u << 20));
}

TEST(EventPickerDialog, GeneratorToggling)
{
    DialogFixture f;
    auto dialog = f.open(25 | (2u << 8));
    // Checking the box moves the current id, 25, into the Event field, and choosing 12 updates
    // that field. Unchecking makes 12 the cell's own event again, with Small's parameter names and
    // difficulty 2 kept.
    dialog->generatorBox()->setChecked(true);
    EXPECT_EQ(dialog->parameterName(0)->text(), "Event");
    EXPECT_EQ(dialog->valueField(0)->text(), "25");
    choose(*dialog, 12);
    EXPECT_EQ(dialog->valueField(0)->text(), "12");
    dialog->generatorBox()->setChecked(false);
    EXPECT_EQ(dialog->picker().currentId(), 12);
    EXPECT_EQ(dialog->parameterName(0)->text(), "Three");
    dialog->okButton()->click();
    EXPECT_EQ(dialog->eventWord(), 12u | (2u << 8));
}

TEST(EventPickerDialog, MultiplayerLevelsListOnlyAllowedEventsAndTheCellsOwn)
{
    DialogFixture f;
    f.multiplayer = true;
    // Player Start (20) and Turtle (42) carry '-' and Small Orb (25) carries '+'. Event 20 is
    // expected in the list only because the cell holds it, and headings with no listed entry are
    // absent.
    auto dialog = f.open(20);
    EXPECT_NE(dialog->itemOf(20), nullptr);
    EXPECT_EQ(dialog->tree()->currentItem(), dialog->itemOf(20));
    EXPECT_EQ(dialog->itemOf(42), nullptr);
    EXPECT_EQ(heading(*dialog, "Enemies"), nullptr);
    EXPECT_EQ(heading(*dialog, "Platforms"), nullptr);
    EXPECT_NE(dialog->itemOf(25), nullptr);
}

TEST(EventPickerDialog, BadValuesKeepTheDialogOpen)
{
    DialogFixture f;
    // Warp Id is 8 bits, so the check accepts 0..255. "many" fails as not an integer and 256 fails
    // the range, each leaving the dialog open. 255 then packs to 255<<12.
    auto dialog = f.open(8 | (0x21u << 12));
    dialog->valueField(0)->setText("many");
    dialog->okButton()->click();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].text, "Please enter an integer.");
    EXPECT_EQ(f.prompter.shown[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(dialog->isVisible());

    dialog->valueField(0)->setText("256");
    dialog->okButton()->click();
    EXPECT_EQ(f.prompter.last(), "Please enter an integer between 0 and 255.");
    EXPECT_TRUE(dialog->isVisible());

    dialog->valueField(0)->setText("255");
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->eventWord(), 8u | (255u << 12));
}

TEST(EventPickerDialog, HelpAndCancel)
{
    DialogFixture f;
    auto dialog = f.open(25);
    // The callback receives the topic SetEvent; Escape then rejects the dialog.
    dialog->helpButton()->click();
    EXPECT_EQ(f.helpTopics, std::vector<std::string>{"SetEvent"});
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// What a user does with the keyboard and the mouse: click an event, Tab to
// its first parameter, type a value, Return.
TEST(EventPickerDialog, AParameterTypedInIsPackedIntoTheWord)
{
    DialogFixture f;
    // Starting from an empty word, every value field begins at 0.
    auto dialog = f.open(0);
    dialog->activateWindow();
    // The dialog must be the active window for the mouse click and key presses to move focus.
    QApplication::setActiveWindow(dialog.get());
    QTreeWidget* tree = dialog->tree();
    QTreeWidgetItem* warp = dialog->itemOf(8);
    ASSERT_NE(warp, nullptr);
    tree->scrollToItem(warp);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(warp).center());
    ASSERT_EQ(tree->currentItem(), warp);
    EXPECT_EQ(dialog->parameterName(0)->text(), "Warp Id");

    QTest::keyClick(tree, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->valueField(0));
    // Ctrl+A selects the field's existing 0, so the typed digits replace it instead of being
    // appended.
    QTest::keyClick(dialog->valueField(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->valueField(0), "42");
    QTest::keyClick(dialog->valueField(0), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->valueField(1));
    // Tabbing past Show Anim leaves it at 0, so bit 20 stays clear.
    QTest::keyClick(dialog->valueField(1), Qt::Key_Tab);
    QTest::keyClick(dialog->valueField(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->valueField(2), "1");

    // The difficulty by mouse and keyboard, the illumination by a click.
    QComboBox* difficulty = dialog->difficultyList();
    difficulty->setFocus();
    // Down moves difficulty from index 0 to 1, which packs as 1<<8.
    QTest::keyClick(difficulty, Qt::Key_Down);
    QTest::mouseClick(dialog->illuminateBox(), Qt::LeftButton, {}, QPoint(4, dialog->illuminateBox()->height() / 2));
    EXPECT_TRUE(dialog->illuminateBox()->isChecked());

    // Return triggers the default OK: Warp Id 42 at bit 12 and Fast 1 at bit 21, plus difficulty
    // and illuminate.
    QTest::keyClick(dialog->valueField(2), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->eventWord(), 8u | (1u << 8) | (1u << 10) | (42u << 12) | (1u << 21));
}

TEST(EventPickerDialog, AValueOutOfRangeIsShownAndKeepsTheDialogOpen)
{
    DialogFixture f;
    // Small's Three field is 3 bits, so 9 is outside 0..7; after the warning, focus returns to the
    // field.
    auto dialog = f.open(12);
    dialog->valueField(0)->setFocus();
    QTest::keyClick(dialog->valueField(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->valueField(0), "9");
    QTest::keyClick(dialog->valueField(0), Qt::Key_Return);
    EXPECT_EQ(f.prompter.last(), "Please enter an integer between 0 and 7.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->valueField(0));
}

TEST(EventPickerDialog, RunsModally)
{
    DialogFixture f;
    EventPickerDialog dialog(EventPickerSetup{f.table, f.dir.file("QMP.ini"), f.prompter, false, {}});
    dialog.setEventWord(8 | (5u << 12));
    // A zero-delay single shot fires only once exec's event loop is running, when the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [] {
        auto* shown = qobject_cast<EventPickerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        choose(*shown, 25);
        QTest::keyClick(shown->tree(), Qt::Key_Return); // the default button
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Small Orb has no parameters, so the 5 in the Warp Id bits is dropped and only id 25 remains.
    EXPECT_EQ(dialog.eventWord(), 25u);
}

} // namespace
} // namespace tsl
