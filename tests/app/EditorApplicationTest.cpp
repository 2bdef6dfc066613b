/*
 * Tests that drive an EditorApplication through start-up, idle processing, menu commands, key and
 * mouse input and saving, checking what the frame, document, status bar and configuration file end
 * up holding. AppFixture owns a temporary program folder with a QMP.ini, a scripted prompter,
 * in-memory settings, a manual clock and a fake file chooser. environment() lends these to the
 * editor by pointer and swaps the display and read-only dialogs for lambdas that only record their
 * calls. A test builds the editor from that environment and calls initInstance, where std::nullopt
 * means start-up went on and any number is an exit code. It then works through frame() and
 * document(); some tests end with exitInstance. Levels are first saved to disk with writeLevel, so
 * the editor opens them from a file the way a user's would be.
 */
#include "FakeFrameDocument.h"
#include "app/MainWindow.h"
#include "app/CommandLine.h"
#include "app/EditorApplication.h"
#include "app/MainMenus.h"
#include "drawing/DibSurface.h"
#include "commands/CommandIds.h"
#include "app/FrameStatusBar.h"
#include "app/StartupDialogs.h"
#include "dialogs/EventPickerDialog.h"
#include "events/EventDefinitionTable.h"
#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "views/LayerView.h"
#include "views/ParallaxView.h"
#include "drawing/ParallaxCamera.h"
#include "views/TilesView.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QPushButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <fstream>
#include <sys/stat.h>

namespace tsl {
namespace {

// Everything the environment points at lives here, and the dialog lambdas capture this, so a
// fixture has to outlive every EditorApplication built from it; each test declares the fixture
// first so it is destroyed last.
struct AppFixture {
    test::TempDir folder;
    test::ScriptedPrompter prompter;
    MemorySettingsStore settings;
    ManualClock clock;
    // One entry per call of the display dialog, holding the screen it was given; tests check the
    // count to see whether the dialog appeared.
    std::vector<ScreenInfo> displayDialogs;
    // The config path passed to each read-only dialog call; the dialog's answer is makeWritable.
    std::vector<std::string> readOnlyDialogs;
    // False answers the read-only dialog as "Quit Now", which the start-up test expects to end
    // with exit code 2.
    bool makeWritable = false;
    test::FakeFileChooser chooser;

    // A zero srEvents count is enough for initInstance to find and accept QMP.ini; tests that need
    // tilesets, events or profiles overwrite it with writeConfig.
    AppFixture() { writeConfig("[srEvents]\nAmount=0\n"); }
    // The temporary ofstream is flushed and closed at the end of the statement, so the whole text
    // is on disk before the next line runs; the old contents are replaced, not appended to.
    void writeConfig(const std::string& text) { std::ofstream(folder.file("QMP.ini")) << text; }

    // The default 1280 x 1024 at 24 bits passes the screen check; the start-up test shows 1024 x
    // 768 at 8 bits and 640 x 480 at 32 bits both stopping with 0.
    AppEnvironment environment(ScreenInfo screen = {1280, 1024, 24})
    {
        AppEnvironment env;
        env.programFolder = folder.path();
        env.screen = screen;
        env.prompter = &prompter;
        env.settings = &settings;
        // Empty means no HTML help; the settings test sets "Yes" and expects htmlHelp() to be
        // true.
        env.machineHtmlHelp = "";
        env.clock = &clock;
        env.fileChooser = &chooser;
        // Captures this, so the records land in the fixture that made the environment, not in a
        // copy.
        env.displayDialog = [this](const ScreenInfo& s) { displayDialogs.push_back(s); };
        env.readOnlyDialog = [this](const std::string& path) {
            readOnlyDialogs.push_back(path);
            return makeWritable;
        };
        // No window and no idle timer by default, so a test runs headless and idle work happens
        // only when it calls onIdle or idleTick itself.
        env.showWindow = false;
        env.startIdleTimer = false;
        return env;
    }

    // An editor on `level` (none: a new level) whose window is shown at
    // 1024 x 768 and laid out, with its idle timer running when asked;
    // nothing (after a failure) when it did not start.
    std::unique_ptr<EditorApplication> shownEditor(std::optional<std::string> level = std::nullopt,
                                                   bool idleTimer = false)
    {
        AppEnvironment env = environment();
        env.showWindow = true;
        env.startIdleTimer = idleTimer;
        auto app = std::make_unique<EditorApplication>(env);
        // Any value other than std::nullopt is an exit code, so the editor stopped during
        // start-up.
        if (app->initInstance(level) != std::nullopt) {
            // ADD_FAILURE does not end the test; returning nullptr lets the caller's
            // ASSERT_TRUE(app) stop it after the prompter's last message has been reported.
            ADD_FAILURE() << "the editor did not start: " << prompter.last();
            return nullptr;
        }
        // A fixed size plus processEvents lets the layout run, so clientRect and the scroll limits
        // have real values before the test points at cells.
        app->frame()->resize(1024, 768);
        QApplication::processEvents();
        return app;
    }

