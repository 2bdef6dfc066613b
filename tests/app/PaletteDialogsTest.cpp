// The palettes' dialogs in the editor: E and T over a tile of the tiles view
// open "Set event" and "Set tile type", a right click on a selected preview
// of the animated tiles view its timing; what the user confirms reaches the
// level and marks it modified.
#include "FakeFrameDocument.h"
#include "app/EditorApplication.h"
#include "app/MainWindow.h"
#include "dialogs/AnimPropertiesDialog.h"
#include "dialogs/EventPickerDialog.h"
#include "dialogs/TileTypeDialog.h"
#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "views/AnimTilesView.h"
#include "views/TilesView.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace tsl {
namespace {

// Queues `use` to run on the next turn of the event loop, which comes inside the modal dialog's
// own loop once the following call opens it; the call that opens the dialog then returns only
// after `use` closes it.
template <typename Dialog, typename Use>
void whenOpen(Use use)
{
    QTimer::singleShot(0, [use] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // If the active modal widget is not a `Dialog`, the assertion fails and returns from this
        // lambda only.
        ASSERT_NE(dialog, nullptr);
        use(*dialog);
    });
}

TEST(PaletteDialogs, TheKeysAndTheRightClickReachTheLevel)
{
    // The program folder's QMP.ini lists tile types 1 and 4 and event 25, which are what the
    // dialogs below offer.
    test::TempDir folder;
    std::ofstream(folder.file("QMP.ini")) << "[srEvents]\nAmount=0\n[Tiles]\n1=Solid\n4=Vine\n"
                                              "[Events]\n25=Small Orb|+|orbs|Small|Orb\n";
    test::ScriptedPrompter prompter;
    MemorySettingsStore settings;
    ManualClock clock;
    test::FakeFileChooser chooser;
    AppEnvironment env;
    env.programFolder = folder.path();
    env.screen = ScreenInfo{1280, 1024, 24};
    env.prompter = &prompter;
    env.settings = &settings;
    env.machineHtmlHelp = "";
    env.clock = &clock;
    env.fileChooser = &chooser;
    env.startIdleTimer = false;
    EditorApplication app(env);
    // Startup must report no problem (std::nullopt) before the windows are used.
    ASSERT_EQ(app.initInstance(std::nullopt), std::nullopt);
    MainWindow& frame = *app.frame();
    LevelDocument& doc = *app.document();
    frame.resize(1024, 768);
    // The document and the view both get 20 tiles, so tile 3 exists in each.
    doc.tileset.tileCount = 20;
    TilesView& tiles = frame.tilesView();
    tiles.setTileCount(20);
    // Lets the pending resize and layout settle before client positions are taken.
    QApplication::processEvents();
    // At 32 pixels a tile, x = 3 * 32 + 5 = 101 lies 5 pixels into tile 3 of the first row; the
    // keys below act on the tile under the pointer.
    QTest::mouseMove(&tiles, tiles.clientRect().topLeft() + QPoint(3 * 32 + 5, 5)); // tile 3

    std::vector<QString> rows;
    whenOpen<TileTypeDialog>([&rows](TileTypeDialog& dialog) {
        for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i)
            rows.push_back(dialog.list()->topLevelItem(i)->text(0));
        // The rows are "Normal" then the INI's types in key order, so row 2 is "Vine", and its key
        // 4 is what the slot must receive.
        dialog.list()->setCurrentItem(dialog.list()->topLevelItem(2)); // as a click does
        dialog.accept();
    });
    // Blocks in the dialog until the queued answer accepts it.
    QTest::keyClick(&tiles, Qt::Key_T);
    EXPECT_EQ(rows, (std::vector<QString>{"Normal", "Solid", "Vine"}));
    EXPECT_EQ(doc.tileset.slots[3].tileType, 4);
    EXPECT_TRUE(frame.isWindowModified());

    whenOpen<EventPickerDialog>([](EventPickerDialog& dialog) {
        // Event 25 is the only event the INI lists.
        dialog.tree()->setCurrentItem(dialog.itemOf(25));
        dialog.okButton()->click();
    });
    QTest::keyClick(&tiles, Qt::Key_E);
    EXPECT_EQ(doc.tileset.slots[3].tileEvent, 25u);

    // An animated tile from tile 3, then its timing.
    AnimTilesView& anims = frame.animTilesView();
    const QPoint preview = anims.clientRect().topLeft() + QPoint(5, 5);
    // This first click on the empty preview, then a Ctrl+click on tile 3, build one animated tile
    // from that tile.
    QTest::mouseClick(&anims, Qt::LeftButton, Qt::NoModifier, preview);
    QTest::mouseClick(&tiles, Qt::LeftButton, Qt::ControlModifier, tiles.clientRect().topLeft() + QPoint(3 * 32 + 5, 5));
    ASSERT_EQ(doc.animTileCount(), 1);
    // A second click selects the new preview, so that the right click below opens its timing.
    QTest::mouseClick(&anims, Qt::LeftButton, Qt::NoModifier, preview);
    whenOpen<AnimPropertiesDialog>([](AnimPropertiesDialog& dialog) {
        dialog.speedSlider()->setValue(24);
        dialog.accept();
    });
    QTest::mouseClick(&anims, Qt::RightButton, Qt::NoModifier, preview);
    EXPECT_EQ(doc.animTile(0).speed, 24);
    app.exitInstance();
}

} // namespace
} // namespace tsl
