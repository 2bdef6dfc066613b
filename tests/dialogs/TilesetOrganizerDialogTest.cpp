// The tileset organizer as the user meets it: the rows and their order, Add
// and double-click through "Select Tile Set", Remove with its question,
// Refresh, Help, and Build through "Building Tile Set" with the log it shows.
#include "dialogs/BuildProgressBar.h"
#include "dialogs/TilesetCompilerDialog.h"
#include "dialogs/TilesetEntryDialog.h"
#include "dialogs/TilesetOrganizerDialog.h"
#include "platform/Files.h"
#include "support/ImageEncoders.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/qt/ModalDialogs.h"
#include "tileset/TilesetFileBuilder.h"
#include "tileset/TilesetList.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

struct OrganizerFixture {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TilesetList list;
    std::vector<std::string> helpTopics;
    // Each build adds one element: the entries that build passed to afterBuild.
    std::vector<std::vector<TilesetEntry>> builds;
    int listChanges = 0;

    OrganizerFixture()
    {
        std::filesystem::create_directory(dir.file("Tiles"));
        list.setChangeListener([this] { ++listChanges; });
    }

    std::string tilesFolder() const { return dir.file("Tiles/"); }

    // An entry gets sources only when a source is given, and only those rows show "|src".
    TilesetEntry& entry(const std::string& description, const std::string& fileName, const std::string& source = "",
                        const std::string& masks = "")
    {
        TilesetEntry& e = list.addEntry();
        e.description = description;
        e.fileName = fileName;
        if (!source.empty())
            TilesetList::setSources(e, source, masks);
        return e;
    }

    // Writes a real one-tile tileset file with this description into the program folder, which
    // Refresh reads.
    void writeTileFile(const std::string& fileName, const std::string& description)
    {
        test::TilesetFileBuilder builder;
        builder.description = description;
        builder.setCount(1);
        writeFileSafely(dir.file(fileName), builder.build());
    }

    void writeSource(const std::string& name, int height, unsigned seed)
    {
        // Writes a 320-pixel-wide picture of the given height and seed into the Tiles folder.
        test::Picture picture = test::makePicture(320, height, seed);
        imagewrite::writeBytes(tilesFolder() + name, test::encodePcx(picture));
    }

    std::unique_ptr<TilesetOrganizerDialog> open()
    {
        TilesetOrganizerSetup setup{list, dir.path(), tilesFolder(), prompter,
                                    [this](const std::string& topic) { helpTopics.push_back(topic); }};
        setup.afterBuild = [this](const std::vector<TilesetEntry>& built) { builds.push_back(built); };
        auto dialog = std::make_unique<TilesetOrganizerDialog>(std::move(setup));
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
};

// The rows as "description|hasSources" in the order shown.
std::vector<std::string> rows(const TilesetOrganizerDialog& dialog, const TilesetList& list)
{
    std::vector<std::string> shown;
    const QTreeWidget& view = *dialog.listView();
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        // Maps each shown row back to its list entry through positionOf and checks that column 0
        // shows that entry's description.
        const TilesetEntry& e = list.at(dialog.positionOf(*view.topLevelItem(i)));
        EXPECT_EQ(view.topLevelItem(i)->text(0).toStdString(), e.description);
        shown.push_back(e.description + (e.hasSources ? "|src" : ""));
    }
    return shown;
}