    // Saves the level `fill` makes of a fresh document at `path`.
    static ::testing::AssertionResult writeLevel(const std::string& path,
                                                 const std::function<void(LevelDocument&)>& fill)
    {
        // A separate prompter and a status sink that discards text keep messages from writing the
        // level out of the fixture's prompter; on failure the last message becomes the assertion
        // text.
        test::ScriptedPrompter quiet;
        NullStatusSink status;
        LevelDocument doc(quiet, status);
        // fill receives a document nobody else sees; a fill that does nothing saves the document
        // exactly as constructed.
        fill(doc);
        if (!doc.saveLevel(path))
            return ::testing::AssertionFailure() << quiet.last();
        return ::testing::AssertionSuccess();
    }
};

// Each block has its own fixture, so the folder, the records and the prompter start empty every
// time.
TEST(EditorApplication, StartUpExitCodes)
{
    {   // A screen of 1024 x 768 at 8 bits shows the display dialog and ends with 0.
        AppFixture f;
        // 8 bits per pixel at 1024 x 768: the display dialog is shown once with that screen, the
        // result is 0 and no frame is made.
        EditorApplication app(f.environment({1024, 768, 8}));
        EXPECT_EQ(app.initInstance(std::nullopt), 0);
        ASSERT_EQ(f.displayDialogs.size(), 1u);
        EXPECT_EQ(f.displayDialogs[0].bitsPerPixel, 8u);
        EXPECT_EQ(app.frame(), nullptr);
    }
    {   // Too small a screen, even at 32 bits.
        AppFixture f;
        // 32 bits does not help at 640 x 480, so size alone is enough to stop start-up.
        EditorApplication app(f.environment({640, 480, 32}));
        EXPECT_EQ(app.initInstance(std::nullopt), 0);
    }
    {   // Missing configuration: the message with a stop icon, exit 1.
        AppFixture f;
        // Removed before the editor exists, so initInstance finds no configuration.
        std::remove(f.folder.file("QMP.ini").c_str());
        EditorApplication app(f.environment());
        EXPECT_EQ(app.initInstance(std::nullopt), 1);
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].text,
                  "Tessellate was not able to find the \"QMP.ini\" file that is\nrequired for Tessellate to run "
                  "properly. It is not possible to\ncontinue without this file. Please reinstall Bounder 2.\n\n"
                  "Tessellate will now exit.");
        EXPECT_EQ(f.prompter.shown[0].icon, PromptIcon::Stop);
    }
    {   // Read-only configuration and "Quit Now": exit 2.
        // chmod to 0444 makes the file read-only; makeWritable stays false, so the dialog's answer
        // ends start-up.
        AppFixture f;
        ::chmod(f.folder.file("QMP.ini").c_str(), 0444);
        EditorApplication app(f.environment());
        EXPECT_EQ(app.initInstance(std::nullopt), 2);
        // The dialog is shown exactly once and receives the full path of the configuration file.
        EXPECT_EQ(f.readOnlyDialogs, std::vector<std::string>{f.folder.file("QMP.ini")});
    }
    {   // Read-only and made writable: start-up goes on.
        AppFixture f;
        ::chmod(f.folder.file("QMP.ini").c_str(), 0444);
        // The dialog now answers that the file was made writable, so initInstance returns
        // std::nullopt and a frame exists.
        f.makeWritable = true;
        EditorApplication app(f.environment());
        EXPECT_EQ(app.initInstance(std::nullopt), std::nullopt);
        EXPECT_NE(app.frame(), nullptr);
    }
}

// makeConfigWritable returns true with no message when it succeeds; on a path it cannot change it
// returns false and shows one message naming the path and the system's error text.
TEST(EditorApplication, MakeWritableClearsTheFlagOrSaysWhy)
{
    test::TempDir folder;
    test::ScriptedPrompter prompter;
    const std::string path = folder.file("QMP.ini");
    std::ofstream(path) << "x";
    ::chmod(path.c_str(), 0444);
    EXPECT_TRUE(makeConfigWritable(path, prompter));
    EXPECT_EQ(configFileState(path), ConfigState::Present);
    EXPECT_TRUE(prompter.shown.empty());

    // The "gone" folder is never created, so the path cannot exist.
    const std::string gone = folder.file("gone/QMP.ini");
    EXPECT_FALSE(makeConfigWritable(gone, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Could not remove the read-only flag from \"" + gone +
                                          "\"\nError: No such file or directory");
}

// Amount=200 names more profiles than the table holds, and the count is kept at the table's 64;
// "Yes" from the machine turns HTML help on.
TEST(EditorApplication, FoldersSettingsAndProfileCount)
{
    AppFixture f;
    f.writeConfig("[srEvents]\nAmount=200\n");
    AppEnvironment env = f.environment();
    env.machineHtmlHelp = "Yes";
    EditorApplication app(env);
    ASSERT_EQ(app.initInstance(std::nullopt), std::nullopt);
    // The configuration and tiles paths both follow from the program folder given in the
    // environment.
    EXPECT_EQ(app.ConfigPath(), f.folder.file("QMP.ini"));
    EXPECT_EQ(app.tilesFolder(), f.folder.path() + "Tiles/");
    EXPECT_TRUE(app.htmlHelp());
    EXPECT_EQ(app.searchReplaceProfileCount(), 64); // the size of the profile table
    // "[*]" is Qt's placeholder for the window-modified mark; a new level has no path, so the
    // title says "Untitled".
    EXPECT_EQ(app.frame()->windowTitle().toStdString(), "Fennick - Untitled[*]");
    // Pane 0 of the status bar shows "Ready" once start-up has finished.
    EXPECT_EQ(app.frame()->status().paneText(0), "Ready");
}

TEST(EditorApplication, CommandLineLevelIsOpenedOrANewOneStarted)
{
    AppFixture f;
    {
        EditorApplication app(f.environment());
        // A missing command-line level is not fatal: one message is shown, a new level is made,
        // and start-up goes on.
        ASSERT_EQ(app.initInstance(f.folder.file("absent.qmp")), std::nullopt);
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].text,
                  "Could not find level file '" + f.folder.file("absent.qmp") + "'.\nCreating new level.");
        // The new level has no path name yet.
        EXPECT_EQ(app.document()->pathName(), "");
    }
    // A level written by the document opens from the command line.
    const std::string level = f.folder.file("castle.qmp");
    // newLevel gives the saved file an ordinary fresh level.
    ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
        doc.newLevel();
    }));
    f.prompter.shown.clear();
    EditorApplication app(f.environment());
    ASSERT_EQ(app.initInstance(level), std::nullopt);
    // An opened level becomes the document's path, appears in the title and goes to the front of
    // the recent-files list.
    EXPECT_EQ(app.document()->pathName(), level);
    EXPECT_NE(app.frame()->windowTitle().toStdString().find("castle.qmp"), std::string::npos);
    EXPECT_EQ(app.frame()->recentFiles().files().front(), level);
}

