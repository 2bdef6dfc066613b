// The recovery offer: where the folder is, the dialog's three answers, and
// a recovered level in the editor.
#include "../RecoveryFixture.h"

#include "app/AboutDialog.h"
#include "app/AutosaveDriver.h"
#include "app/EditorApplication.h"
#include "app/FrameStatusBar.h"
#include "app/MainWindow.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryLocation.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/UserDataFolder.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace tsl {
namespace {

using test::RecoveryFixture;

struct RecoveryDialogTest : RecoveryFixture, ::testing::Test {
    RecoveryFolder folder{folderPath()};

    // Leaves a copy of the document as an editor that has gone (one start
    // time per editor) would.
    std::string leaveCopy(const std::string& original, std::uint64_t editor)
    {
        ProcessIdentity gone = test::goneEditor();
        gone.startTime += editor;
        doc->setPathName(original);
        Autosaver autosaver(*doc, folder, clock, gone);
        autosaver.setInterval(1);
        doc->setModified(true);
        autosaver.tick();
        clock.advance(1);
        autosaver.tick();
        autosaver.waitForWrite();
        return autosaver.levelPath();
    }
};

TEST_F(RecoveryDialogTest, TheEditorAndTheCommandLineToolUseOneFolder)
{
    EXPECT_EQ(appRecoveryFolder(), recoveryFolderFromEnvironment());
    EXPECT_EQ(appRecoveryFolder(), folderPath());
    AboutDialog about;
    const QLabel* label = about.findChild<QLabel*>(QStringLiteral("recoveryFolder"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QString::fromStdString(folderPath())));
}

TEST_F(RecoveryDialogTest, DiscardDeletesLaterKeepsRecoverOpens)
{
    const std::string first = leaveCopy("/levels/first.qmp", 1);
    const std::string second = leaveCopy("/levels/second.qmp", 2);
    makeFolders(folderPath());
    writeFileSafely(folder.levelPathFor({999999906, 1}), std::vector<std::uint8_t>{'x'});

    std::vector<std::string> recovered;
    bool recoverSucceeds = false;
    RecoveryDialog dialog(folder, folder.abandonedEntries(), [&](const RecoveryEntry& entry) {
        recovered.push_back(entry.levelPath);
        return recoverSucceeds;
    });
    ASSERT_EQ(dialog.list()->topLevelItemCount(), 3);

    // The damaged copy: shown as such, cannot be recovered, can be discarded.
    const auto row = [&](const std::string& path) {
        for (std::size_t i = 0; i < dialog.entries().size(); ++i)
            if (dialog.entries()[i].levelPath == path)
                return static_cast<int>(i);
        return -1;
    };
    const int damaged = row(folder.levelPathFor({999999906, 1}));
    ASSERT_GE(damaged, 0);
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(damaged));
    EXPECT_TRUE(dialog.list()->currentItem()->text(0).contains(QStringLiteral("cannot be read")));
    EXPECT_FALSE(dialog.recoverButton()->isEnabled());
    dialog.discardButton()->click();
    EXPECT_FALSE(fileExists(folder.levelPathFor({999999906, 1})));
    EXPECT_EQ(dialog.list()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Discard of a readable copy.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(row(first)));
    EXPECT_EQ(dialog.list()->currentItem()->text(1), QStringLiteral("/levels/first.qmp (its folder does not exist)"));
    dialog.discardButton()->click();
    EXPECT_FALSE(fileExists(first));
    EXPECT_TRUE(fileExists(second));