// Replaces the selection with exactly the named rows. Each description must match one row.
void selectRows(TilesetOrganizerDialog& dialog, std::initializer_list<const char*> descriptions)
{
    QTreeWidget& view = *dialog.listView();
    view.clearSelection();
    for (const char* description : descriptions) {
        const QList<QTreeWidgetItem*> found = view.findItems(description, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << description;
        found.front()->setSelected(true);
    }
}

void clickHeader(TilesetOrganizerDialog& dialog, int column)
{
    QHeaderView& header = *dialog.listView()->header();
    // Clicks the middle of the column's header section.
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
}

TEST(TilesetOrganizerDialog, ListsTheEntriesWithSourcesFirstWhateverColumnSortsThem)
{
    OrganizerFixture f;
    // Alpha, without sources, would come first in every column.
    f.entry("Alpha", "aa.qmt");
    // File names and sources are chosen so each column orders the three entries with sources
    // differently.
    f.entry("Zeta", "a.qmt", "m.pcx");
    f.entry("Beta", "z.qmt", "b.pcx", "mask.pcx");
    f.entry("gamma", "M.qmt", "Z.pcx", "a.pcx");
    auto dialog = f.open();

    EXPECT_EQ(dialog->windowTitle(), "Use LVE or BBMOD or something for this instead.");
    const QTreeWidgetItem& header = *dialog->listView()->headerItem();
    EXPECT_EQ(header.text(0), "Name");
    EXPECT_EQ(header.text(1), "Tile Set");
    EXPECT_EQ(header.text(2), "Source Image");
    EXPECT_EQ(header.text(3), "Source Masks");
    // At first they are sorted by name ignoring case, with Alpha, which has no sources, after
    // them.
    EXPECT_EQ(rows(*dialog, f.list), (std::vector<std::string>{"Beta|src", "gamma|src", "Zeta|src", "Alpha"}));

    struct Case {
        int column;
        std::vector<std::string> order; // within a group by the column's text, ignoring case
    };
    // Column 1 gives a.qmt, M.qmt, z.qmt. Column 2 gives b, m, Z. Column 3 gives the empty mask,
    // a.pcx, mask.pcx. Column 0 gives the first order again.
    const Case cases[] = {
        {1, {"Zeta|src", "gamma|src", "Beta|src", "Alpha"}},
        {2, {"Beta|src", "Zeta|src", "gamma|src", "Alpha"}},
        {3, {"Zeta|src", "gamma|src", "Beta|src", "Alpha"}}, // automatic masks (empty) first
        {0, {"Beta|src", "gamma|src", "Zeta|src", "Alpha"}},
    };
    for (const Case& c : cases) {
        clickHeader(*dialog, c.column);
        EXPECT_EQ(dialog->sortColumn(), c.column);
        EXPECT_EQ(rows(*dialog, f.list), c.order) << "column " << c.column;
    }
    // After sorting by column 0 again, Beta is the first row.
    const QTreeWidgetItem& beta = *dialog->listView()->topLevelItem(0);
    EXPECT_EQ(beta.text(1), "z.qmt");
    EXPECT_EQ(beta.text(2), "b.pcx");
    EXPECT_EQ(beta.text(3), "mask.pcx");

    dialog->helpButton()->click();
    EXPECT_EQ(f.helpTopics, std::vector<std::string>{"tsOrganizer"});
}

TEST(TilesetOrganizerDialog, RemoveAsksFirstAndAnEntryWithAFileComesBackWithoutSources)
{
    OrganizerFixture f;
    // castle.qmt exists on disk with the description "Castle file" in its header.
    f.writeTileFile("castle.qmt", "Castle file");
    f.entry("Castle", "castle.qmt", "castle.pcx");
    f.entry("Lava", "lava.qmt", "lava.pcx");
    f.entry("Ice", "ice.qmt", "ice.pcx");
    auto dialog = f.open();

    // Nothing selected: no question.
    dialog->listView()->clearSelection();
    dialog->removeButton()->click();
    EXPECT_TRUE(f.prompter.shown.empty());

    selectRows(*dialog, {"Lava", "Ice"});
    // Answering No removes nothing.
    f.prompter.answers = {PromptAnswer::No};
    dialog->removeButton()->click();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    // With two rows selected, the question uses the plural form and gives the count.
    EXPECT_EQ(f.prompter.last(), "Are you sure you want to delete these 2 tilesets?");
    EXPECT_TRUE(f.prompter.shown[0].question);
    EXPECT_EQ(f.prompter.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(f.prompter.shown[0].icon, PromptIcon::Question);
    EXPECT_EQ(f.list.size(), 3u);

    f.prompter.answers = {PromptAnswer::Yes};
    dialog->removeButton()->click();
    // The two removed entries have no files, so they do not come back.
    EXPECT_EQ(rows(*dialog, f.list), std::vector<std::string>{"Castle|src"});

    selectRows(*dialog, {"Castle"});
    f.prompter.answers = {PromptAnswer::Yes};
    const int changesBefore = f.listChanges;
    dialog->removeButton()->click();
    EXPECT_EQ(f.prompter.last(), "Are you sure you want to delete this tileset?");
    // Its file is still there: the refresh lists it, without sources.
    EXPECT_EQ(rows(*dialog, f.list), std::vector<std::string>{"Castle file"});
    EXPECT_EQ(f.list.at(0).fileName, "castle.qmt");
    EXPECT_GT(f.listChanges, changesBefore);
    // Remove does not delete the tileset file.
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("castle.qmt")));
}