// A level may name a tileset that is not in the folder; it still opens, the document marks the
// tileset missing, and both the title and the tileset list say so.
TEST(EditorApplication, AMissingTilesetIsShownInTheTitleAndTheTilesetList)
{
    AppFixture f;
    const std::string level = f.folder.file("borrowed.qmp");
    ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
        doc.newLevel();
        doc.properties.tilesetName = "Nowhere.qmt";
        // Layer 3 gets a cell that uses a tile, so the level refers to tiles from the missing set.
        doc.layer(3).setTile(1, 1, makeTileWord(40));
    }));
    EditorApplication app(f.environment());
    ASSERT_EQ(app.initInstance(level), std::nullopt);
    ASSERT_TRUE(app.document()->tilesetMissing());
    const std::string title = app.frame()->windowTitle().toStdString();
    EXPECT_TRUE(title.ends_with(" (tileset Nowhere.qmt is missing)[*]")) << title;
    const TilesView& tiles = app.frame()->tilesView();
    // At least two entries: the missing name is added to the list beside the others.
    ASSERT_GE(tiles.tilesets().size(), 2u);
    // The current entry of the list is the missing name, marked with ">> <<".
    EXPECT_EQ(tiles.tilesets()[std::size_t(tiles.tilesetIndex())], ">> Nowhere.qmt <<");
}

TEST(EditorApplication, IdleProcessingAdvancesTheGlide)
{
    AppFixture f;
    const auto app = f.shownEditor();
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    QApplication::setActiveWindow(&frame);
    QApplication::processEvents();
    LayerView& layer = frame.layerView();
    // Starts a glide 320 pixels down; the position stays at 0 until idle calls move it.
    layer.scrollBy(0, 320);
    // 400 ms of manual clock time, enough for the glide to arrive, so the first working idle call
    // puts the view at 320.
    f.clock.advance(400);
    // In the foreground every idle call works; in the background only every 64th.
    for (int i = 0; i < 64 && layer.scroll().position().y == 0; ++i)
        app->onIdle(i + 1);
    // At most 64 calls are made, which covers the background case where only every 64th call
    // works.
    EXPECT_EQ(layer.scroll().position().y, 320);
    app->exitInstance();
}

TEST(EditorApplication, TheIdleTimerStopsWhenNothingMovesAndAWheelNotchRestartsIt)
{
    AppFixture f;
    const auto app = f.shownEditor(std::nullopt, true);
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    QApplication::setActiveWindow(&frame);
    QApplication::processEvents();
    // Runs idle ticks (the clock moving 16 ms each) until the timer stops;
    // returns how many it took, or -1 when it never stopped.
    const auto ticksUntilRest = [&] {
        // At most 400 ticks, 6.4 s of manual clock time; the count returned is the first tick
        // after which the timer has stopped.
        for (int i = 1; i <= 400; ++i) {
            f.clock.advance(16);
            // idleTick is the timer's own step, so this tick can also decide to stop the timer.
            app->idleTick();
            if (!app->idleTimerActive())
                return i;
        }
        return -1;
    };

    // A new level has no animated tiles and nothing moves: the editor rests.
    EXPECT_GT(ticksUntilRest(), 0);

    LayerView& layer = frame.layerView();
    // An angle delta of -120 on y is one standard wheel notch, which here scrolls the view down by
    // kWheelNotchPixels.
    QWheelEvent notch(QPointF(100, 100), layer.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&layer, &notch);
    // The wheel event alone restarts the stopped timer and starts a glide, before any tick has
    // run.
    EXPECT_TRUE(app->idleTimerActive());
    EXPECT_TRUE(layer.scroll().moving());

    // The glide, then the parallax camera following it, and then rest again.
    EXPECT_GT(ticksUntilRest(), ScrollModel::kArrivalMs / 16 - 1);
    // After the timer has rested, the glide is over and the view stands exactly one notch down.
    EXPECT_FALSE(layer.scroll().moving());
    EXPECT_EQ(layer.scroll().position().y, CanvasView::kWheelNotchPixels);
    app->exitInstance();
}

