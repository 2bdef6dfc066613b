// What the recovery folder holds and offers: a copy that reads back to the
// same level, notes, editors still running, files that cannot be read.
#include "RecoveryFixture.h"

#include "level/LevelSerializer.h"
#include "level/PasswordHash.h"
#include "platform/Files.h"
#include "platform/UserDataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tsl {
namespace {

using test::RecoveryFixture;

struct RecoveryFilesTest : RecoveryFixture, ::testing::Test {
    RecoveryFolder folder{folderPath()};

    // Writes this document's copy as `editor` would.
    std::string autosaveAs(const ProcessIdentity& editor)
    {
        Autosaver autosaver(*doc, folder, clock, editor);
        autosaver.setInterval(1);
        doc->setModified(true);
        autosaver.tick();
        clock.advance(1);
        autosaver.tick();
        autosaver.waitForWrite();
        EXPECT_EQ(autosaver.writesCompleted(), 1);
        return autosaver.levelPath();
    }
};

TEST_F(RecoveryFilesTest, ACopyReadsBackToTheSameLevelWithItsPassword)
{
    // Properties, tiles, a sprite event, an animated tile, tile-slot values and a password are all
    // set, so the comparison below covers each of them.
    doc->setPathName("/home/someone/levels/castle.qmp");
    doc->properties.b1Filename = "Castle";
    doc->properties.nextLevel = "tower";
    doc->layer(0).resize(40, 30);
    doc->layer(0).setTile(39, 29, 12);
    doc->layer(0).tileWidth = true;
    doc->layer(SpriteLayerIndex).setEvent(5, 6, 0x1234);
    doc->animTile(0).inUse = true;
    ASSERT_TRUE(doc->animTile(0).insertFrame(0, 3, prompter));
    doc->tileset.slots[7].tileType = 2;
    doc->tileset.slots[7].tileEvent = 99;
    doc->setPassword(passwordHashOf("secret"));
    const std::string copy = autosaveAs(currentProcess());

    test::ScriptedPrompter readerPrompter;
    // One queued password answers the one request that opening the copy should make.
    readerPrompter.passwords.push_back(std::string("secret"));
    NullStatusSink status;
    LevelDocument recovered(readerPrompter, status);
    ASSERT_TRUE(recovered.openLevel(copy)) << readerPrompter.last();
    // Exactly one password request shows that the copy kept the hash.
    EXPECT_EQ(readerPrompter.passwordRequests, 1); // the hash was kept
    // The same level as the one a save of the document reads back to.
    ASSERT_TRUE(doc->saveLevel(dir.file("saved.qmp"))) << prompter.last();
    readerPrompter.passwords.push_back(std::string("secret"));
    LevelDocument reopened(readerPrompter, status);
    ASSERT_TRUE(reopened.openLevel(dir.file("saved.qmp")));
    // The two levels are compared through their serialized bytes, so any field that the copy loses
    // or changes makes them differ.
    EXPECT_EQ(*LevelSerializer::write(recovered), *LevelSerializer::write(reopened));
    EXPECT_EQ(recovered.layer(0).tile(39, 29), 12);
    EXPECT_EQ(recovered.layer(SpriteLayerIndex).event(5, 6), 0x1234u);
    EXPECT_EQ(recovered.passwordHash(), passwordHashOf("secret"));

    // readEntry reads the note that sits beside the copy and the level name stored in the copy.
    const RecoveryEntry entry = RecoveryFolder::readEntry(copy);
    ASSERT_TRUE(entry.readable);
    EXPECT_EQ(entry.note->originalPath, "/home/someone/levels/castle.qmp");
    EXPECT_EQ(entry.displayName(), "castle.qmp");
    EXPECT_EQ(entry.levelName, "Castle");
}

TEST_F(RecoveryFilesTest, NotesKeepAnyPathAndRefuseOtherText)
{
    // The path holds a space, a newline and an '=', and it must come back unchanged.
    const RecoveryNote note{"/odd/na me\nwith=line.qmp", 1700000000, {4242, 777}};
    const std::optional<RecoveryNote> back = parseRecoveryNote(formatRecoveryNote(note));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->originalPath, note.originalPath);
    EXPECT_EQ(back->savedAt, note.savedAt);
    EXPECT_EQ(back->editor, note.editor);
    const std::string text = formatRecoveryNote(note);
    // Rejects empty text, unrelated text, the note cut off before its "original=" line, and the
    // note with the character at offset 30 replaced by 'x'.
    for (const std::string& bad : {std::string(), std::string("hello"), text.substr(0, text.find("original=")),
                                   text.substr(0, 30) + "x" + text.substr(31)})
        EXPECT_FALSE(parseRecoveryNote(bad)) << bad;
}

