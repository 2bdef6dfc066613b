// Help: the page path of a topic, the browser failure message, the compiled
// help viewer's window placement and its load-once rule.
#include "app/HelpBrowserWindow.h"
#include "app/HelpLauncher.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsl {
namespace {

struct OpenerFixture {
    test::ScriptedPrompter prompter;
    std::vector<std::string> opened;
    bool opens = true;
    HelpLauncher::Opener opener()
    {
        return [this](const std::string& path) {
            opened.push_back(path);
            return opens;
        };
    }
};

TEST(Help, OpensTheTopicPageOfTheHelpFolder)
{
    OpenerFixture f;
    HelpLauncher help("/opt/tessellate/", false, f.prompter, f.opener());
    help.help("Index");
    help.help("View_AnimTiles");
    EXPECT_EQ(f.opened, (std::vector<std::string>{"/opt/tessellate/TSLHelp/Index.htm",
                                                  "/opt/tessellate/TSLHelp/View_AnimTiles.htm"}));
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(Help, SaysSoWhenNoProgramCanOpenThePage)
{
    OpenerFixture f;
    f.opens = false;
    HelpLauncher help("/home/me/fennick/", false, f.prompter, f.opener());
    help.help("srEvents");
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].text,
              "Could not find a WWW-browser to open the help file \"/home/me/fennick/TSLHelp/srEvents.htm\".\n"
              "You need to install a web browser to view the TSL Help files.");
    EXPECT_FALSE(f.prompter.shown[0].question);

    // Nothing is remembered: the next request tries again.
    f.opens = true;
    help.help("srEvents");
    EXPECT_EQ(f.opened.size(), 2u);
    EXPECT_EQ(f.prompter.shown.size(), 1u);
}