TEST(TilesetOrganizerDialog, AddAndDoubleClickEditThroughSelectTileSet)
{
    OrganizerFixture f;
    f.writeSource("castle.pcx", 64, 1);
    f.entry("Ice", "ice.qmt", "ice.pcx");
    auto dialog = f.open();

    // The handler is set up before the click, because Add opens the entry dialog modally and the
    // click returns only when it closes.
    test::whenModal<TilesetEntryDialog>([](TilesetEntryDialog& entry) {
        EXPECT_TRUE(entry.descriptionEdit()->text().isEmpty());
        entry.sourceList()->setCurrentIndex(entry.sourceList()->findText("castle.pcx"));
        QTest::keyClicks(entry.descriptionEdit(), "Castle");
        entry.okButton()->click();
        return true;
    });
    dialog->addButton()->click();
    // The new entry has sources and sorts before Ice.
    EXPECT_EQ(rows(*dialog, f.list), (std::vector<std::string>{"Castle|src", "Ice|src"}));
    const TilesetEntry* castle = f.list.findByDescription("Castle");
    ASSERT_NE(castle, nullptr);
    // The file name comes from the description "Castle".
    EXPECT_EQ(castle->fileName, "Castle.qmt");
    EXPECT_EQ(castle->sourceImage, "castle.pcx");

    // A double-click opens the first selected row's entry.
    selectRows(*dialog, {"Ice"});
    test::whenModal<TilesetEntryDialog>([](TilesetEntryDialog& entry) {
        EXPECT_EQ(entry.descriptionEdit()->text(), "Ice");
        entry.descriptionEdit()->setText("Ice Caves");
        entry.sourceList()->setCurrentIndex(entry.sourceList()->findText("castle.pcx"));
        entry.okButton()->click();
        return true;
    });
    QTreeWidgetItem* ice = dialog->listView()->findItems("Ice", Qt::MatchExactly, 0).front();
    // Emits the double-click signal directly on the Ice row.
    Q_EMIT dialog->listView()->itemDoubleClicked(ice, 0);
    EXPECT_EQ(rows(*dialog, f.list), (std::vector<std::string>{"Castle|src", "Ice Caves|src"}));
    // The renamed entry keeps its file name ice.qmt.
    EXPECT_EQ(f.list.findByDescription("Ice Caves")->fileName, "ice.qmt");
}

TEST(TilesetOrganizerDialog, RefreshAndF5ListTheTileFilesOfTheProgramFolder)
{
    OrganizerFixture f;
    auto dialog = f.open();
    // With an empty list and no tileset files, no rows appear.
    EXPECT_EQ(dialog->listView()->topLevelItemCount(), 0);

    f.writeTileFile("one.qmt", "One");
    dialog->refreshButton()->click();
    EXPECT_EQ(rows(*dialog, f.list), std::vector<std::string>{"One"});

    f.writeTileFile("two.qmt", "Two");
    // The window is made active first, so the F5 key press reaches it.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_F5);
    EXPECT_EQ(rows(*dialog, f.list), (std::vector<std::string>{"One", "Two"}));
}

// The log lines of a build as the dialog shows them, taken when it is done.
struct BuildRun {
    std::string logText;
    QString shownLog;
    QString tilesetBar;
};