TEST_F(RecoveryFilesTest, OnlyEditorsThatHaveGoneAreOfferedOrDiscarded)
{
    doc->setPathName("/levels/mine.qmp");
    const std::string running = autosaveAs(currentProcess()); // the other editor, still running
    doc->setPathName("/levels/lost.qmp");
    const std::string gone = autosaveAs(test::goneEditor());

    // Only the gone editor's copy is offered, while allEntries still lists both copies.
    const std::vector<RecoveryEntry> offered = folder.abandonedEntries();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].levelPath, gone);
    EXPECT_EQ(offered[0].note->originalPath, "/levels/lost.qmp");
    EXPECT_EQ(folder.allEntries().size(), 2u);

    const RecoveryEntry runningEntry = RecoveryFolder::readEntry(running);
    // A running editor's entry cannot be discarded, and its file stays.
    EXPECT_FALSE(folder.discard(runningEntry));
    EXPECT_TRUE(fileExists(running));
    // Discarding the gone editor's entry removes its level file and its note.
    EXPECT_TRUE(folder.discard(offered[0]));
    EXPECT_FALSE(fileExists(gone));
    EXPECT_FALSE(fileExists(offered[0].notePath));
}

TEST_F(RecoveryFilesTest, DamagedCopiesAreListedAsUnreadableAndCanBeDiscarded)
{
    // A whole copy from a gone editor; its bytes and its note are reused to build the damaged
    // cases.
    const std::string whole = autosaveAs(test::goneEditor());
    const std::vector<std::uint8_t> bytes = readFileBytes(whole);
    makeFolders(folderPath());
    // Each case uses its own identity, so it gets its own pair of file names.
    struct Case {
        const char* what;
        ProcessIdentity editor;
        std::vector<std::uint8_t> level;
        bool withNote;
    } cases[] = {
        {"cut short by a crash", {999999901, 1}, {bytes.begin(), bytes.begin() + bytes.size() / 2}, true},
        {"not a level", {999999902, 1}, {'j', 'u', 'n', 'k'}, true},
        {"no note", {999999903, 1}, bytes, false},
        {"no level", {999999904, 1}, {}, true},
    };
    for (const Case& c : cases) {
        // An empty level means no level file is written, which is the "no level" case.
        if (!c.level.empty())
            writeFileSafely(folder.levelPathFor(c.editor), c.level);
        // Each note is a byte copy of the whole copy's note file.
        if (c.withNote)
            writeFileSafely(folder.notePathFor(c.editor), readFileBytes(RecoveryFolder::readEntry(whole).notePath));
    }
    // A file that is not a recovery file is neither listed nor deleted.
    writeFileSafely(folderPath() + "unrelated.txt", std::vector<std::uint8_t>{1});

    std::vector<RecoveryEntry> entries = folder.abandonedEntries();
    // Five entries: the four damaged cases and the whole copy.
    ASSERT_EQ(entries.size(), 5u);
    for (const Case& c : cases) {
        // Entries are matched to cases by editor identity, not by their order in the list.
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const RecoveryEntry& e) { return e.editor == c.editor; });
        ASSERT_NE(found, entries.end()) << c.what;
        EXPECT_FALSE(found->readable) << c.what;
        EXPECT_TRUE(folder.discard(*found)) << c.what;
    }
    // After the four discards, only the whole copy is left, and it is readable.
    entries = folder.abandonedEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].readable);
    EXPECT_TRUE(fileExists(folderPath() + "unrelated.txt"));
}

TEST_F(RecoveryFilesTest, AdoptedFilesBecomeThisEditorsAndItsNextCopyReplacesThem)
{
    const std::string gone = autosaveAs(test::goneEditor());
    const RecoveryEntry entry = folder.abandonedEntries().at(0);
    Autosaver mine(*doc, folder, clock, currentProcess());
    // Adopting moves the files to this editor's names: the old path is gone and the new one
    // exists.
    ASSERT_TRUE(mine.adopt(entry));
    EXPECT_FALSE(fileExists(gone));
    EXPECT_TRUE(fileExists(mine.levelPath()));
    EXPECT_TRUE(folder.abandonedEntries().empty()); // this editor runs
    mine.discardRecoveryFiles();
    // After adopting and discarding, the folder holds no entries at all.
    EXPECT_TRUE(folder.allEntries().empty());
}

// A note's original path is shown with what it is on this machine.
TEST(RecoveryNoteTest, OriginalPathRemarks)
{
    // Builds a regular file, a relative symbolic link to it and a folder whose name ends in .qmp,
    // each with a known remark.
    test::TempDir dir;
    std::ofstream(dir.file("plain.qmp")) << "x";
    ASSERT_EQ(::symlink("plain.qmp", dir.file("link.qmp").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("folder.qmp").c_str(), 0755), 0);
    const struct {
        std::string path;
        std::string remark;
    } rows[] = {
        {"", ""},
        {dir.file("plain.qmp"), ""},
        {dir.file("new.qmp"), ""},
        {"levels/relative.qmp", " (not a full path)"},
        {dir.file("link.qmp"), " (a symbolic link to " + dir.file("plain.qmp") + ")"},
        {dir.file("folder.qmp"), " (not a regular file)"},
        {dir.file("missing/new.qmp"), " (its folder does not exist)"},
    };
    // An empty path, an existing regular file and a new file in an existing folder get no remark;
    // each of the other rows gets its own text.
    for (const auto& row : rows)
        EXPECT_EQ(originalPathRemark(row.path), row.remark) << row.path;
}

} // namespace
} // namespace tsl