TEST(Help, WindowIsDockedAtTheRightOfTheWorkArea)
{
    struct Case {
        HelpWindowRect workArea;
        HelpWindowRect window;
    };
    const Case cases[] = {
        {{0, 0, 1024, 738}, {314, 10, 1014, 728}},
        {{0, 0, 1280, 1024}, {570, 10, 1270, 1014}},
        // A panel on the left and on top moves the work area's origin.
        {{64, 24, 1920, 1080}, {1210, 34, 1910, 1070}},
        // A second screen to the left of the first.
        {{-1280, 0, 0, 1024}, {-710, 10, -10, 1014}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpWindowPlacement(c.workArea), c.window) << c.workArea.left << "," << c.workArea.right;
}

// A viewer that records the calls the editor makes.
class RecordingViewer : public HtmlHelpViewer {
public:
    bool loads = true;
    bool hasTagDefault = true;
    int loadCalls = 0;
    std::vector<std::string> calls;
    HelpWindowType setType;

    bool load() override
    {
        ++loadCalls;
        return loads;
    }
    bool getWindowType(const std::string& fileAndType, HelpWindowType& type) override
    {
        calls.push_back("get " + fileAndType);
        if (!hasTagDefault)
            return false;
        type.typeName = "tagDefault";
        type.position = {1, 2, 3, 4};
        type.navigationExpanded = true;
        type.opaque = 77;
        return true;
    }
    void setWindowType(const std::string& file, const HelpWindowType& type) override
    {
        calls.push_back("set " + file);
        setType = type;
    }
    HelpWindowHandle displayTopic(const std::string& fileAndWindow, const std::string& page) override
    {
        calls.push_back("display " + fileAndWindow + " " + page);
        return 4242;
    }
};

TEST(Help, CompiledHelpDerivesTheDockedWindowTypeAndShowsTheTopic)
{
    for (bool hasTagDefault : {true, false}) {
        OpenerFixture f;
        RecordingViewer viewer;
        viewer.hasTagDefault = hasTagDefault;
        HelpLauncher help("/opt/tessellate/", true, f.prompter, f.opener());
        help.useHtmlHelpViewer(viewer, [] { return HelpWindowRect{0, 0, 1024, 738}; });

        help.help("LevelProperties");

        EXPECT_EQ(viewer.calls, (std::vector<std::string>{
                                    "get /opt/tessellate/TSLHelp/TSL.chm >tagDefault",
                                    "set /opt/tessellate/TSLHelp/TSL.chm",
                                    "display /opt/tessellate/TSLHelp/TSL.chm >Default LevelProperties.htm",
                                }));
        EXPECT_EQ(viewer.setType.typeName, "Default");
        EXPECT_EQ(viewer.setType.position, (HelpWindowRect{314, 10, 1014, 728}));
        EXPECT_TRUE(viewer.setType.positionValid);
        EXPECT_TRUE(viewer.setType.expansionValid);
        EXPECT_FALSE(viewer.setType.navigationExpanded);
        // The rest of the help file's own definition is passed back untouched.
        EXPECT_EQ(viewer.setType.opaque, hasTagDefault ? 77u : 0u);
        EXPECT_EQ(help.lastHelpWindow(), 4242u);
        EXPECT_TRUE(f.opened.empty()) << "compiled help never falls back to the loose pages";
        EXPECT_TRUE(f.prompter.shown.empty());
    }
}

TEST(Help, MissingViewerIsTriedOnceAndHelpThenDoesNothing)
{
    OpenerFixture f;
    RecordingViewer viewer;
    viewer.loads = false;
    HelpLauncher help("/opt/tessellate/", true, f.prompter, f.opener());
    help.useHtmlHelpViewer(viewer, [] { return HelpWindowRect{0, 0, 1024, 738}; });

    help.help("Index");
    help.help("View_Tiles");

    EXPECT_EQ(viewer.loadCalls, 1);
    EXPECT_TRUE(viewer.calls.empty());
    EXPECT_EQ(help.lastHelpWindow(), 0u);
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(Help, OnLinuxTheCompiledHelpSettingShowsNothing)
{
    OpenerFixture f;
    HelpLauncher help("/opt/tessellate/", true, f.prompter, f.opener());
    help.help("Index");
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(help.lastHelpWindow(), 0u);
}

TEST(Help, DesktopWithoutAnyHandlerGivesTheBrowserMessage)
{
    // The offscreen platform has no desktop services at all, which is what a
    // machine without any browser or xdg-open looks like to the editor.
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "would start a real browser";
    test::ScriptedPrompter prompter;
    HelpLauncher help("/opt/tessellate/", false, prompter);
    help.help("View_Parallax");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, HelpLauncher::browserFailure("/opt/tessellate/TSLHelp/View_Parallax.htm"));
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

// No web browser on the machine: F1 and the Help buttons show the bundled
// page in the editor's own window, whose links lead to the other pages.
TEST(Help, WithoutABrowserThePagesShowInTheBuiltInWindow)
{
    OpenerFixture f;
    f.opens = false;
    QWidget owner;
    HelpLauncher help(std::string(TESSELLATE_SOURCE_DIR) + "/data/", false, f.prompter, f.opener());
    help.setBuiltInViewer(builtInHelpViewer(&owner));
    help.help("Index");
    EXPECT_TRUE(f.prompter.shown.empty());
    const auto windows = owner.findChildren<HelpBrowserWindow*>();
    ASSERT_EQ(windows.size(), 1);
    HelpBrowserWindow* window = windows.front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    QTextBrowser* browser = window->browser();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("Index.htm"));

    // A click on the contents' link to the layer view's page.
    QApplication::processEvents();
    const QTextCursor link = browser->document()->find(QStringLiteral("The layer view"));
    ASSERT_FALSE(link.isNull());
    QTextCursor inside(browser->document());
    inside.setPosition(link.selectionStart() + 3);
    const QPoint point = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("View_Layer.htm"));
    EXPECT_NE(browser->toPlainText().indexOf(QStringLiteral("layer")), -1);

    // The next topic goes to the same window; Back returns to the contents.
    help.help("srEvents");
    EXPECT_EQ(owner.findChildren<HelpBrowserWindow*>().size(), 1);
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("srEvents.htm"));
    browser->backward();
    EXPECT_EQ(browser->source().fileName(), QStringLiteral("View_Layer.htm"));

    // A Help button of a modal dialog: the window is the dialog's, so the
    // dialog does not keep the mouse and keys from it.
    QDialog dialog(&owner);
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    help.help("SetEvent");
    const auto shown = dialog.findChildren<HelpBrowserWindow*>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->isVisible());
    EXPECT_EQ(shown.front()->browser()->source().fileName(), QStringLiteral("SetEvent.htm"));
    dialog.close();

    // A topic without a page: the message, as before.
    help.help("NoSuchTopic");
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].text.find("NoSuchTopic.htm"), std::string::npos);
}

} // namespace
} // namespace tsl