BuildRun buildThroughTheDialog(OrganizerFixture& f, TilesetOrganizerDialog& dialog, QPushButton& button)
{
    BuildRun run;
    // Does nothing until the build has finished. It then reads the log and the bar before OK
    // closes the dialog.
    test::whenModal<TilesetCompilerDialog>([&run](TilesetCompilerDialog& build) {
        if (!build.finished())
            return false;
        EXPECT_TRUE(build.okButton()->isEnabled());
        EXPECT_FALSE(build.stopButton()->isEnabled());
        run.logText = build.compiler().logText();
        run.shownLog = build.logView()->toPlainText();
        run.tilesetBar = build.tilesetBar()->text();
        build.okButton()->click();
        return true;
    });
    button.click();
    // Each build calls afterBuild once.
    EXPECT_EQ(f.builds.size(), 1u);
    return run;
}

TEST(TilesetOrganizerDialog, BuildsTheSelectedEntriesAndShowsTheCompilersLog)
{
    OrganizerFixture f;
    f.writeSource("first.pcx", 64, 1);
    f.writeSource("second.pcx", 96, 2);
    f.entry("First", "first.qmt", "first.pcx");
    f.entry("Second", "second.qmt", "second.pcx");
    f.entry("Third", "third.qmt", "third.pcx");
    auto dialog = f.open();
    selectRows(*dialog, {"First", "Second"});

    const BuildRun run = buildThroughTheDialog(f, *dialog, *dialog->buildButton());
    // File size in whole kilobytes, rounded down: 3000 bytes gives "2".
    const auto kb = [&](const char* file) { return std::to_string(std::filesystem::file_size(f.dir.file(file)) / 1024); };
    // The tile count grows with picture height: 64 gives 20 tiles and 96 gives 30.
    EXPECT_EQ(run.logText, "OK: 'First', 20 Tiles (" + kb("first.qmt") + " Kb)\r\r\n"
                           "OK: 'Second', 30 Tiles (" + kb("second.qmt") + " Kb)\r\r\n"
                           "Done - 2 successfull build(s), 0 error(s)\r\r\n");
    // The view shows each "\r\r\n" as a single newline.
    EXPECT_EQ(run.shownLog.toStdString(), "OK: 'First', 20 Tiles (" + kb("first.qmt") + " Kb)\n"
                                          "OK: 'Second', 30 Tiles (" + kb("second.qmt") + " Kb)\n"
                                          "Done - 2 successfull build(s), 0 error(s)\n");
    EXPECT_EQ(run.tilesetBar, "Done");
    ASSERT_EQ(f.builds[0].size(), 2u);
    EXPECT_EQ(f.builds[0][0].fileName, "first.qmt");
    EXPECT_EQ(f.builds[0][1].fileName, "second.qmt");
    // Only the selected entries are built, so Third gets no file.
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("third.qmt")));
}

TEST(TilesetOrganizerDialog, RebuildAllShowsTheErrorsOfEachEntryInTheLog)
{
    OrganizerFixture f;
    f.writeSource("flat.pcx", 16, 1); // too low for one row of tiles
    // A text file named as a picture.
    std::ofstream(f.tilesFolder() + "broken.pcx") << "not a picture";
    f.entry("Missing", "missing.qmt", "missing.pcx");
    f.entry("Broken", "broken.qmt", "broken.pcx");
    f.entry("Flat", "flat.qmt", "flat.pcx");
    f.entry("No sources", "plain.qmt");
    auto dialog = f.open();

    // Rebuild All builds every entry, whatever is selected.
    const BuildRun run = buildThroughTheDialog(f, *dialog, *dialog->rebuildAllButton());
    const QStringList lines = run.shownLog.split('\n');
    const QString tiles = QString::fromStdString(f.tilesFolder());
    ASSERT_GE(lines.size(), 4);
    // The missing and broken files are named with their full Tiles path, with a reason after a
    // colon for the broken one. The picture with no tiles is named by file name only.
    EXPECT_TRUE(lines[0].startsWith("Error! Can't open file \"" + tiles + "missing.pcx\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Error! Can't open file \"" + tiles + "broken.pcx\": ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Warning! No tiles in file \"flat.pcx\"")) << lines[2].toStdString();
    EXPECT_TRUE(run.shownLog.contains("error(s)"));
    // The entry without sources is not rebuilt.
    ASSERT_EQ(f.builds[0].size(), 3u);
}

} // namespace
} // namespace tsl