TEST(EditorApplication, IdleProcessingMovesTheParallaxCameraAfterTheLayerView)
{
    AppFixture f;
    const auto app = f.shownEditor();
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    QApplication::setActiveWindow(&frame);
    QApplication::processEvents();
    LayerView& layer = frame.layerView();
    const ParallaxView& parallax = frame.parallaxView();
    // The sprite layer is current: its offset is the camera less 160 pixels.
    const auto spriteOffset = [&] { return parallax.offsets()[SpriteLayerIndex].x; };
    // The camera position that follows the layer view, worked out from its x scroll, width and
    // tile size in the same fixed-point units as the offsets.
    const auto cameraTarget = [&] {
        return followTarget(layer.scroll().position().x, layer.clientRect().width(), layer.tileSize());
    };
    // 160 pixels in 16.16 fixed point: 160 << 16 = 10,485,760.
    constexpr std::int64_t kHalfScreen = std::int64_t(160) << 16;

    // The count -100 moves the camera without smoothing.
    layer.scrollTo(640, 0);
    // Up to 64 calls allow for the background case in which only every 64th idle call does any
    // work.
    for (int i = 0; i < 64 && spriteOffset() != cameraTarget() - kHalfScreen; ++i)
        app->onIdle(-100);
    EXPECT_EQ(spriteOffset(), cameraTarget() - kHalfScreen);

    // Other counts glide: a quarter of the way per working idle call.
    const std::int64_t before = spriteOffset() + kHalfScreen;
    // A new target further right; the loop below stops at the first call that moves the camera, so
    // exactly one smoothing step is measured.
    layer.scrollTo(1280, 0);
    for (int i = 0; i < 64 && spriteOffset() + kHalfScreen == before; ++i)
        app->onIdle(i + 1);
    // One step covers a quarter of the remaining distance: from before = 0 to a target of 400 <<
    // 16, the camera would stand at 100 << 16.
    EXPECT_EQ(spriteOffset() + kHalfScreen, (3 * before + cameraTarget()) / 4);
    app->exitInstance();
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// Moving the pointer over the layer view fills pane 3 with the one-based cell, pane 1 with the
// tile type name and pane 2 with the event description; moving it over the tiles view shows the
// tile's own type and default event.
TEST(EditorApplication, PointerOverTheLayerViewShowsTheCellInTheStatusBar)
{
    AppFixture f;
    {   // The bundled configuration: its event definitions and tile type names.
        // TESSELLATE_SOURCE_DIR comes from the build; copying the bundled file gives the editor
        // real event definitions and tile type names.
        std::ifstream bundled(std::string(TESSELLATE_SOURCE_DIR) + "/data/QMP.ini", std::ios::binary);
        std::ofstream(f.folder.file("QMP.ini"), std::ios::binary) << bundled.rdbuf();
    }
    const std::string level = f.folder.file("cells.qmp");
    // Stored in cell (2, 1) of layer 3 and compared only through the description the event table
    // gives it.
    const std::uint32_t eventWord = 0x0105;
    ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
        doc.newLevel();
        doc.tileset.slots[0].tileType = 1; // every empty cell shows tile 0
        // Columns and rows are counted from 0 here but shown from 1, so this cell is reported as
        // "(3, 2)".
        doc.layer(3).setEvent(2, 1, eventWord);
    }));
    const auto app = f.shownEditor(level);
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    LayerView& view = frame.layerView();
    // A button-free move event sent straight to the view, at widget coordinates p.
    auto moveTo = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), view.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    const QPoint origin = view.clientRect().topLeft();
    // Cells are 32 pixels; the extra 5 puts the pointer inside column 2, row 1, clear of any edge.
    moveTo(origin + QPoint(2 * 32 + 5, 1 * 32 + 5));
    EXPECT_EQ(frame.status().paneText(3), "(3, 2)");
    // Pane 1 shows the name the configuration gives tile type 1, the type set on slot 0.
    EXPECT_EQ(frame.status().paneText(1), "Translucent");
    // A second table loaded from the same file gives the expected text, so the test does not spell
    // out the description.
    EventDefinitionTable events;
    events.load(f.folder.file("QMP.ini"), f.prompter);
    ASSERT_FALSE(events.describe(eventWord).empty());
    EXPECT_EQ(frame.status().paneText(2), events.describe(eventWord));
    // A scroll of 64 pixels is two columns, so the pointer at the view's left edge is over column
    // 2 and shows as "(3, 1)".
    view.scrollTo(64, 0);
    moveTo(origin + QPoint(5, 5));
    EXPECT_EQ(frame.status().paneText(3), "(3, 1)"); // the scroll position counts
    // (5, 5) lies above clientRect in the caption, which is not a cell, so the panes keep the last
    // cell's text.
    moveTo(QPoint(5, 5)); // the caption: not a cell
    EXPECT_EQ(frame.status().paneText(3), "(3, 1)");
    // Leaving the view clears all three panes.
    view.setHot(false);
    EXPECT_EQ(frame.status().paneText(3), "");
    EXPECT_EQ(frame.status().paneText(1), "");
    EXPECT_EQ(frame.status().paneText(2), "");

    // Over the tiles view: the tile's own type and default event.
    app->document()->tileset.slots[0].tileEvent = eventWord;
    // The default event is set on the document the editor holds, after loading, so the tiles view
    // reads it from there.
    TilesView& tiles = frame.tilesView();
    // Twenty tiles give the view something under the pointer at its top-left corner.
    tiles.setTileCount(20);
    QMouseEvent overTile(QEvent::MouseMove, QPointF(tiles.clientRect().topLeft() + QPoint(5, 5)),
                         tiles.mapToGlobal(QPointF(tiles.clientRect().topLeft() + QPoint(5, 5))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&tiles, &overTile);
    // The first tile is shown as "(1, 1)".
    EXPECT_EQ(frame.status().paneText(3), "(1, 1)");
    EXPECT_EQ(frame.status().paneText(1), "Translucent");
    EXPECT_EQ(frame.status().paneText(2), events.describe(eventWord));
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

TEST(EditorApplication, UndoAndClearLayerAreServedByTheDocument)
{
    AppFixture f;
    EditorApplication app(f.environment());
    ASSERT_EQ(app.initInstance(std::nullopt), std::nullopt);
    MainWindow& frame = *app.frame();
    LevelDocument& doc = *app.document();
    // A fresh document has nothing to undo, so the command is disabled.
    EXPECT_FALSE(frame.commandState(cmd::EditUndo).enabled);
    // recordCell saves layer 3 cell (0, 0) before it changes; without it the edit below could not
    // be undone.
    doc.recordCell(3, 0, 0);
    doc.layer(3).setTile(0, 0, 7);
    doc.setModified(true);
    EXPECT_TRUE(frame.commandState(cmd::EditUndo).enabled);
    // Undo restores tile 0 and clears both the document's modified flag and the window mark.
    frame.onCommand(cmd::EditUndo);
    EXPECT_EQ(doc.layer(3).tile(0, 0), 0);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(frame.isWindowModified());

    doc.layer(3).setTile(1, 1, 7);
    // Answers Yes to the question Clear Layer asks before it erases anything.
    f.prompter.answers = {PromptAnswer::Yes};
    // The clear empties the cell, marks the window modified and can itself be undone.
    frame.onCommand(cmd::ClearLayer);
    EXPECT_EQ(doc.layer(3).tile(1, 1), 0);
    EXPECT_TRUE(frame.isWindowModified());
    EXPECT_TRUE(frame.commandState(cmd::EditUndo).enabled);
}

TEST(EditorApplication, TheTilesetListIsWrittenBackAtExit)
{
    AppFixture f;
    // Key 2 is empty, so the list holds one entry and is written back as such.
    f.writeConfig("[TileSets]\nAmount=2\n1=\"Mine.qmt\", \"My tiles\", \"\", \"Mine.pcx\", No\n2=\n"
                  "[srEvents]\nAmount=3\n");
    {
        EditorApplication app(f.environment());
        ASSERT_EQ(app.initInstance(std::nullopt), std::nullopt);
        // exitInstance writes the configuration back; the block ends the editor before the file is
        // read.
        app.exitInstance();
    }
    std::ifstream in(f.folder.file("QMP.ini"));
    // Reads the whole file into one string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("My tiles"), std::string::npos);
    EXPECT_NE(text.find("[TileSets]\nAmount=1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n2="), std::string::npos) << text;
    // The three profiles the count names are read and written back whole.
    EXPECT_NE(text.find("[srEvents]\nAmount=3\n0.Description="), std::string::npos) << text;
    // Profile 2 is the last of the three, and its keys are written even though the configuration
    // gave none of them.
    EXPECT_NE(text.find("2.FindEvents="), std::string::npos) << text;
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// A PaletteChange event on the frame rebuilds the document's tile cache to the same bytes it held
// after loading.
TEST(EditorApplication, ASystemSettingsChangeRebuildsTheTileCache)
{
    AppFixture f;
    AppEnvironment env = f.environment();
    // The build folder holds the sample tilesets the demo level uses.
    env.programFolder = std::string(TESSELLATE_BIN_DIR) + "/"; // the sample tilesets
    EditorApplication app(env);
    ASSERT_EQ(app.initInstance(std::string(TESSELLATE_BIN_DIR) + "/levels/demo.qmp"), std::nullopt);
    LevelDocument& doc = *app.document();
    ASSERT_GT(doc.tileset.tileCount, 1u);
    // Copies every byte of strip (0, 0), so a later reset cannot change a snapshot already taken.
    auto snapshot = [&] {
        const DibSurface& strip = doc.tileCache.strip(0, 0);
        return std::vector<std::uint8_t>(strip.bits(), strip.bits() + strip.byteCount());
    };
    const std::vector<std::uint8_t> built = snapshot();
    // The reset has to change the bytes, or the check after the event would prove nothing.
    doc.tileCache.resetTileCache();
    ASSERT_NE(snapshot(), built);
    QEvent change(QEvent::PaletteChange);
    QApplication::sendEvent(app.frame(), &change);
    EXPECT_EQ(snapshot(), built);
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// The current layer and the scroll position are saved with the level and restored when it is
// opened again.
TEST(EditorApplication, TheLayerViewPositionAndCurrentLayerTravelWithTheLevel)
{
    AppFixture f;
    const std::string level = f.folder.file("where.qmp");
    {
        const auto app = f.shownEditor();
        ASSERT_TRUE(app);
        MainWindow& frame = *app->frame();
        // Menu layers are counted from 1 and stored from 0, so layer 4 is saved as 3.
        frame.onCommand(cmd::selectLayer(4));
        frame.layerView().scrollTo(96, 64);
        // A new level has no path, so the save asks the chooser, which answers with this path.
        f.chooser.toSave.push_back(level);
        ASSERT_TRUE(frame.session().fileSave()) << f.prompter.last();
    }
    test::ScriptedPrompter quiet;
    NullStatusSink status;
    LevelDocument doc(quiet, status);
    ASSERT_TRUE(doc.openLevel(level));
    EXPECT_EQ(doc.frame.scrollX, 96u);
    EXPECT_EQ(doc.frame.scrollY, 64u);
    EXPECT_EQ(doc.frame.currentLayer, 3u);

    // A second editor opening the saved file starts the layer view at the stored position.
    const auto app = f.shownEditor(level);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->frame()->layerView().scroll().position(), (ScrollModel::Point{96, 64}));
}

// The level's stored position, further down than the view's size before the
// first layout allows, is where the view stands once shown, and what the
// next save stores.
TEST(EditorApplication, ALevelFromTheCommandLineOpensAtItsStoredPosition)
{
    AppFixture f;
    const std::string level = f.folder.file("tall.qmp");
    ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
        doc.layer(3).resize(200, 200);
        // Current layer 3, scroll x 1000 and scroll y 2000; the 200 x 200 layer is 6400 pixels a
        // side, so the stored place is within reach.
        doc.frame = {3, 1000, 2000};
    }));
    // Both with a window that is laid out and with one that never is; in each case the save has to
    // store 1000, 2000 unchanged.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        AppEnvironment env = f.environment();
        env.showWindow = shown;
        EditorApplication app(env);
        ASSERT_EQ(app.initInstance(level), std::nullopt);
        // Lets the shown window finish its layout before the position is checked.
        QApplication::processEvents();
        if (shown)
            EXPECT_EQ(app.frame()->layerView().scroll().position(), (ScrollModel::Point{1000, 2000}));
        ASSERT_TRUE(app.frame()->session().fileSave()) << f.prompter.last();

        test::ScriptedPrompter quiet;
        NullStatusSink status;
        LevelDocument saved(quiet, status);
        ASSERT_TRUE(saved.openLevel(level));
        EXPECT_EQ(saved.frame.scrollX, 1000u);
        EXPECT_EQ(saved.frame.scrollY, 2000u);
    }
}

