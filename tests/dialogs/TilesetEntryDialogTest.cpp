// "Select Tile Set" as the user meets it: the source pictures it offers, the
// file name that follows the description, and the checks of OK.
#include "dialogs/TilesetEntryDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/qt/TypeText.h"
#include "tileset/TilesetList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

struct EntryDialogFixture {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TilesetList list;
    std::vector<std::string> helpTopics;
    int listChanges = 0;

    EntryDialogFixture()
    {
        std::filesystem::create_directory(dir.file("Tiles"));
        // Six files of mixed case and extension. notes.txt is never offered, and CASTLE.PCX is
        // shown as "Castle.pcx".
        for (const char* name : {"CASTLE.PCX", "b.bmp", "z.anm", "p.png", "Mask.pcx", "notes.txt"})
            std::ofstream(dir.file("Tiles/") + name) << "x";
        // Counts list change notifications, so a test can tell whether the dialog stored an entry.
        list.setChangeListener([this] { ++listChanges; });
    }

    // Adds an entry to the list directly, without the dialog.
    TilesetEntry& entry(const std::string& description, const std::string& fileName)
    {
        TilesetEntry& e = list.addEntry();
        e.description = description;
        e.fileName = fileName;
        return e;
    }

    std::unique_ptr<TilesetEntryDialog> open(TilesetEntry* editing = nullptr)
    {
        // A null editing pointer opens the dialog for a new entry.
        auto dialog = std::make_unique<TilesetEntryDialog>(TilesetEntryDialogSetup{
            list, editing, dir.file("Tiles/"), prompter,
            [this](const std::string& topic) { helpTopics.push_back(topic); }});
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
};

QStringList items(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

void chooseSource(TilesetEntryDialog& dialog, const QString& shown)
{
    // findText returns -1 for a text not listed, such as "". That clears the choice and leaves no
    // source selected.
    dialog.sourceList()->setCurrentIndex(dialog.sourceList()->findText(shown));
}

TEST(TilesetEntryDialog, OffersTheTilesFoldersPicturesAndStartsEmptyForANewEntry)
{
    EntryDialogFixture f;
    auto dialog = f.open();
    EXPECT_EQ(dialog->windowTitle(), "Select Tile Set");
    // Ordered by extension, then by name: anm, bmp, pcx, pcx, png.
    EXPECT_EQ(items(*dialog->sourceList()), (QStringList{"z.anm", "b.bmp", "Castle.pcx", "Mask.pcx", "p.png"}));
    // The mask list offers the same pictures after "(auto mask)", which is the default at index 0.
    EXPECT_EQ(items(*dialog->maskList()),
              (QStringList{"(auto mask)", "z.anm", "b.bmp", "Castle.pcx", "Mask.pcx", "p.png"}));
    EXPECT_EQ(dialog->sourceList()->currentIndex(), -1);
    EXPECT_EQ(dialog->maskList()->currentIndex(), 0);
    EXPECT_TRUE(dialog->descriptionEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->fileNameEdit()->text().isEmpty());
    EXPECT_FALSE(dialog->remapBox()->isChecked());
    EXPECT_TRUE(dialog->autoNaming());

    dialog->helpButton()->click();
    EXPECT_EQ(f.helpTopics, std::vector<std::string>{"tsProperties"});
}

TEST(TilesetEntryDialog, TheFileNameFollowsTheDescriptionUntilTheUserNamesItOtherwise)
{
    EntryDialogFixture f;
    // "My Tiles v2old.qmt" is already taken by "Other".
    f.entry("Other", "My Tiles v2old.qmt");
    auto dialog = f.open();

    QTest::keyClicks(dialog->descriptionEdit(), "My Tiles: v2/old");
    // The colon and slash are dropped, giving "My Tiles v2old". With ".qmt" that name is taken, so
    // "(2)" is added.
    EXPECT_EQ(dialog->fileNameEdit()->text(), "My Tiles v2old(2).qmt");

    // A name the description gives, with its "(n)", keeps the naming on.
    dialog->fileNameEdit()->setText("My Tiles v2old(7)");
    EXPECT_TRUE(dialog->autoNaming());
    dialog->fileNameEdit()->clear();
    // Typing a name the description does not give turns naming off, so the description edit below
    // leaves the name alone.
    QTest::keyClicks(dialog->fileNameEdit(), "castle");
    EXPECT_FALSE(dialog->autoNaming());
    QTest::keyClicks(dialog->descriptionEdit(), " 3");
    EXPECT_EQ(dialog->fileNameEdit()->text(), "castle");

    // Typing the derived name back turns the naming on again.
    dialog->fileNameEdit()->setText("My Tiles v2old 3.qmt");
    EXPECT_TRUE(dialog->autoNaming());
    QTest::keyClicks(dialog->descriptionEdit(), "x");
    EXPECT_EQ(dialog->fileNameEdit()->text(), "My Tiles v2old 3x.qmt");

    // QMP.ini and the tileset header hold 8-bit text: other characters are refused.
    dialog->descriptionEdit()->clear();
    // é is kept, but the character outside 8-bit text is refused.
    test::typeText(dialog->descriptionEdit(), QStringLiteral("Caf\u00e9\u4e16"));
    EXPECT_EQ(dialog->descriptionEdit()->text(), QStringLiteral("Caf\u00e9"));
    dialog->fileNameEdit()->clear();
    test::typeText(dialog->fileNameEdit(), QStringLiteral("\u4e16.qmt"));
    EXPECT_EQ(dialog->fileNameEdit()->text(), ".qmt");
}

TEST(TilesetEntryDialog, OkRefusesAnIncompleteEntryWithTheFocusOnWhatIsMissing)
{
    struct Case {
        const char* source; // shown text, or "" for none
        const char* description;
        const char* fileName;
        const char* message;
        const char* focus; // object name of the control
    };
    const Case cases[] = {
        {"", "Castle", "castle.qmt", "You must select a Tile Source file for this entry.", "tileset"},
        {"Castle.pcx", "", "castle.qmt", "You must enter a name for this tileset.", "description"},
        {"Castle.pcx", "Castle", "", "You must enter a filename to save this tileset to.", "filename"},
        {"Castle.pcx", "Castle", ".QMT", "You must enter a filename to save this tileset to.", "filename"},
        {"Castle.pcx", "Castle", "USED",
         "The filename \"USED.qmt\" is already in use by tileset \"Taken\".\n"
         "You must choose a unique filename for this tileset.",
         "filename"},
        {"Castle.pcx", "Castle", "../escape/evil",
         "The filename \"../escape/evil.qmt\" must be a plain file name: tilesets are saved in the program "
         "folder, so it cannot name a folder or hold \"..\".",
         "filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EntryDialogFixture f;
        // One existing entry, "Taken", so a refused OK leaves the list at size 1 with no change
        // reported.
        f.entry("Taken", "used.qmt");
        auto dialog = f.open();
        chooseSource(*dialog, c.source);
        dialog->descriptionEdit()->setText(c.description);
        dialog->fileNameEdit()->setText(c.fileName);
        dialog->okButton()->click();

        // Exactly one information message. The dialog stays open with focus on the control named
        // in the case.
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.last(), c.message);
        EXPECT_EQ(f.prompter.shown[0].icon, PromptIcon::Information);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_NE(dialog->focusWidget(), nullptr);
        EXPECT_EQ(dialog->focusWidget()->objectName(), c.focus);
        EXPECT_EQ(f.list.size(), 1u);
        EXPECT_EQ(f.listChanges, 0);
    }
}

TEST(TilesetEntryDialog, OkAddsTheEntryWithItsSourcesAsNamedOnDisk)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // ".qmt" is added to a bare name, while a name already ending in ".QMT" is kept as typed.
    for (const Case c : {Case{"Castle", "Castle.qmt"}, Case{"castle.QMT", "castle.QMT"}}) {
        EntryDialogFixture f;
        auto dialog = f.open();
        chooseSource(*dialog, "Castle.pcx");
        dialog->descriptionEdit()->setText("Castle");
        dialog->fileNameEdit()->setText(c.typed);
        dialog->remapBox()->setChecked(true);
        dialog->okButton()->click();

        EXPECT_TRUE(f.prompter.shown.empty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(f.list.size(), 1u);
        const TilesetEntry& e = f.list.at(0);
        EXPECT_EQ(dialog->storedEntry(), &e);
        EXPECT_EQ(e.fileName, c.stored);
        EXPECT_EQ(e.description, "Castle");
        // Stored as the file is named on disk, not as the list shows it.
        EXPECT_EQ(e.sourceImage, "CASTLE.PCX");
        // "(auto mask)" is stored as an empty mask name.
        EXPECT_EQ(e.sourceMasks, "");
        EXPECT_TRUE(e.remap);
        EXPECT_TRUE(e.hasSources);
        // Storing the entry reports exactly one list change.
        EXPECT_EQ(f.listChanges, 1); // the tiles view's drop-down is refilled
    }
}

TEST(TilesetEntryDialog, AnExistingEntryOpensWithItsValuesAndKeepsItsOwnFileName)
{
    EntryDialogFixture f;
    TilesetEntry& castle = f.entry("Castle", "keep.qmt");
    // Given in lowercase, the source is still matched to the listed "Castle.pcx".
    TilesetList::setSources(castle, "castle.pcx", "Mask.pcx");
    auto dialog = f.open(&castle);

    EXPECT_EQ(dialog->descriptionEdit()->text(), "Castle");
    EXPECT_EQ(dialog->fileNameEdit()->text(), "keep.qmt");
    EXPECT_EQ(dialog->sourceList()->currentText(), "Castle.pcx"); // found ignoring case
    EXPECT_EQ(dialog->maskList()->currentText(), "Mask.pcx");
    // An existing entry opens with automatic naming off.
    EXPECT_FALSE(dialog->autoNaming());

    // Its own file name is not "in use".
    dialog->maskList()->setCurrentIndex(0);
    dialog->okButton()->click();
    // The entry's own file name does not trigger the "already in use" message.
    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(f.list.size(), 1u);
    EXPECT_EQ(castle.fileName, "keep.qmt");
    EXPECT_EQ(castle.sourceImage, "CASTLE.PCX");
    EXPECT_EQ(castle.sourceMasks, "");
}

} // namespace
} // namespace tsl