    // Recover that fails (a cancelled password) keeps the entry; one that works closes.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(row(second)));
    dialog.recoverButton()->click();
    EXPECT_EQ(dialog.entries().size(), 1u);
    recoverSucceeds = true;
    dialog.recoverButton()->click();
    EXPECT_EQ(recovered, (std::vector<std::string>{second, second}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Later keeps every file.
    const std::string third = leaveCopy("/levels/third.qmp", 3);
    RecoveryDialog later(folder, folder.abandonedEntries(), [](const RecoveryEntry&) { return true; });
    later.laterButton()->click();
    EXPECT_EQ(later.result(), QDialog::Rejected);
    EXPECT_TRUE(fileExists(third));
    EXPECT_TRUE(fileExists(second));
}

// An editor with the recovery offer answered by `dialogAction`.
struct RecoveringEditor {
    RecoveringEditor(const std::string& folder, Prompter& prompter, Clock& clock,
                     std::function<void(RecoveryDialog&)> dialogAction)
    {
        env.programFolder = folder;
        env.screen = ScreenInfo{1280, 1024, 24};
        env.prompter = &prompter;
        env.settings = &settings;
        env.machineHtmlHelp = "";
        env.clock = &clock;
        env.showWindow = false;
        env.startIdleTimer = false;
        env.recoveryDialog = std::move(dialogAction);
        app = std::make_unique<EditorApplication>(env);
    }
    MemorySettingsStore settings;
    AppEnvironment env;
    std::unique_ptr<EditorApplication> app;
};

TEST_F(RecoveryDialogTest, RecoverOpensTheLevelUnderItsOriginalNameMarkedModified)
{
    std::ofstream(dir.file("QMP.ini")) << "[srEvents]\nAmount=0\n";
    const std::string original = dir.file("castle.qmp");
    doc->layer(SpriteLayerIndex).setTile(4, 5, 6);
    leaveCopy(original, 1);

    int offered = 0;
    prompter.answers = {PromptAnswer::Yes}; // Save may write the original file
    RecoveringEditor editor(dir.path(), prompter, clock, [&](RecoveryDialog& dialog) {
        ++offered;
        ASSERT_EQ(dialog.entries().size(), 1u);
        dialog.recoverButton()->click();
    });
    EditorApplication& app = *editor.app;
    ASSERT_FALSE(app.initInstance(std::nullopt));
    EXPECT_EQ(offered, 1);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, confirmOriginalPathText(original));
    EXPECT_NE(prompter.shown.back().text.find(original + "\n\nShould Save write the level there?"), std::string::npos);
    LevelDocument& level = *app.document();
    EXPECT_EQ(level.pathName(), original);
    EXPECT_TRUE(level.isModified());
    EXPECT_EQ(level.layer(SpriteLayerIndex).tile(4, 5), 6);
    EXPECT_EQ(app.frame()->status().paneText(0), "Ready"); // no reading or cache text stays behind
    // The copy is now this editor's: not offered again, replaced by its next copy.
    EXPECT_TRUE(folder.abandonedEntries().empty());
    Autosaver& autosaver = app.autosave()->autosaver();
    EXPECT_TRUE(fileExists(autosaver.levelPath()));

    // Save writes the original and deletes the copy.
    ASSERT_TRUE(level.saveLevel(level.pathName())) << prompter.last();
    EXPECT_TRUE(fileExists(original));
    autosaver.tick();
    EXPECT_FALSE(fileExists(autosaver.levelPath()));
    app.exitInstance();
}

// A note is a file anyone could have written: a path that is a link (or
// one the user may not write) is shown as such, and a level whose path the
// user does not confirm stays without one, so Save asks for a name.
TEST_F(RecoveryDialogTest, AnOriginalPathIsUsedOnlyWhenTheUserConfirmsIt)
{
    std::ofstream(dir.file("QMP.ini")) << "[srEvents]\nAmount=0\n";
    std::ofstream(dir.file("elsewhere.qmp")) << "someone else's file";
    ASSERT_EQ(::symlink(dir.file("elsewhere.qmp").c_str(), dir.file("aimed.qmp").c_str()), 0);
    leaveCopy(dir.file("aimed.qmp"), 1);

    QString shownOriginal;
    prompter.answers = {PromptAnswer::No};
    RecoveringEditor editor(dir.path(), prompter, clock, [&](RecoveryDialog& dialog) {
        shownOriginal = dialog.list()->topLevelItem(0)->text(1);
        dialog.recoverButton()->click();
    });
    ASSERT_FALSE(editor.app->initInstance(std::nullopt));
    EXPECT_EQ(shownOriginal.toStdString(), dir.file("aimed.qmp") + " (a symbolic link to " + dir.file("elsewhere.qmp") + ")");
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_NE(prompter.shown.back().text.find("(a symbolic link to"), std::string::npos) << prompter.last();
    EXPECT_EQ(prompter.shown.back().enterAnswer, PromptAnswer::No); // a link is kept only by a deliberate Yes
    EXPECT_EQ(editor.app->document()->pathName(), "");
    EXPECT_TRUE(editor.app->document()->isModified());
    std::ifstream kept(dir.file("elsewhere.qmp"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's file");
    editor.app->exitInstance();
}

TEST_F(RecoveryDialogTest, TheIntervalIsAUserSetting)
{
    MemorySettingsStore settings;
    AutosaveDriver driver(*doc, folderPath(), clock, settings, {});
    EXPECT_EQ(driver.intervalSeconds(), 120);
    EXPECT_EQ(driver.autosaver().interval(), 120000u);
    driver.setIntervalSeconds(5);
    EXPECT_EQ(settings.readInt("Autosave", "IntervalSeconds", -1), 5);
    AutosaveDriver next(*doc, folderPath(), clock, settings, {});
    EXPECT_EQ(next.autosaver().interval(), 5000u);
}

} // namespace
} // namespace tsl