// "cd proj; tessellate mine" opens proj/mine.qmp, although start-up makes the
// program folder the current one.
TEST(EditorApplication, ACommandLineNameIsTakenFromTheUsersFolder)
{
    AppFixture f;
    test::TempDir project;
    const std::string level = project.file("mine.qmp");
    // An empty fill saves the document as constructed.
    ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
    }));
    // The user's folder at the time of the call; start-up changes the current folder to the
    // program folder.
    std::filesystem::current_path(project.path());
    EditorApplication app(f.environment());
    const std::optional<int> exitCode = app.initInstance(parseCommandLine("mine")->levelPath);
    // Reset before the assertions, so a failing ASSERT cannot leave the process inside the project
    // folder once TempDir removes it.
    std::filesystem::current_path(std::filesystem::temp_directory_path()); // outlives the test
    ASSERT_EQ(exitCode, std::nullopt);
    // No message at all, so the level was found and opened without complaint.
    EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{});
    EXPECT_EQ(app.document()->pathName(), level);
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// The save checks read the event table the editor loaded at start-up: a
// multiplayer level opened from a file keeps its legal events without a
// question, and an illegal one is listed under its own name.
TEST(EditorApplication, SavingAMultiplayerLevelUsesTheEventTableLoadedAtStartUp)
{
    AppFixture f;
    {
        std::ifstream bundled(std::string(TESSELLATE_SOURCE_DIR) + "/data/QMP.ini", std::ios::binary);
        std::ofstream(f.folder.file("QMP.ini"), std::ios::binary) << bundled.rdbuf();
        // A tileset, so the empty cells name a known tile and the only question can be about events.
        std::ifstream tiles(std::string(TESSELLATE_BIN_DIR) + "/Grassland.qmt", std::ios::binary);
        std::ofstream(f.folder.file("Grassland.qmt"), std::ios::binary) << tiles.rdbuf();
    }
    constexpr EventWord legal = 1;    // "One Way Floor", allowed in multiplayer levels
    constexpr EventWord illegal = 7;  // "Level End", not allowed
    struct Case {
        EventWord event;
        std::vector<std::string> questions;
    };
    // A legal event saves without a question; an illegal one produces one question that names its
    // cell one-based, padded to three places, with the event's name.
    const Case cases[] = {
        {legal, {}},
        {illegal, {"This level contains illegal events for a\nmultiplayer game in the following places:\n\n"
                   "(  3,   2) Level End\n\nWould you like to remove these events?"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, and each gets a fresh editor.
        const std::string level = f.folder.file("versus.qmp");
        ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
            doc.newLevel();
            doc.properties.multiplayer = true;
            doc.properties.tilesetName = "Grassland.qmt";
            doc.layer(3).setEvent(2, 1, c.event);
        }));
        EditorApplication app(f.environment());
        ASSERT_EQ(app.initInstance(level), std::nullopt);
        // Start-up messages are dropped, so only questions asked by the save are compared.
        f.prompter.shown.clear();
        // No keeps the events, so the reread cell holds the original event in both cases.
        f.prompter.defaultAnswer = PromptAnswer::No; // keep the events
        ASSERT_TRUE(app.frame()->session().fileSave()) << f.prompter.last();
        EXPECT_EQ(f.prompter.texts(), c.questions);

        test::ScriptedPrompter quiet;
        NullStatusSink status;
        LevelDocument reread(quiet, status);
        ASSERT_TRUE(reread.openLevel(level));
        EXPECT_EQ(reread.layer(3).event(2, 1), c.event);
    }
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

