#include "FakeFrameDocument.h"
#include "app/DocumentSession.h"
#include "platform/Files.h"
#include "platform/PathNames.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

using test::FakeFileChooser;
using test::FakeFrameDocument;
using test::ScriptedPrompter;

struct Session {
    FakeFrameDocument document;
    ScriptedPrompter prompter;
    FakeFileChooser chooser;
    MemorySettingsStore settings;
    RecentFileList recent{settings};
    DocumentSession session{document, prompter, chooser, recent};
    int changes = 0;
    Session() { session.changed = [this] { ++changes; }; }
};

TEST(DocumentSession, ModifiedLevelAsksBeforeItIsReplaced)
{
    // Each way a level is replaced or closed asks the same question.
    struct Action { const char* name; std::function<bool(Session&)> run; };
    const Action actions[] = {
        {"New", [](Session& s) { return s.session.fileNew(); }},
        {"Open", [](Session& s) { s.chooser.toOpen.push_back("/levels/b.qmp"); return s.session.fileOpen(); }},
        {"dropped or recent file", [](Session& s) { return s.session.openFile("/levels/b.qmp"); }},
        {"close", [](Session& s) { return s.session.canClose(); }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        {   // Cancel keeps everything as it was.
            Session s;
            s.document.path = "/levels/a.qmp";
            s.document.modified = true;
            s.prompter.answers = {PromptAnswer::Cancel};
            EXPECT_FALSE(action.run(s));
            ASSERT_EQ(s.prompter.shown.size(), 1u);
            EXPECT_EQ(s.prompter.shown[0].text, "Save changes to /levels/a.qmp?\n");
            EXPECT_EQ(s.prompter.shown[0].buttons, PromptButtons::YesNoCancel);
            EXPECT_TRUE(s.document.calls.empty());
            EXPECT_TRUE(s.document.modified);
            EXPECT_EQ(s.chooser.openRequests, 0);
        }
        {   // No goes on without saving.
            Session s;
            s.document.path = "/levels/a.qmp";
            s.document.modified = true;
            s.prompter.answers = {PromptAnswer::No};
            EXPECT_TRUE(action.run(s));
            for (const std::string& call : s.document.calls)
                EXPECT_NE(call.rfind("save", 0), 0u) << call;
        }
        {   // Yes saves first; a save that is cancelled keeps the level open.
            Session s;
            s.document.path = "/levels/a.qmp";
            s.document.modified = true;
            s.document.saveResult = false;
            s.prompter.answers = {PromptAnswer::Yes};
            EXPECT_FALSE(action.run(s));
            EXPECT_EQ(s.document.calls, std::vector<std::string>{"save /levels/a.qmp"});
            EXPECT_EQ(s.document.path, "/levels/a.qmp");
        }
        {   // An unmodified level is replaced without a question.
            Session s;
            s.chooser.toOpen.push_back("/levels/b.qmp");
            EXPECT_TRUE(action.run(s));
            EXPECT_TRUE(s.prompter.shown.empty());
        }
    }
}

TEST(DocumentSession, YesOnAnUntitledLevelAsksForANameAndThenGoesOn)
{
    Session s;
    s.document.modified = true;
    s.prompter.answers = {PromptAnswer::Yes};
    s.chooser.toSave.push_back("/levels/new level");
    EXPECT_TRUE(s.session.fileNew());
    EXPECT_EQ(s.prompter.shown[0].text, "Save changes to Untitled?\n");
    ASSERT_EQ(s.chooser.suggested.size(), 1u);
    EXPECT_EQ(fileNameOf(s.chooser.suggested[0]), "Untitled.qmp");
    EXPECT_EQ(s.document.calls, (std::vector<std::string>{"save /levels/new level.qmp", "new"}));
}

// The file dialog resolves a bare name against the current folder, which
// is the program folder: a new level would be offered a place beside the
// executables.
TEST(DocumentSession, SaveAsForANewLevelStartsWhereTheLastLevelWasOrAtHome)
{
    test::TempDir home, levels;
    std::filesystem::create_directory(levels.file("castle"));
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.path().c_str(), 1);
    Session s;
    s.session.fileSaveAs(); // cancelled
    s.recent.add(levels.file("castle/keep.qmp"));
    s.session.fileSaveAs();
    s.recent.add(levels.file("gone/old.qmp")); // its folder is gone: home again
    s.session.fileSaveAs();
    EXPECT_EQ(s.chooser.suggested, (std::vector<std::string>{home.file("Untitled.qmp"),
                                                             canonicalPath(levels.file("castle/Untitled.qmp")),
                                                             home.file("Untitled.qmp")}));
    if (oldHome)
        ::setenv("HOME", keptHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(DocumentSession, SaveWithoutAPathAsksAndCancelWritesNothing)
{
    Session s;
    s.document.modified = true;
    EXPECT_FALSE(s.session.fileSave());
    EXPECT_EQ(s.chooser.suggested.size(), 1u);
    EXPECT_TRUE(s.document.calls.empty());
    EXPECT_TRUE(s.document.modified);

    s.chooser.toSave.push_back("/levels/x.QMP"); // the extension test ignores case
    EXPECT_TRUE(s.session.fileSave());
    EXPECT_EQ(s.document.calls.back(), "save /levels/x.QMP");
    // With a path, Save writes there without asking; Save As always asks.
    EXPECT_TRUE(s.session.fileSave());
    EXPECT_EQ(s.chooser.suggested.size(), 2u);
    s.chooser.toSave.push_back("/levels/y.qmp");
    EXPECT_TRUE(s.session.fileSaveAs());
    EXPECT_EQ(s.chooser.suggested.back(), "/levels/x.QMP");
    EXPECT_EQ(s.document.path, "/levels/y.qmp");
}

// The window keeps handling its events while a save runs; a close request
// from the window manager must not start the "save changes?" question then.
TEST(DocumentSession, TheProgramCannotCloseWhileASaveRuns)
{
    Session s;
    s.document.path = "/levels/x.qmp";
    s.document.modified = true;
    std::optional<bool> closableDuringSave;
    s.document.duringSave = [&] { closableDuringSave = s.session.canClose(); };
    EXPECT_TRUE(s.session.fileSave());
    EXPECT_EQ(closableDuringSave, false);
    EXPECT_TRUE(s.prompter.shown.empty()) << "no question while saving";
    EXPECT_FALSE(s.session.isSaving());
    EXPECT_TRUE(s.session.canClose());
}

TEST(DocumentSession, RecentFilesKeepFourNewestFirstAndSurviveARestart)
{
    Session s;
    for (const char* p : {"/a.qmp", "/b.qmp", "/c.qmp", "/d.qmp", "/e.qmp", "/c.qmp"})
        s.session.openFile(p);
    EXPECT_EQ(s.recent.files(), (std::vector<std::string>{"/c.qmp", "/e.qmp", "/d.qmp", "/b.qmp"}));
    RecentFileList again(s.settings);
    again.load();
    EXPECT_EQ(again.files(), s.recent.files());
    EXPECT_EQ(s.settings.readString("Recent File List", "File1", ""), "/c.qmp");

    // A recent file that has gone is dropped from the list when it fails to open.
    s.document.openResult = false;
    s.session.openFile("/d.qmp");
    EXPECT_EQ(s.recent.files(), (std::vector<std::string>{"/c.qmp", "/e.qmp", "/b.qmp"}));
}

// However a file is named (a relative name, "..", a link to it), it has one
// entry, stored absolute; a list written with two spellings of one file reads
// back as one entry.
TEST(DocumentSession, RecentFilesNameEachFileOnceAndAbsolute)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    std::ofstream(dir.file("a.qmp")) << "level";
    std::filesystem::create_symlink(dir.file("a.qmp"), dir.file("link.qmp"));
    const std::string canonical = std::filesystem::canonical(dir.file("a.qmp")).string();

    Session s;
    std::filesystem::current_path(dir.path());
    for (const std::string& name : {std::string("a.qmp"), dir.file("sub/../a.qmp"), dir.file("link.qmp")})
        s.session.openFile(name);
    std::filesystem::current_path(std::filesystem::temp_directory_path()); // outlives the test
    EXPECT_EQ(s.recent.files(), std::vector<std::string>{canonical});

    s.settings.writeString("Recent File List", "File2", dir.file("sub/../a.qmp"));
    s.settings.writeString("Recent File List", "File3", "/levels/other.qmp");
    RecentFileList again(s.settings);
    again.load();
    EXPECT_EQ(again.files(), (std::vector<std::string>{canonical, "/levels/other.qmp"}));
}

TEST(DocumentSession, TitleCarriesTheModifiedMark)
{
    Session s;
    EXPECT_EQ(s.session.windowTitle(), "Fennick - Untitled[*]");
    s.session.openFile("/levels/castle.qmp");
    EXPECT_EQ(s.session.windowTitle(), "Fennick - castle.qmp[*]");
    EXPECT_GT(s.changes, 0);
}

} // namespace
} // namespace tsl
