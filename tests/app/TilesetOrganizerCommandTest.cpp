// The organizer as Ctrl+T runs it: a build that rewrote the level's own
// tileset is shown at once, other builds leave the level's tileset alone.
#include "app/TilesetOrganizerCommand.h"
#include "dialogs/TilesetCompilerDialog.h"
#include "dialogs/TilesetOrganizerDialog.h"
#include "level/LevelDocument.h"
#include "level/LevelTestSupport.h"
#include "platform/Files.h"
#include "support/ImageEncoders.h"
#include "support/TempDir.h"
#include "support/qt/ModalDialogs.h"
#include "tileset/TilesetFileBuilder.h"
#include "tileset/TilesetList.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tsl {
namespace {

// Counts only refreshAllViews calls, so a test can tell whether the organizer made the document
// redraw; the other listener calls are accepted and ignored.
struct RefreshCount : DocumentListener {
    int refreshes = 0;
    void refreshAllViews() override { ++refreshes; }
    void scrollLayerViewTo(std::uint32_t, std::uint32_t) override {}
    void repaintLayerCells(int, const CellRect&) override {}
};

TEST(TilesetOrganizerCommand, TheLevelShowsItsTilesetRebuiltWithoutReopening)
{
    // tileCount is what the level should show afterwards: building Rocks rewrites rocks.qmt from a
    // 320 x 64 source (10 x 2 tiles of 32 pixels, 20 tiles), and building Moss leaves the old
    // 3-tile file in place.
    struct Case {
        const char* built; // the row built
        std::uint32_t tileCount;
    };
    // The level names its tileset "Rocks.QMT" and finds rocks.qmt (3 tiles),
    // which the entry Rocks builds.
    for (const Case c : {Case{"Rocks", 20}, Case{"Moss", 3}}) {
        SCOPED_TRACE(c.built);
        test::TempDir folder;
        std::filesystem::create_directory(folder.file("Tiles"));
        for (const char* source : {"rocks.pcx", "moss.pcx"})
            imagewrite::writeBytes(folder.file("Tiles/") + source, test::encodePcx(test::makePicture(320, 64, 5)));
        // The old rocks.qmt is made by hand with 3 slots, giving tiles 1 and 2 an image and a
        // mask, so its count of 3 can be told apart from the 20 a build produces.
        test::TilesetFileBuilder old;
        old.description = "Rocks";
        old.setCount(3);
        for (int tile = 1; tile < 3; ++tile) {
            old.setImageOffset(tile, old.addImage(20));
            old.setMaskOffset(tile, old.addMask(0xFFFF0000u));
        }
        writeFileSafely(folder.file("rocks.qmt"), old.build());

        test::DocHarness h;
        RefreshCount listener;
        h.doc->setProgramFolder(folder.path());
        h.doc->setListener(&listener);
        h.doc->changeTileset("Rocks.QMT");
        ASSERT_EQ(h.doc->tileset.tileCount, 3u);

        // The list exists only in memory; setSources points each entry at its source picture in
        // Tiles/.
        TilesetList list;
        TilesetList::setSources(list.addEntry(), "rocks.pcx", "");
        list.at(0).description = "Rocks";
        list.at(0).fileName = "rocks.qmt";
        TilesetList::setSources(list.addEntry(), "moss.pcx", "");
        list.at(1).description = "Moss";
        list.at(1).fileName = "moss.qmt";

        const std::string row = c.built;
        // The handler runs when the organizer opens modally and registers a second one for the
        // compiler dialog. That second handler returns false until the build has finished and only
        // then presses OK.
        test::whenModal<TilesetOrganizerDialog>([row](TilesetOrganizerDialog& organizer) {
            test::whenModal<TilesetCompilerDialog>([](TilesetCompilerDialog& build) {
                if (!build.finished())
                    return false;
                build.okButton()->click();
                return true;
            });
            // front() needs the row to exist; it is matched exactly on its first column.
            organizer.listView()->findItems(QString::fromStdString(row), Qt::MatchExactly, 0).front()->setSelected(true);
            organizer.buildButton()->click();
            organizer.okButton()->click();
            return true;
        });
        // Taken after changeTileset above, so only refreshes caused by the organizer are counted.
        const int refreshesBefore = listener.refreshes;
        // No configuration path is passed here, unlike the next test, so nothing is written to a
        // QMP.ini.
        runTilesetOrganizer({nullptr, list, *h.doc, folder.path(), folder.file("Tiles/"), h.prompter, {}});

        EXPECT_EQ(h.doc->tileset.tileCount, c.tileCount);
        // One refresh when the level's own tileset was rebuilt, none when another entry was built.
        EXPECT_EQ(listener.refreshes, refreshesBefore + (c.tileCount == 3 ? 0 : 1));
        // The reload keeps the level's own spelling of the name rather than the list's lowercase
        // file name.
        EXPECT_EQ(h.doc->properties.tilesetName, "Rocks.QMT");
    }
}

// The list as the configuration file holds it now.
std::vector<std::string> descriptionsIn(const std::string& configPath, const std::string& programFolder)
{
    // A fresh list loaded from disk, so the result shows what the file holds, not the organizer's
    // in-memory list.
    TilesetList stored;
    stored.load(configPath, programFolder);
    std::vector<std::string> descriptions;
    for (std::size_t i = 0; i < stored.size(); ++i)
        descriptions.push_back(stored.at(i).description);
    return descriptions;
}

// Two points are checked: the list is written right after a build while the organizer is still
// open, and again when it closes.
TEST(TilesetOrganizerCommand, TheListReachesTheConfigurationAfterABuildAndWhenTheOrganizerCloses)
{
    // Nothing waits for the clean exit that used to write the list: a crash
    // after the organizer would lose the entries added in it.
    test::TempDir folder;
    std::filesystem::create_directory(folder.file("Tiles"));
    imagewrite::writeBytes(folder.file("Tiles/moss.pcx"), test::encodePcx(test::makePicture(320, 64, 5)));
    const std::string config = folder.file("QMP.ini");
    // The configuration starts with only an [Events] section, so no tileset entry is stored before
    // the organizer runs.
    writeFileSafely(config, std::vector<std::uint8_t>{'[', 'E', 'v', 'e', 'n', 't', 's', ']', '\n'});
    test::DocHarness h;
    h.doc->setProgramFolder(folder.path());

    TilesetList list; // as added in the organizer: only in memory so far
    for (const char* name : {"Moss", "Fern"}) {
        TilesetList::setSources(list.addEntry(), "moss.pcx", "");
        list.at(list.size() - 1).description = name;
        list.at(list.size() - 1).fileName = std::string(name) + ".qmt";
    }
    std::vector<std::string> afterBuild;
    // Captures by reference so that afterBuild can be filled from inside the dialog handler.
    test::whenModal<TilesetOrganizerDialog>([&](TilesetOrganizerDialog& organizer) {
        test::whenModal<TilesetCompilerDialog>([](TilesetCompilerDialog& build) {
            if (!build.finished())
                return false;
            build.okButton()->click();
            return true;
        });
        organizer.listView()->findItems(QStringLiteral("Moss"), Qt::MatchExactly, 0).front()->setSelected(true);
        organizer.buildButton()->click();
        // Read straight after the build, before OK: both entries must already be on disk.
        afterBuild = descriptionsIn(config, folder.path());
        // Remove "Fern", then OK.
        organizer.listView()->clearSelection();
        organizer.listView()->findItems(QStringLiteral("Fern"), Qt::MatchExactly, 0).front()->setSelected(true);
        organizer.removeButton()->click();
        organizer.okButton()->click();
        return true;
    });
    // The single scripted Yes answers the question asked when Fern is removed.
    h.prompter.answers = {PromptAnswer::Yes}; // the removal question
    runTilesetOrganizer({nullptr, list, *h.doc, folder.path(), folder.file("Tiles/"), h.prompter, {}, config});

    // Sorted because only which entries are stored is tested, not their order in the file.
    std::sort(afterBuild.begin(), afterBuild.end());
    EXPECT_EQ(afterBuild, (std::vector<std::string>{"Fern", "Moss"}));
    // After OK the file holds only Moss, so the removal was written when the organizer closed.
    EXPECT_EQ(descriptionsIn(config, folder.path()), std::vector<std::string>{"Moss"});
    EXPECT_EQ(h.prompter.shown.size(), 1u) << "only the removal question, no message about the file";
}

} // namespace
} // namespace tsl