TEST(EditorApplication, PaintThenUndoAndRedoWithTheirKeys)
{
    AppFixture f;
    const auto app = f.shownEditor();
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    LevelDocument& doc = *app->document();
    QApplication::setActiveWindow(&frame);
    QApplication::processEvents();
    // Tile 5 at (0, 0), grabbed as a 1 x 1 brush so a click paints it.
    doc.layer(3).setTile(0, 0, 5);
    doc.brush.grab(doc.layer(3), 0, 0, 1, 1);

    LayerView& view = frame.layerView();
    // Column 2, row 1 of layer 3.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, view.clientRect().topLeft() + QPoint(2 * 32 + 5, 32 + 5));
    ASSERT_EQ(doc.layer(3).tile(2, 1), 5);
    EXPECT_TRUE(frame.isWindowModified());
    // The paint can be undone; nothing has been undone yet, so Redo is off.
    EXPECT_TRUE(frame.menus().action(cmd::EditUndo)->isEnabled());
    EXPECT_FALSE(frame.menus().action(cmd::EditRedo)->isEnabled());

    struct Step {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        TileWord tile;
    };
    // Ctrl+Z undoes, Ctrl+Y redoes, and Ctrl+Shift+Z is a second redo key.
    const Step steps[] = {{Qt::ControlModifier, Qt::Key_Z, 0},
                          {Qt::ControlModifier, Qt::Key_Y, 5},
                          {Qt::ControlModifier, Qt::Key_Z, 0},
                          {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, 5}};
    for (const Step& step : steps) {
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_EQ(doc.layer(3).tile(2, 1), step.tile) << QKeySequence(step.key | step.modifiers).toString().toStdString();
        // The window is marked modified exactly when the painted tile is in place; Redo is
        // available only right after an undo.
        EXPECT_EQ(frame.isWindowModified(), step.tile != 0);
        EXPECT_EQ(frame.menus().action(cmd::EditRedo)->isEnabled(), step.tile == 0);
    }
    EXPECT_EQ(frame.menus().action(cmd::EditRedo)->text().toStdString(), "&Redo\tCtrl + Y");

    // The view toggles have keys of their own.
    QTest::keyClick(&view, Qt::Key_M, Qt::ControlModifier);
    // Ctrl+M turns the mask view on and Ctrl+V turns the event view off.
    EXPECT_TRUE(view.showMask());
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(view.showEvents());
    app->exitInstance();
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

TEST(EditorApplication, TheLayersMenuEventCommandsUseTheCellUnderThePointer)
{
    AppFixture f;
    const auto app = f.shownEditor();
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    LevelDocument& doc = *app->document();
    LayerView& view = frame.layerView();
    // An event for Grab Event to copy from cell (1, 1).
    doc.layer(3).setEvent(1, 1, 0x207);
    auto pointTo = [&](int column, int row) {
        // Grab and Paste act on the cell under the pointer, so the test moves the pointer before
        // each command.
        QTest::mouseMove(&view, view.clientRect().topLeft() + QPoint(column * 32 + 5, row * 32 + 5));
    };

    // Refreshes the actions' enabled states before they are read.
    frame.updateCommandStates();
    EXPECT_TRUE(frame.menus().action(cmd::SelectEvent)->isEnabled());
    EXPECT_TRUE(frame.menus().action(cmd::GrabEvent)->isEnabled());
    // Paste needs something grabbed first.
    EXPECT_FALSE(frame.menus().action(cmd::PasteEvent)->isEnabled()); // nothing grabbed yet
    pointTo(1, 1);
    frame.onCommand(cmd::GrabEvent);
    EXPECT_TRUE(frame.menus().action(cmd::PasteEvent)->isEnabled());
    pointTo(3, 2);
    frame.onCommand(cmd::PasteEvent);
    // The pasted word is exactly the grabbed one, and the paste is an undoable edit.
    EXPECT_EQ(doc.layer(3).event(3, 2), 0x207u);
    EXPECT_TRUE(frame.isWindowModified());
    frame.onCommand(cmd::EditUndo);
    EXPECT_EQ(doc.layer(3).event(3, 2), 0u);

    // Layer 5 is not the sprite layer, so all three event commands are disabled.
    frame.onCommand(cmd::selectLayer(5)); // events live on the sprite layer only
    EXPECT_FALSE(frame.menus().action(cmd::SelectEvent)->isEnabled());
    EXPECT_FALSE(frame.menus().action(cmd::GrabEvent)->isEnabled());
    EXPECT_FALSE(frame.menus().action(cmd::PasteEvent)->isEnabled());
    app->exitInstance();
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// The E key opens "Set event" on the cell under the pointer; OK puts the
// chosen event there as one undo step and makes it the current event.
TEST(EditorApplication, TheEKeyPicksAnEventForTheCellUnderThePointer)
{
    AppFixture f;
    // Three event entries; the test expects 42, the Turtle, to be left out of the list for a
    // multiplayer level.
    f.writeConfig("[Events]\n8=Warp Source|+|area|Warp|Src|Warp Id:8\n25=Small Orb|+|orbs|Small|Orb\n"
                  "42=Turtle|-|enemy|Tur|Tle\n");
    const auto app = f.shownEditor();
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    LevelDocument& doc = *app->document();
    LayerView& view = frame.layerView();
    // The cell holds 8 | 1 << 8 | 7 << 12 = 0x7108; the picker opens on event 8, "Warp Source".
    doc.layer(3).setEvent(2, 1, 8 | (1u << 8) | (7u << 12));
    doc.properties.multiplayer = true;
    QTest::mouseMove(&view, view.clientRect().topLeft() + QPoint(2 * 32 + 5, 1 * 32 + 5));

    std::vector<QString> listed;
    // keyClick blocks while the modal dialog runs its own event loop; a zero-delay timer fires
    // inside that loop, so the lambda can work the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<EventPickerDialog*>(QApplication::activeModalWidget());
        // A failing ASSERT here returns only from the lambda, not from the test.
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->tree()->currentItem(), nullptr);
        listed.push_back(dialog->tree()->currentItem()->text(0));
        EXPECT_EQ(dialog->itemOf(42), nullptr) << "a multiplayer level lists no Turtle";
        dialog->tree()->setCurrentItem(dialog->itemOf(25));
        dialog->okButton()->click();
    });
    QTest::keyClick(&view, Qt::Key_E);
    EXPECT_EQ(listed, std::vector<QString>{"Warp Source"});
    // Choosing 25 gives 25 | 1 << 8 = 0x119: the 1 << 8 part of the old word is kept and the 7 <<
    // 12 part is not.
    EXPECT_EQ(doc.layer(3).event(2, 1), 25u | (1u << 8));
    EXPECT_EQ(view.currentEvent(), 25u | (1u << 8));
    // The whole pick is a single undo step.
    EXPECT_EQ(doc.undoStack().size(), 1u);
    EXPECT_TRUE(frame.isWindowModified());

    // Cancel leaves the cell alone.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<EventPickerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // The Set event command opens the same dialog on the cell still under the pointer.
    frame.onCommand(cmd::SelectEvent);
    EXPECT_EQ(doc.layer(3).event(2, 1), 25u | (1u << 8));
    EXPECT_EQ(doc.undoStack().size(), 1u);
    frame.onCommand(cmd::EditUndo);
    // Undo brings back the full original word, including the bits the pick dropped.
    EXPECT_EQ(doc.layer(3).event(2, 1), 8u | (1u << 8) | (7u << 12));
    app->exitInstance();
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// 4 -> 8 -> 4 comes back to where layer 4 was, although the small layer 8
// cannot scroll that far; a zoom in between keeps the place too.
TEST(EditorApplication, EachLayerKeepsItsPlace)
{
    AppFixture f;
    const std::string level = f.folder.file("places.qmp");
    ASSERT_TRUE(f.writeLevel(level, [&](LevelDocument& doc) {
        // Layers 4, 5 and 8 in menu terms; layer 8 is 10 x 10, 320 pixels a side, so it cannot
        // scroll at all.
        doc.layer(3).resize(200, 200);
        doc.layer(4).resize(100, 100);
        doc.layer(7).resize(10, 10);
    }));
    const auto app = f.shownEditor(level);
    ASSERT_TRUE(app);
    MainWindow& frame = *app->frame();
    LayerView& view = frame.layerView();
    view.scrollTo(1000, 2000);
    frame.onCommand(cmd::selectLayer(8));
    // Layer 8 is too small to scroll, so it stands at 0, 0.
    EXPECT_EQ(view.scroll().position(), (ScrollModel::Point{0, 0}));
    frame.onCommand(cmd::selectLayer(4));
    // Returning to layer 4 restores its own place, not the one layer 8 was held to.
    EXPECT_EQ(view.scroll().position(), (ScrollModel::Point{1000, 2000}));

    frame.onCommand(cmd::selectLayer(5));
    view.scrollTo(640, 320);
    frame.onCommand(cmd::selectLayer(4));
    EXPECT_EQ(view.scroll().position(), (ScrollModel::Point{1000, 2000}));
    // After the zoom to 50%, layer 5's place of 640, 320 becomes 320, 160.
    frame.onCommand(cmd::Zoom50);
    frame.onCommand(cmd::selectLayer(5));
    EXPECT_EQ(view.scroll().position(), (ScrollModel::Point{320, 160}));

    // Another level: its layers start where the level puts them, not where
    // the last level's were.
    ASSERT_TRUE(frame.session().openFile(level));
    frame.onCommand(cmd::selectLayer(5));
    // After the level is opened again, layer 5 starts at 0, 0 and not at the place it had before.
    EXPECT_EQ(view.scroll().position(), (ScrollModel::Point{0, 0}));
}

