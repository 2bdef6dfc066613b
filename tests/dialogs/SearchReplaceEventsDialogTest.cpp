// "Search and Replace Events" as the user meets it: Apply with its messages
// and its one undo step, the hidden controls carrying a profile's values,
// and saving, choosing and deleting profiles.
#include "dialogs/SearchReplaceEventsDialog.h"
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace tsl {
namespace {

// Discards every status text, so the dialog's messages are checked only through the prompter.
struct NoStatus : StatusSink {
    void setStatus(const std::string&) override {}
};

struct Fixture {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    NoStatus status;
    // The document takes the prompter and status sink declared above it, so they already exist
    // when it is constructed.
    LevelDocument doc{prompter, status};
    SearchReplaceProfiles profiles;
    std::vector<std::string> help;

    Fixture()
    {
        // Writes an events file with definitions for ids 5 and 6 only. Rows for other ids still
        // appear: row 7 shows "(empty)".
        std::ofstream(dir.file("QMP.ini")) << "[Events]\n5=Spring|+|spring|Spr|ing|Power:4\n6=Orb|+|orbs|O|rb\n";
        doc.eventDefinitions.load(dir.file("QMP.ini"), prompter);
        // Gives the sprite layer 4 by 3 cells, 12 in all. Their events stay 0 until a test sets
        // them.
        doc.layer(SpriteLayerIndex).resize(4, 3);
        // Clears the modified flag set up so far, so Apply setting it and undo clearing it can
        // both be seen.
        doc.setModified(false);
    }
    std::unique_ptr<SearchReplaceEventsDialog> open()
    {
        // Each call builds a new dialog on the same document and profile list, so a second dialog
        // sees what the first one saved.
        auto dialog = std::make_unique<SearchReplaceEventsDialog>(
            SearchReplaceSetup{doc, profiles, dir.file("QMP.ini"),
                               [this](const std::string& topic) { help.push_back(topic); }});
        dialog->show();
        return dialog;
    }
    Layer& sprite() { return doc.layer(SpriteLayerIndex); }
};

// Row n of the find and replace lists is event id n: row 5 is "Spring".
void select(QTreeWidget* list, std::initializer_list<int> ids)
{
    for (int id : ids)
        list->topLevelItem(id)->setSelected(true);
}

TEST(SearchReplaceEventsDialogTest, ReplaceEventAloneFillsTheWholeLayerInOneUndoStep)
{
    Fixture f;
    // Cell (1,1) already holds event 6, and cell (2,1) holds event 5 with bits 0x3000 set above
    // the id.
    f.sprite().setEvent(1, 1, 6);
    f.sprite().setEvent(2, 1, 5 | 0x3000);
    auto dialog = f.open();
    EXPECT_EQ(dialog->findList()->topLevelItem(5)->text(0), "Spring");
    EXPECT_EQ(dialog->findList()->topLevelItem(7)->text(0), "(empty)");
    // The replace list stays disabled until "replace event" is checked.
    EXPECT_FALSE(dialog->replaceList()->isEnabled());
    dialog->replaceEventBox()->click();
    EXPECT_TRUE(dialog->replaceList()->isEnabled());
    // Apply with replace checked but no replacement chosen only warns and changes nothing.
    dialog->applyButton()->click();
    EXPECT_EQ(f.prompter.last(), "You have chosen to replace events, but have\nnot selected an event to replace "
                                 "them by.\n\nSelect an event to replace the found entries with.");
    select(dialog->replaceList(), {6});
    dialog->applyButton()->click();
    EXPECT_EQ(f.prompter.last(), "11 changes made."); // 12 cells, one already held event 6
    // Every cell ends up exactly 6, including the one that had 0x3000 set, so the replace drops
    // those bits.
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(f.sprite().event(x, y), 6u);
    EXPECT_TRUE(f.doc.isModified());
    // All 11 changes form a single undo step.
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    // An Apply that changes no cell adds no undo step, so undo below reverts the first Apply.
    dialog->applyButton()->click(); // nothing left to change: no undo step
    EXPECT_EQ(f.prompter.last(), "0 changes made.");
    EXPECT_EQ(f.doc.undoStack().size(), 1u);
    dialog->cancelButton()->click();
    EXPECT_EQ(dialog->result(), 1); // the caller redraws

    // One undo restores every cell, the 0x3000 bits included, and clears the modified flag again.
    f.doc.undo();
    EXPECT_EQ(f.sprite().event(2, 1), 5u | 0x3000);
    EXPECT_EQ(f.sprite().event(0, 0), 0u);
    EXPECT_FALSE(f.doc.isModified());
}

TEST(SearchReplaceEventsDialogTest, EventSpecificNeedsASelectionAndFindsOnlyIt)
{
    Fixture f;
    // Only (0,0) holds event 5, and (1,0) holds event 6.
    f.sprite().setEvent(0, 0, 5 | 0x3000);
    f.sprite().setEvent(1, 0, 6);
    auto dialog = f.open();
    dialog->eventSpecificBox()->click();
    // With event-specific search on and no find row selected, Apply only warns.
    dialog->applyButton()->click();
    EXPECT_EQ(f.prompter.last(), "You have chosen an event-specific search, but\nhave not selected any events to be "
                                 "replaced.\n\nSelect one or multiple events to be replaced.");
    select(dialog->findList(), {5});
    dialog->replaceEventBox()->click();
    select(dialog->replaceList(), {6});
    dialog->applyButton()->click();
    EXPECT_EQ(f.prompter.last(), "1 changes made.");
    EXPECT_EQ(f.sprite().event(0, 0), 6u); // the parameters go with the old event
    // The empty cell (2,2) is not matched by an event-specific search, unlike the whole-layer
    // replace above.
    EXPECT_EQ(f.sprite().event(2, 2), 0u);
}

TEST(SearchReplaceEventsDialogTest, ProfilesCarryEveryValueAndFollowTheirRules)
{
    Fixture f;
    auto dialog = f.open();
    // Save with no description only warns and saves nothing.
    dialog->saveButton()->click();
    EXPECT_EQ(f.prompter.last(), "Please enter a description for your profile.");

    // A profile with values in the hidden controls too.
    dialog->eventSpecificBox()->click();
    // Rows 1, 26 and 255 are spread across the list, so the restore below can tell selected row 26
    // from unselected row 25.
    select(dialog->findList(), {1, 26, 255});
    dialog->replaceEventBox()->click();
    select(dialog->replaceList(), {6});
    // The checked find illumination saves as 1. The replace illumination, left untouched, saves as
    // 2.
    dialog->findIlluminationBox()->setCheckState(Qt::Checked);
    dialog->replaceDifficultyList()->setCurrentIndex(3);
    dialog->profileBox()->setEditText(QStringLiteral("Lit to hard orbs"));
    dialog->saveButton()->click();
    ASSERT_EQ(f.profiles.count(), 1);
    EXPECT_EQ(dialog->currentProfile(), 0);
    const SearchReplaceProfile& saved = f.profiles.profile(0);
    EXPECT_EQ(saved.illuminationFind, 1);
    EXPECT_EQ(saved.illuminationReplace, 2);
    EXPECT_EQ(saved.difficultyReplace, 3);
    EXPECT_EQ(saved.replaceWith, 6);
    EXPECT_EQ(saved.findEvents.count(), 3u);
    // Saving under a description that already exists overwrites that profile rather than adding
    // one.
    dialog->saveButton()->click(); // the same description again: still one profile
    EXPECT_EQ(f.profiles.count(), 1);
    dialog->profileBox()->setEditText(QStringLiteral("a|b"));
    dialog->saveButton()->click();
    EXPECT_EQ(f.prompter.last(), "Profile names may not contain pipe ('|') symbols.\nChoose another name.");

    // Choosing the profile brings every value back; deleting it resets the dialog.
    auto again = f.open();
    // A new dialog starts with no profile chosen, even though one is saved.
    EXPECT_EQ(again->profileBox()->currentIndex(), -1);
    again->chooseProfile(QStringLiteral("Lit to hard orbs"));
    EXPECT_TRUE(again->eventSpecificBox()->isChecked());
    EXPECT_TRUE(again->findList()->topLevelItem(26)->isSelected());
    EXPECT_FALSE(again->findList()->topLevelItem(25)->isSelected());
    EXPECT_TRUE(again->replaceList()->topLevelItem(6)->isSelected());
    EXPECT_EQ(again->findIlluminationBox()->checkState(), Qt::Checked);
    EXPECT_EQ(again->replaceDifficultyList()->currentIndex(), 3);
    again->profileBox()->setEditText(QStringLiteral("never saved"));
    // Delete goes by the description in the edit field, and this one is not saved, so delete is
    // refused.
    again->deleteButton()->click();
    EXPECT_EQ(f.prompter.last(), "The current profile has not been saved and cannot be deleted");
    again->profileBox()->setEditText(QStringLiteral("Lit to hard orbs"));
    // Deleting the chosen profile resets the controls: event-specific off, find illumination
    // partly checked, no find rows selected.
    again->deleteButton()->click();
    EXPECT_EQ(f.profiles.count(), 0);
    EXPECT_EQ(again->currentProfile(), -1);
    EXPECT_FALSE(again->eventSpecificBox()->isChecked());
    EXPECT_EQ(again->findIlluminationBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(again->findList()->selectedItems().isEmpty());
}

TEST(SearchReplaceEventsDialogTest, DeletingTheLastCurrentProfileMakesThePreviousOneCurrent)
{
    Fixture f;
    // Saved in order, the profiles sit at indexes 0, 1 and 2.
    for (const char* name : {"a", "b", "c"}) {
        SearchReplaceProfile p;
        p.description = name;
        f.profiles.saveProfile(p);
    }
    auto dialog = f.open();
    dialog->chooseProfile(QStringLiteral("c"));
    // Delete acts on the edit text, as the "never saved" case above shows, so it is set to the
    // chosen profile's name.
    dialog->profileBox()->setEditText(QStringLiteral("c"));
    dialog->deleteButton()->click();
    // Removing index 2, the last one, makes index 1, "b", current.
    EXPECT_EQ(dialog->currentProfile(), 1);
    EXPECT_EQ(dialog->profileBox()->currentText(), "b");
}

} // namespace
} // namespace tsl
