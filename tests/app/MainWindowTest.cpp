/*
 * Drives a MainWindow built on scripted services and checks what it shows, stores and does.
 * FrameFixture owns the prompter, in-memory settings, a manual clock, a help launcher whose opener
 * records paths, the fake document and chooser, and a recorder for started programs; create() must
 * run before frame is used. The tests cover pane geometry, stored splits and window placement,
 * status texts, menu and shortcut tables, command effects, help, title and recent files, dropped
 * files, the close question, and where the mouse and keys go. Settings written by one frame are
 * copied into a second fixture to check that a new start restores them.
 */
#include "FakeFrameDocument.h"
#include "app/MainWindow.h"
#include "commands/CommandIds.h"
#include "app/FrameStatusBar.h"
#include "app/HelpLauncher.h"
#include "app/MainMenus.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "views/AnimTilesView.h"
#include "views/CanvasView.h"
#include "views/PaneSplitter.h"
#include "views/LayerView.h"
#include "views/ParallaxView.h"
#include "views/TilesView.h"

#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace tsl {
namespace {

using test::FakeFileChooser;
using test::FakeFrameDocument;
using test::ScriptedPrompter;

// One recorded program start: the program, its arguments and the folder it is started in.
struct Started {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

struct FrameFixture {
    ScriptedPrompter prompter;
    MemorySettingsStore settings;
    ManualClock clock;
    std::vector<std::string> opened;
    bool openerWorks = true;
    // Members are initialised in declaration order, so prompter exists before help takes a
    // reference to it; openerWorks is read on each call, so a test can turn the browser off
    // partway through.
    HelpLauncher help{"/opt/tessellate/", false, prompter, [this](const std::string& path) {
                          opened.push_back(path);
                          return openerWorks;
                      }};
    FakeFrameDocument document;
    FakeFileChooser chooser;
    std::vector<Started> started;
    // Null until create(), so a test can seed settings first; as the last member it is destroyed
    // first, while the services it refers to still exist.
    std::unique_ptr<MainWindow> frame;

