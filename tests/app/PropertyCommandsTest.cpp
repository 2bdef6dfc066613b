// The Layer menu's dialogs as the editor runs them: which layer they open on,
// what reaches the level and the undo history, and the search-and-replace
// profiles written back at exit.
#include "app/EditorApplication.h"
#include "app/MainWindow.h"
#include "commands/CommandIds.h"
#include "dialogs/LayerPropertiesDialog.h"
#include "dialogs/SearchReplaceEventsDialog.h"
#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace tsl {
namespace {

// The members come before `app` because the environment points at them; members are destroyed in
// reverse order, so the application goes first.
struct App {
    test::TempDir folder;
    test::ScriptedPrompter prompter;
    MemorySettingsStore settings;
    ManualClock clock;
    std::unique_ptr<EditorApplication> app;

    App()
    {
        // The INI starts with no search-and-replace profiles, so the one saved below becomes
        // profile 0 and Amount becomes 1.
        std::ofstream(folder.file("QMP.ini")) << "[srEvents]\nAmount=0\n";
        AppEnvironment env;
        env.programFolder = folder.path();
        env.screen = {1280, 1024, 24};
        env.machineHtmlHelp = "";
        env.prompter = &prompter;
        env.settings = &settings;
        env.clock = &clock;
        // The window stays hidden and no idle timer runs, so only the commands below act on the
        // level.
        env.showWindow = false;
        env.startIdleTimer = false;
        app = std::make_unique<EditorApplication>(env);
        EXPECT_EQ(app->initInstance(std::nullopt), std::nullopt);
    }
    MainWindow& frame() { return *app->frame(); }
    LevelDocument& doc() { return *app->document(); }
};

// Runs a command whose modal dialog `work` answers.
template <typename Dialog>
void runWith(MainWindow& frame, int command, std::function<void(Dialog&)> work)
{
    // `seen` shows the command opened a dialog while it ran; capturing it by reference relies on
    // onCommand not returning before that dialog closes.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        work(*dialog);
    });
    // Blocks until `work` closes the dialog.
    frame.onCommand(command);
    EXPECT_TRUE(seen);
}

TEST(PropertyCommands, CtrlEightResizesLayerEightAsOneUndoStep)
{
    App a;
    // Layer command 8 must open with list row 7 selected, because the rows are zero-based.
    runWith<LayerPropertiesDialog>(a.frame(), cmd::layerPropertiesOf(8), [](LayerPropertiesDialog& dialog) {
        EXPECT_EQ(dialog.layerList()->currentIndex(), 7);
        dialog.field(LayerField::Width)->setText(QStringLiteral("12"));
        dialog.accept();
    });
    EXPECT_EQ(a.doc().layer(7).width(), 12u);
    EXPECT_TRUE(a.frame().isWindowModified());
    // One undo restores the width of 10 and clears the modified mark, which shows the resize was a
    // single undo step.
    a.frame().onCommand(cmd::EditUndo);
    EXPECT_EQ(a.doc().layer(7).width(), 10u);
    EXPECT_FALSE(a.frame().isWindowModified());
}

TEST(PropertyCommands, ReplaceEventsServesTheSpriteLayerAndItsProfilesAreWrittenAtExit)
{
    App a;
    EXPECT_TRUE(a.frame().commandState(cmd::LevelProperties).enabled);
    EXPECT_TRUE(a.frame().commandState(cmd::ReplaceEvents).enabled);
    a.frame().setCurrentLayer(0);
    // Replace Events is offered on the sprite layer but not on layer 0.
    EXPECT_FALSE(a.frame().commandState(cmd::ReplaceEvents).enabled);
    a.frame().setCurrentLayer(SpriteLayerIndex);
    runWith<SearchReplaceEventsDialog>(a.frame(), cmd::ReplaceEvents, [](SearchReplaceEventsDialog& dialog) {
        // Saving "Mine" stores the profile even though the dialog is then cancelled.
        dialog.profileBox()->setEditText(QStringLiteral("Mine"));
        dialog.saveButton()->click();
        dialog.cancelButton()->click();
    });
    // The profiles reach QMP.ini only at exit, so the file is read after exitInstance.
    a.app->exitInstance();
    std::ifstream in(a.folder.file("QMP.ini"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Profile 0 carries its name, a replace flag of 0 and a replacement of -1.
    EXPECT_NE(text.find("Amount=1\n0.Description=Mine\n0.ReplaceFlag=0\n0.ReplaceWith=-1\n"), std::string::npos)
        << text;
}

} // namespace
} // namespace tsl