// Choosing another tileset marks the level modified, and the title shows it
// at once, not only after the next dialog.
TEST(EditorApplication, TheTitleShowsTheMarkAsSoonAsAnotherTilesetIsChosen)
{
    AppFixture f;
    // One tileset whose .qmt file is not in the folder.
    f.writeConfig("[TileSets]\nAmount=1\n1=\"Mine.qmt\", \"My tiles\", \"\", \"\", No\n[srEvents]\nAmount=0\n");
    EditorApplication app(f.environment());
    ASSERT_EQ(app.initInstance(std::nullopt), std::nullopt);
    MainWindow& frame = *app.frame();
    ASSERT_FALSE(frame.isWindowModified());
    // The frame offers the tileset choice as a callback the test can call directly.
    ASSERT_TRUE(frame.onTilesetChosen);
    frame.onTilesetChosen(1, "My tiles"); // the file is missing: the level names it all the same
    // Choosing a tileset marks the document modified, and the title mark appears without waiting
    // for the next dialog.
    EXPECT_TRUE(app.document()->isModified());
    EXPECT_TRUE(frame.isWindowModified());

    // A change that reached no view still shows on the next idle step.
    app.document()->setModified(false);
    // onIdle copies the document's modified flag to the window mark whichever way it changed.
    app.onIdle(1);
    EXPECT_FALSE(frame.isWindowModified());
    app.document()->setModified(true);
    app.onIdle(1);
    EXPECT_TRUE(frame.isWindowModified());
}

} // namespace
} // namespace tsl
