// "Level properties": what it shows, what OK stores (and marks), what
// Cancel leaves, and the help strings edited with F2.
#include "dialogs/LevelPropertiesDialog.h"
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/qt/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tsl {
namespace {

// A status sink that ignores every message.
struct NoStatus : StatusSink {
    void setStatus(const std::string&) override {}
};

struct Fixture {
    test::ScriptedPrompter prompter;
    NoStatus status;
    LevelDocument doc{prompter, status};
    std::vector<std::string> help;

    // Records each help topic the dialog requests.
    std::unique_ptr<LevelPropertiesDialog> open()
    {
        auto dialog = std::make_unique<LevelPropertiesDialog>(
            doc, [this](const std::string& topic) { help.push_back(topic); });
        dialog->show();
        return dialog;
    }
};

TEST(LevelPropertiesDialogTest, SlidersShowTheirPercentages)
{
    Fixture f;
    // Each shown percentage equals value × 100 / 64 rounded down: 32 gives 50, 63 gives 98 (from
    // 98.4) and 1 gives 1 (from 1.56).
    f.doc.properties.ambientStart = 32;
    auto dialog = f.open();
    EXPECT_EQ(dialog->startPercent()->text(), "50%");
    EXPECT_EQ(dialog->minimumPercent()->text(), "100%");
    dialog->minimumSlider()->setValue(63);
    EXPECT_EQ(dialog->minimumPercent()->text(), "98%");
    dialog->startSlider()->setValue(1);
    EXPECT_EQ(dialog->startPercent()->text(), "1%");
    // accept stores both slider values and marks the document modified.
    dialog->accept();
    EXPECT_EQ(f.doc.properties.ambientMin, 63);
    EXPECT_EQ(f.doc.properties.ambientStart, 1);
    EXPECT_TRUE(f.doc.isModified());
}

TEST(LevelPropertiesDialogTest, AnUnknownSplitScreenChecksNeitherButtonAndOkStoresHorizontal)
{
    Fixture f;
    // 2 is neither horizontal (0) nor vertical (1), so no radio button is checked, and OK then
    // writes 0.
    f.doc.properties.splitScreen = 2;
    auto dialog = f.open();
    EXPECT_FALSE(dialog->horizontalButton()->isChecked());
    EXPECT_FALSE(dialog->verticalButton()->isChecked());
    dialog->accept();
    EXPECT_EQ(f.doc.properties.splitScreen, 0);
}

TEST(LevelPropertiesDialogTest, OkStoresTheFieldsAndRetitlesTheLevel)
{
    Fixture f;
    f.doc.setPathName("/levels/castle.qmp");
    // The title joins the path's file name with the B1 filename, giving "castle.qmp - Keep" after
    // OK.
    f.doc.setB1Filename("Castle", true);
    f.doc.setModified(false);
    auto dialog = f.open();
    EXPECT_EQ(dialog->textField(LevelTextField::B1Filename)->maxLength(), 32);
    dialog->textField(LevelTextField::B1Filename)->setText(QStringLiteral("Keep"));
    dialog->textField(LevelTextField::MusicFile)->setText(QStringLiteral("castle.j2b"));
    dialog->multiplayerBox()->setChecked(true);
    dialog->verticalButton()->setChecked(true);
    dialog->helpButton()->click();
    // The help click only records the topic; it leaves the document and the dialog as they were.
    dialog->accept();
    EXPECT_EQ(f.help, std::vector<std::string>{"LevelProperties"});
    EXPECT_EQ(f.doc.properties.b1Filename, "Keep");
    EXPECT_EQ(f.doc.title(), "castle.qmp - Keep");
    EXPECT_EQ(f.doc.properties.musicFile, "castle.j2b");
    EXPECT_TRUE(f.doc.properties.multiplayer);
    EXPECT_EQ(f.doc.properties.splitScreen, 1);
    EXPECT_TRUE(f.doc.isModified());
}

TEST(LevelPropertiesDialogTest, OkWithoutChangesAndCancelLeaveTheLevelAsItWas)
{
    Fixture f;
    // A 200-character help string must come back whole after an OK with no edits.
    const std::string longHelp(200, 'h');
    f.doc.properties.helpStrings[3] = longHelp;
    f.doc.properties.hideInList = true;
    f.doc.setB1Filename("Meadow", true);
    f.doc.setModified(false);

    auto cancelled = f.open();
    cancelled->textField(LevelTextField::NextLevel)->setText(QStringLiteral("other"));
    // Cancel drops the NextLevel edit; the later OK with nothing changed must leave the modified
    // flag clear.
    cancelled->reject();
    auto unchanged = f.open();
    unchanged->accept();
    EXPECT_EQ(f.doc.properties.helpStrings[3], longHelp);
    EXPECT_TRUE(f.doc.properties.hideInList);
    EXPECT_EQ(f.doc.properties.nextLevel, "");
    EXPECT_FALSE(f.doc.isModified());
}

TEST(LevelPropertiesDialogTest, F2EditsTheSelectedHelpString)
{
    Fixture f;
    auto dialog = f.open();
    QApplication::setActiveWindow(dialog.get());
    QTreeWidget* list = dialog->helpList();
    // Column 1 holds each row's index, so row 15 reads "15".
    EXPECT_EQ(list->topLevelItem(15)->text(1), "15");
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(5), 0);
    // F2 opens the list's inline editor, a QLineEdit inside the viewport, which Return later
    // commits.
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Find the key"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the list commits the edit from its event queue
    EXPECT_EQ(list->topLevelItem(5)->text(0), "Find the key");
    dialog->accept();
    EXPECT_EQ(f.doc.properties.helpStrings[5], "Find the key");
}

// The level file keeps 511 characters of a help string and 8-bit text: typing
// stops there.
TEST(LevelPropertiesDialogTest, TheFieldsTakeOnlyWhatTheFileKeeps)
{
    Fixture f;
    auto dialog = f.open();
    QApplication::setActiveWindow(dialog.get());
    QTreeWidget* list = dialog->helpList();
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(2), 0);
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // 600 characters are typed, but the editor keeps only the first 511.
    QTest::keyClicks(editor, QString(600, QLatin1Char('w')));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list->topLevelItem(2)->text(0).size(), 511);

    // A character the file's 8-bit text cannot hold is refused, not saved as '?'.
    QLineEdit* name = dialog->textField(LevelTextField::NextLevel);
    name->setFocus();
    test::typeText(name, QStringLiteral("caf\u00e9\u4e16"));
    // The text typed before the refused character stays intact.
    EXPECT_EQ(name->text(), QStringLiteral("caf\u00e9"));
}

} // namespace
} // namespace tsl