    void create()
    {
        FrameServices services{prompter, settings, help, clock, "/opt/tessellate/"};
        services.fileChooser = &chooser;
        services.startProgram = [this](const std::string& p, const std::vector<std::string>& a, const std::string& f) {
            started.push_back({p, a, f});
        };
        frame = std::make_unique<MainWindow>(services, document);
    }
    // Sizes the pane grid's area directly, as a window of that client size would.
    void showWithClientSize(int width, int height)
    {
        frame->show();
        // The difference is the space taken by menus, status bar and decoration; adding it makes
        // the central widget exactly width x height.
        const QSize extra = frame->size() - frame->centralWidget()->size();
        frame->resize(QSize(width, height) + extra);
        QApplication::processEvents();
    }
};

ViewRect rectOf(QWidget* w)
{
    // Right and bottom are exclusive: x + width, y + height.
    return {w->x(), w->y(), w->x() + w->width(), w->y() + w->height()};
}

TEST(MainWindow, FirstStartPaneGeometry)
{
    FrameFixture f;
    f.create();
    f.showWithClientSize(1024, 700);
    ASSERT_EQ(f.frame->splitter().height(), 700);
    EXPECT_EQ(f.frame->tilesView().width(), 343);
    // The top-left pane starts one pixel in and takes 700 * 5 / 8 = 437 rows, so its bottom is
    // 438.
    EXPECT_EQ(rectOf(&f.frame->tilesView()), (ViewRect{1, 1, 344, 1 + 700 * 5 / 8}));
    EXPECT_EQ(f.frame->layerView().x(), 346);
    // Right column: 420 rows for the layer view, 276 for the parallax view, and a gap of 4,
    // together 700.
    EXPECT_EQ(f.frame->layerView().height(), 700 - 280);
    EXPECT_EQ(f.frame->parallaxView().height(), 276); // about 277: the rest less gap and inset
    EXPECT_EQ(rectOf(&f.frame->animTilesView()).bottom, 699);
    // The ids go up by 1 from left to right and by 16 from the top row to the bottom row.
    EXPECT_EQ(PaneSplitter::paneIdOf(&f.frame->tilesView()), 59648);
    EXPECT_EQ(PaneSplitter::paneIdOf(&f.frame->layerView()), 59649);
    EXPECT_EQ(PaneSplitter::paneIdOf(&f.frame->animTilesView()), 59664);
    EXPECT_EQ(PaneSplitter::paneIdOf(&f.frame->parallaxView()), 59665);
}

// 800 x 600 is the smallest screen the editor supports: there every pane
// keeps a row of cells under its caption and the right column its caption
// buttons, also with splits stored from a larger window; the window cannot
// be made smaller than that allows.
TEST(MainWindow, SmallWindowsKeepEveryPaneUsable)
{
    FrameFixture f;
    // Stored splits taller than a 600-pixel window, so the test sees that they cannot squeeze the
    // other panes below a usable height.
    f.settings.writeString(MainWindow::kLayoutSection, "TopLeftPaneH", "900");
    f.settings.writeString(MainWindow::kLayoutSection, "TopRightPaneH", "950");
    f.create();
    auto checkPanes = [&f](const char* when) {
        for (CanvasView* view : {static_cast<CanvasView*>(&f.frame->tilesView()),
                                 static_cast<CanvasView*>(&f.frame->animTilesView()),
                                 static_cast<CanvasView*>(&f.frame->layerView()),
                                 static_cast<CanvasView*>(&f.frame->parallaxView())}) {
            EXPECT_GE(view->height(), PaneGrid::kUsablePaneHeight) << when;
            EXPECT_GE(view->width(), view->captionStrip().totalWidth()) << when << ": the caption's controls fit";
        }
    };
    f.frame->show();
    f.frame->resize(800, 600);
    QApplication::processEvents();
    checkPanes("800 x 600");
    EXPECT_LE(f.frame->minimumSizeHint().width(), 800);
    // Asks for less than the minimum size; the window stays at its smallest size, where every pane
    // must still pass.
    f.frame->resize(400, 150);
    QApplication::processEvents();
    checkPanes("made as small as it goes");
}

TEST(MainWindow, DraggingASplitToTheTopKeepsACaptionAndIsStoredOnClose)
{
    FrameFixture f;
    f.create();
    f.showWithClientSize(1024, 700);
    ParallaxView& parallax = f.frame->parallaxView();
    // A press near the top of the parallax view, then a move far above the window, drags the split
    // between it and the layer view as high as it goes.
    const QPoint start(40, 8);
    QMouseEvent press(QEvent::MouseButtonPress, start, parallax.mapToGlobal(QPointF(start)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&parallax, &press);
    const QPoint top(40, -2000);
    QMouseEvent move(QEvent::MouseMove, top, parallax.mapToGlobal(QPointF(top)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&parallax, &move);
    // The layer view keeps 22 rows for its caption; the parallax view gets 700 - 4 - 22 = 674.
    EXPECT_EQ(f.frame->layerView().height(), 22);
    EXPECT_EQ(parallax.height(), 700 - 4 - 22);

    // Splits are written on close; the left split was not touched and is saved as 700 * 5 / 8 =
    // 437.
    f.frame->close();
    EXPECT_EQ(f.settings.readString("Layout", "TopRightPaneH", ""), "22");
    EXPECT_EQ(f.settings.readString("Layout", "TopLeftPaneH", ""), std::to_string(700 * 5 / 8));

    FrameFixture again;
    again.settings = f.settings;
    again.create();
    again.showWithClientSize(1024, 700);
    EXPECT_EQ(again.frame->layerView().height(), 22);
}

TEST(MainWindow, WindowPosIsWrittenOnCloseAndRestored)
{
    FrameFixture f;
    f.create();
    f.frame->showWithStoredPlacement(); // nothing stored: the default placement
    f.frame->setGeometry(30, 40, 800, 600);
    QApplication::processEvents();
    f.frame->close();
    // frameGeometry includes the window decoration, and that is the rectangle the settings hold.
    const QRect outer = f.frame->frameGeometry();
    // Stored as x, y, width, height and two flags; the cases below show that the fifth flag
    // minimizes and the sixth maximizes.
    EXPECT_EQ(f.settings.readString("Layout", "WindowPos", ""),
              std::to_string(outer.x()) + ", " + std::to_string(outer.y()) + ", " + std::to_string(outer.width()) +
                  ", " + std::to_string(outer.height()) + ", 0, 0");

    FrameFixture normal;
    normal.settings.writeString("Layout", "WindowPos", "10, 20, 800, 600, 0, 0");
    normal.create();
    normal.frame->showWithStoredPlacement();
    QApplication::processEvents();
    EXPECT_EQ(normal.frame->frameGeometry().size(), QSize(800, 600)); // reopens at 800 x 600
    EXPECT_EQ(normal.frame->frameGeometry().topLeft(), QPoint(10, 20));
    EXPECT_FALSE(normal.frame->isMaximized());

    FrameFixture maximized;
    maximized.settings.writeString("Layout", "WindowPos", "10, 20, 800, 600, 0, 1");
    maximized.create();
    maximized.frame->showWithStoredPlacement();
    EXPECT_TRUE(maximized.frame->isMaximized());

    FrameFixture minimized;
    minimized.settings.writeString("Layout", "WindowPos", "10, 20, 800, 600, 1, 0");
    minimized.create();
    minimized.frame->showWithStoredPlacement();
    EXPECT_TRUE(minimized.frame->isMinimized());
}

TEST(MainWindow, StatusTexts)
{
    FrameFixture f;
    f.create();
    FrameStatusBar& status = f.frame->status();
    // Pane 0 shows "Ready" whenever the message is empty.
    EXPECT_EQ(status.paneText(0), "Ready");
    f.frame->setStatus("Reading level...");
    EXPECT_EQ(status.paneText(0), "Reading level...");
    f.frame->setStatus("");
    EXPECT_EQ(status.paneText(0), "Ready");

    // Cells are shown one-based, so (11, 4) appears as "(12, 5)"; a negative column empties the
    // pane.
    f.frame->setCellText(0, 0);
    EXPECT_EQ(status.paneText(3), "(1, 1)");
    f.frame->setCellText(11, 4);
    EXPECT_EQ(status.paneText(3), "(12, 5)");
    f.frame->setCellText(-1, 4);
    EXPECT_EQ(status.paneText(3), "");

    // The hook names types 0 and 127; 128 already empties the pane without a name.
    f.frame->tileTypeName = [](int type) { return type == 0 ? std::string("Normal") : "Type " + std::to_string(type); };
    f.frame->setTileTypeUnderPointer(0);
    EXPECT_EQ(status.paneText(1), "Normal");
    f.frame->setTileTypeUnderPointer(127);
    EXPECT_EQ(status.paneText(1), "Type 127");
    f.frame->setTileTypeUnderPointer(128);
    EXPECT_EQ(status.paneText(1), "");

    // The hook receives the whole word, so 0x105 shows as "Event 5" here; 0xFFFFFFFF empties the
    // pane.
    f.frame->describeEvent = [](std::uint32_t word) { return "Event " + std::to_string(word & 0xFF); };
    f.frame->setEventUnderPointer(0x105);
    EXPECT_EQ(status.paneText(2), "Event 5");
    f.frame->setEventUnderPointer(0xFFFFFFFFu);
    EXPECT_EQ(status.paneText(2), "");
}

TEST(MainWindow, MenusCarryTheCommandTable)
{
    FrameFixture f;
    f.create();
    // text is the action's label including the tab and shortcut hint; key is its real shortcut,
    // empty when there is none. For Undo and Redo the hint ("Ctrl + Z") differs from the shortcut
    // ("Ctrl+Z").
    struct Case { int id; const char* text; const char* key; };
    const Case cases[] = {
        {cmd::FileNew, "&New\tCtrl+N", "Ctrl+N"},
        {cmd::FileOpen, "&Open...\tCtrl+O", "Ctrl+O"},
        {cmd::FileSave, "&Save\tCtrl+S", "Ctrl+S"},
        {cmd::FileSaveAs, "Save &As...", ""},
        {cmd::SaveToBb1, "Save to &BB1 File\tCtrl+R", "Ctrl+R"},
        {cmd::AppExit, "E&xit", ""},
        {cmd::EditUndo, "&Undo\tCtrl + Z", "Ctrl+Z"},
        {cmd::EditRedo, "&Redo\tCtrl + Y", "Ctrl+Y"},
        {cmd::LevelProperties, "&Level properties...", ""},
        {cmd::HelpContents, "&Contents", ""},
        {cmd::HelpIndex, "Help", "F1"},
        {cmd::AppAbout, "&About FNICK...", ""},
        {cmd::ShowEvents, "Show &Events", "Ctrl+V"},
        {cmd::ShowMask, "Show &Mask", "Ctrl+M"},
        {cmd::Zoom12, "12,5%", ""},
        {cmd::Zoom25, "25%", ""},
        {cmd::Zoom50, "&50%", ""},
        {cmd::Zoom100, "&100%", ""},
        {cmd::ReplaceEvents, "&Replace Events...", ""},
        {cmd::ClearLayer, "&Clear...", ""},
        {cmd::OverlayNone, "&None", ""},
        {cmd::OverlayEvents, "&Events", ""},
        {cmd::TilesetOrganizer, "&Tile Set Manager...", "Ctrl+T"},
    };
    for (const Case& c : cases) {
        QAction* a = f.frame->menus().action(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text().toStdString(), c.text) << c.id;
        EXPECT_EQ(a->shortcut().toString().toStdString(), c.key) << c.id;
    }
    // For layers 1 to 8, the digit selects the layer and Ctrl+digit opens its properties; only
    // layer 4 (the fake's index 3) is checked at start.
    for (int n = 1; n <= 8; ++n) {
        QAction* select = f.frame->menus().action(cmd::selectLayer(n));
        EXPECT_EQ(select->shortcut().toString().toStdString(), std::to_string(n));
        EXPECT_EQ(select->text().toStdString(), "Layer name " + std::to_string(n) + "\t" + std::to_string(n));
        EXPECT_EQ(select->isChecked(), n == 4);
        QAction* properties = f.frame->menus().action(cmd::layerPropertiesOf(n));
        EXPECT_EQ(properties->shortcut().toString().toStdString(), "Ctrl+" + std::to_string(n));
    }
    // The context menus share the same commands.
    auto texts = [](QMenu* menu) {
        std::vector<std::string> list;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                list.push_back(a->text().toStdString());
        return list;
    };
    EXPECT_EQ(texts(f.frame->menus().layersMenu()),
              (std::vector<std::string>{"&Select layer", "Show &Events", "Show &Mask", "&Zoom", "Select Event",
                                        "Grab Event", "Paste Event", "&Clear...", "&Replace Events..."}));
    EXPECT_EQ(texts(f.frame->menus().tilesMenu()),
              (std::vector<std::string>{"Set Event", "Grab Event", "Put Event", "Overlay"}));
}

TEST(MainWindow, CommandsChangeViewStateAndCheckMarks)
{
    FrameFixture f;
    f.create();
    MainMenus& menus = f.frame->menus();
    // At 25% zoom a tile is 8 pixels.
    f.frame->onCommand(cmd::Zoom25);
    EXPECT_EQ(f.frame->layerView().tileSize(), 8);
    EXPECT_TRUE(menus.action(cmd::Zoom25)->isChecked());
    EXPECT_FALSE(menus.action(cmd::Zoom100)->isChecked());
    // The caption joins the layer's name and the zoom; the "12,5%" menu entry is shown as "12.5%"
    // here.
    EXPECT_EQ(f.frame->layerView().captionText(), "Layer Layer name 4  [25%]");
    f.frame->onCommand(cmd::Zoom12);
    EXPECT_EQ(f.frame->layerView().captionText(), "Layer Layer name 4  [12.5%]");

    // Events are shown at start, and the command switches them off.
    EXPECT_TRUE(menus.action(cmd::ShowEvents)->isChecked());
    f.frame->onCommand(cmd::ShowEvents);
    EXPECT_FALSE(f.frame->layerView().showEvents());
    EXPECT_FALSE(menus.action(cmd::ShowEvents)->isChecked());
    f.frame->onCommand(cmd::ShowMask);
    EXPECT_TRUE(f.frame->layerView().showMask());

    f.frame->onCommand(cmd::OverlayEvents);
    EXPECT_EQ(f.frame->tilesView().overlay(), 1);
    EXPECT_TRUE(menus.action(cmd::OverlayEvents)->isChecked());

    // Layer 8 tiles both ways; Replace Events is greyed off layer 4.
    f.frame->onCommand(cmd::selectLayer(8));
    // selectLayer counts from 1 and the current layer from 0: layer 8 is index 7, which is also
    // passed to the document.
    EXPECT_EQ(f.frame->currentLayer(), 7);
    EXPECT_EQ(f.document.current, 7);
    EXPECT_TRUE(menus.action(cmd::selectLayer(8))->isChecked());
    EXPECT_FALSE(menus.action(cmd::selectLayer(4))->isChecked());
    EXPECT_EQ(f.frame->layerView().captionText(), "Layer Layer name 8  [12.5%]  [Tile X]  [Tile Y]");
    bool replaced = false;
    f.frame->setCommandHandler(cmd::ReplaceEvents, [&] { replaced = true; });
    // The disabled command is also ignored by onCommand, so the handler does not run.
    EXPECT_FALSE(menus.action(cmd::ReplaceEvents)->isEnabled());
    f.frame->onCommand(cmd::ReplaceEvents);
    EXPECT_FALSE(replaced);
    f.frame->onCommand(cmd::selectLayer(4));
    EXPECT_TRUE(menus.action(cmd::ReplaceEvents)->isEnabled());
    f.frame->onCommand(cmd::ReplaceEvents);
    EXPECT_TRUE(replaced);

    // Commands whose work is elsewhere stay greyed until it is registered.
    EXPECT_FALSE(menus.action(cmd::LevelProperties)->isEnabled());
    f.frame->setCommandHandler(cmd::LevelProperties, [] {});
    EXPECT_TRUE(menus.action(cmd::LevelProperties)->isEnabled());
}

TEST(MainWindow, SaveToBb1StartsTheConverterOnlyAfterASave)
{
    FrameFixture f;
    f.create();
    // The converter gets the program folder's Imprt.exe, the level's path as its only argument and
    // the program folder as its folder.
    f.document.path = "/levels/castle.qmp";
    f.frame->onCommand(cmd::SaveToBb1);
    ASSERT_EQ(f.started.size(), 1u);
    EXPECT_EQ(f.started[0].program, "/opt/tessellate/Imprt.exe");
    EXPECT_EQ(f.started[0].arguments, std::vector<std::string>{"/levels/castle.qmp"});
    EXPECT_EQ(f.started[0].folder, "/opt/tessellate/");

    f.document.saveResult = false; // cancelled in the unknown-tile check
    f.frame->onCommand(cmd::SaveToBb1);
    EXPECT_EQ(f.started.size(), 1u);

    FrameFixture untitled;
    untitled.create();
    untitled.frame->onCommand(cmd::SaveToBb1); // no name chosen
    EXPECT_TRUE(untitled.started.empty());
    // The untitled level asked the chooser for a name once; it got none, so no converter was
    // started.
    EXPECT_EQ(untitled.chooser.suggested.size(), 1u);
}

TEST(MainWindow, HelpOpensTheTopicPageOrSaysWhyNot)
{
    FrameFixture f;
    f.create();
    // Both help commands open the Index page.
    f.frame->onCommand(cmd::HelpIndex);
    f.frame->onCommand(cmd::HelpContents);
    EXPECT_EQ(f.opened, (std::vector<std::string>{"/opt/tessellate/TSLHelp/Index.htm",
                                                  "/opt/tessellate/TSLHelp/Index.htm"}));
    EXPECT_TRUE(f.prompter.shown.empty());
    f.openerWorks = false;
    f.frame->showHelp("View_Layer");
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].text,
              "Could not find a WWW-browser to open the help file \"/opt/tessellate/TSLHelp/View_Layer.htm\".\n"
              "You need to install a web browser to view the TSL Help files.");

    // With the compiled-help setting there is no viewer on this platform: nothing happens.
    std::vector<std::string> none;
    // A separate launcher, because the fixture's launcher has the compiled-help setting off.
    HelpLauncher compiled("/opt/tessellate/", true, f.prompter, [&](const std::string& p) {
        none.push_back(p);
        return true;
    });
    compiled.help("Index");
    EXPECT_TRUE(none.empty());
}

TEST(MainWindow, TitleShowsTheLevelAndItsModifiedState)
{
    FrameFixture f;
    f.create();
    // "[*]" is where Qt shows the modified mark, and only while windowModified is set.
    EXPECT_EQ(f.frame->windowTitle().toStdString(), "Fennick - Untitled[*]");
    EXPECT_FALSE(f.frame->isWindowModified());
    f.document.modified = true;
    f.frame->updateTitle();
    EXPECT_TRUE(f.frame->isWindowModified());
    f.frame->session().openFile("/levels/castle.qmp"); // asks; the default answer is No
    EXPECT_EQ(f.frame->windowTitle().toStdString(), "Fennick - castle.qmp[*]");
    EXPECT_FALSE(f.frame->isWindowModified());
    // The opened file heads the recent list as "&1 castle.qmp"; slots without a file are hidden.
    EXPECT_EQ(f.frame->menus().action(cmd::FileMru1)->text().toStdString(), "&1 castle.qmp");
    EXPECT_TRUE(f.frame->menus().action(cmd::FileMru1)->isVisible());
    EXPECT_FALSE(f.frame->menus().action(cmd::FileMru1 + 1)->isVisible());
}

TEST(MainWindow, ADroppedLevelFileIsOpenedAfterTheSaveQuestion)
{
    FrameFixture f;
    f.create();
    f.frame->show();
    f.document.modified = true;
    // The first drop's save question is cancelled; the second is answered No, so the level is
    // opened without saving.
    f.prompter.answers = {PromptAnswer::Cancel, PromptAnswer::No};
    auto drop = [&](const QString& path) {
        // Only the local file leads to an open call; openDroppedFiles returns true for both drops.
        EXPECT_TRUE(f.frame->openDroppedFiles({QUrl(QStringLiteral("https://example.org/x.qmp")),
                                               QUrl::fromLocalFile(path)}));
    };
    drop(QStringLiteral("/levels/dropped.qmp"));
    EXPECT_TRUE(f.document.calls.empty()); // cancelled: the level stays
    EXPECT_EQ(f.prompter.shown.size(), 1u);
    drop(QStringLiteral("/levels/dropped.qmp"));
    EXPECT_EQ(f.document.calls, std::vector<std::string>{"open /levels/dropped.qmp"});
    EXPECT_EQ(f.frame->windowTitle().toStdString(), "Fennick - dropped.qmp[*]");
}

TEST(MainWindow, ClosingAModifiedLevelCanBeCancelled)
{
    FrameFixture f;
    f.create();
    f.frame->show();
    f.document.modified = true;
    f.prompter.answers = {PromptAnswer::Cancel};
    // close() returns false when the question is cancelled, and the layout is written only once a
    // close goes through.
    EXPECT_FALSE(f.frame->close());
    EXPECT_TRUE(f.frame->isVisible());
    EXPECT_EQ(f.settings.readString("Layout", "WindowPos", ""), ""); // nothing written yet
    f.prompter.answers = {PromptAnswer::No};
    EXPECT_TRUE(f.frame->close());
}

TEST(MainWindow, HoverMovesTheActiveViewAndItsKeys)
{
    FrameFixture f;
    f.create();
    f.showWithClientSize(1024, 700);
    QApplication::setActiveWindow(f.frame.get());
    auto moveOver = [](QWidget* w) {
        // With a 1024 x 700 client area, (60, 60) lies inside each of the views.
        const QPointF p(60, 60);
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    moveOver(&f.frame->layerView());
    EXPECT_EQ(f.frame->hoverTracker().activeView(), &f.frame->layerView());
    moveOver(&f.frame->tilesView());
    EXPECT_EQ(f.frame->hoverTracker().activeView(), &f.frame->tilesView());
    // Hovering moves the hot mark and the keyboard focus along with the active view.
    EXPECT_TRUE(f.frame->tilesView().isHot());
    EXPECT_FALSE(f.frame->layerView().isHot());
    EXPECT_EQ(QApplication::focusWidget(), &f.frame->tilesView());
    EXPECT_EQ(f.frame->hoverTracker().views().size(), 4u);
}

// Choosing a recent entry opens that file and moves it to the front; the
// others keep their order, in the menu and in the settings.
TEST(MainWindow, ARecentEntryOpensThroughItsMenuCommand)
{
    FrameFixture f;
    const std::vector<std::string> stored = {"/levels/a.qmp", "/levels/b.qmp", "/levels/c.qmp"};
    // Keys File1, File2, ... hold the recent list in order.
    for (std::size_t i = 0; i < stored.size(); ++i)
        f.settings.writeString("Recent File List", "File" + std::to_string(i + 1), stored[i]);
    f.create();
    // FileMru1 + 1 is the second entry, b.qmp.
    f.frame->onCommand(cmd::FileMru1 + 1);
    EXPECT_EQ(f.document.calls, std::vector<std::string>{"open /levels/b.qmp"});
    const std::vector<std::string> wanted = {"/levels/b.qmp", "/levels/a.qmp", "/levels/c.qmp"};
    EXPECT_EQ(f.frame->recentFiles().files(), wanted);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_EQ(f.settings.readString("Recent File List", "File" + std::to_string(i + 1), ""), wanted[i]);
    EXPECT_EQ(f.frame->windowTitle().toStdString(), "Fennick - b.qmp[*]");
}

// Without a window manager nobody hands the keys back after a modal dialog:
// the frame does, to the view that had them.
TEST(MainWindow, KeysReachTheActiveViewAfterADialogCloses)
{
    FrameFixture f;
    f.create();
    f.showWithClientSize(1024, 700);
    f.frame->activateWindow();
    f.frame->layerView().setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &f.frame->layerView());

    const auto closeTheDialog = [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->close();
    };
    for (const char* kind : {"message box", "dialog"}) {
        SCOPED_TRACE(kind);
        // The zero timer fires inside the dialog's own event loop and closes it, so the call below
        // returns.
        QTimer::singleShot(0, closeTheDialog);
        if (std::string(kind) == "message box") {
            QMessageBox::information(f.frame.get(), QStringLiteral("Tessellate"), QStringLiteral("Done"));
        } else {
            QDialog dialog(f.frame.get());
            dialog.exec();
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), f.frame.get());
        EXPECT_EQ(QApplication::focusWidget(), &f.frame->layerView());
        // A key goes where the application sends it: to the focus widget.
        const int before = f.frame->currentLayer();
        // A null widget makes QTest send the key to the application's focus widget. The digit
        // chosen always names a layer other than the current one, so the change shows: layer 4
        // goes to index 1, then index 1 goes to index 2.
        QTest::keyClick(static_cast<QWidget*>(nullptr), before == 1 ? Qt::Key_3 : Qt::Key_2);
        EXPECT_EQ(f.frame->currentLayer(), before == 1 ? 2 : 1);
    }
}

} // namespace
} // namespace tsl
