// Opening and saving through the document, and convert mode's core.
#include "level/LevelConvert.h"
#include "level/LevelSerializer.h"
#include "LevelFileParts.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "LevelTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tsl {
namespace {

using test::DocHarness;

// Reads a whole file as bytes. Binary mode avoids newline translation, so files written before and
// after a failed write can be compared byte for byte. A missing file yields an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(DocumentFileTest, SaveThenOpenTakesPathAndTitle)
{
    test::TempDir dir;
    DocHarness h;
    h.doc->properties.b1Filename = "castle.lev";
    h.doc->layer(2).setTile(1, 1, 44);
    ASSERT_TRUE(h.doc->saveLevel(dir.file("Castle.qmp")));
    EXPECT_FALSE(h.doc->isModified());
    EXPECT_EQ(h.doc->pathName(), dir.file("Castle.qmp"));
    // The title joins the file name and properties.b1Filename with " - ".
    EXPECT_EQ(h.doc->title(), "Castle.qmp - castle.lev");

    DocHarness other;
    ASSERT_TRUE(other.doc->openLevel(dir.file("Castle.qmp")));
    EXPECT_EQ(other.doc->layer(2).tile(1, 1), 44);
    EXPECT_EQ(other.doc->pathName(), dir.file("Castle.qmp"));
    EXPECT_EQ(other.doc->title(), "Castle.qmp - castle.lev");
    EXPECT_FALSE(other.doc->isModified());
}

TEST(DocumentFileTest, FailedOpenLeavesAnUntitledEmptyLevel)
{
    test::TempDir dir;
    // Four bytes of text, so the file exists but is not read as a level.
    std::ofstream(dir.file("bad.qmp"), std::ios::binary) << "junk";
    DocHarness h;
    h.doc->properties.b1Filename = "old";
    ASSERT_TRUE(h.doc->saveLevel(dir.file("old.qmp")));
    // An unsaved edit made after the save. The failed open below must discard it rather than keep
    // it.
    h.doc->layer(1).setTile(0, 0, 5);

    EXPECT_FALSE(h.doc->openLevel(dir.file("bad.qmp")));
    EXPECT_EQ(h.prompter.last(), "The file \"bad.qmp\" is not a level file, it cannot be loaded");
    // The second failed open, on a file that does not exist, gives a different message from the
    // junk file. It too leaves no path behind.
    EXPECT_TRUE(h.doc->pathName().empty()); // a later Save cannot hit bad.qmp
    EXPECT_EQ(h.doc->title(), "Untitled");
    EXPECT_FALSE(h.doc->isModified());
    EXPECT_FALSE(h.doc->layer(1).hasContent());

    EXPECT_FALSE(h.doc->openLevel(dir.file("missing.qmp")));
    EXPECT_EQ(h.prompter.last(), "The level file \"missing.qmp\" could not be opened: File not found.");
    EXPECT_TRUE(h.doc->pathName().empty());
}

TEST(DocumentFileTest, FailedSaveKeepsTheOldFile)
{
    test::TempDir dir;
    const std::string path = dir.file("level.qmp");
    DocHarness h;
    ASSERT_TRUE(h.doc->saveLevel(path));
    const std::string before = slurp(path);

    h.doc->layer(0).setTile(3, 3, 77);
    h.doc->setModified(true);
    // The hook receives the path of the temporary file and throws while it is written, so the save
    // fails with Disk full before the target is touched.
    setSafeWriteFaultHook([](const std::string& temp) { throw FileError(FileErrorDiskFull, temp); });
    const bool saved = h.doc->saveLevel(path);
    // The hook is cleared right after the save and before any check, so a failing expectation
    // cannot leave it set for later tests.
    setSafeWriteFaultHook(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_EQ(h.prompter.last(),
              "The level could not be saved to \"level.qmp\": Disk full.\n\nThe file on disk was left as it was.");
    EXPECT_EQ(slurp(path), before);
    EXPECT_TRUE(h.doc->isModified());

    EXPECT_FALSE(h.doc->saveLevel(dir.file("no/such/folder/level.qmp")));
    // The message names only the file, not the folder that is missing, and ends with the same note
    // that the file on disk was left as it was.
    EXPECT_EQ(h.prompter.last(), "The level could not be saved to \"level.qmp\": File not found.\n\nThe file on "
                                 "disk was left as it was.");
}

TEST(LevelConvertTest, ExistingLevelIsRewritten)
{
    test::TempDir dir;
    const std::string path = dir.file("old.qmp");
    {
        DocHarness h;
        h.doc->layer(4).setTile(2, 2, 12);
        ASSERT_TRUE(h.doc->saveLevel(path));
    }
    DocHarness h;
    EXPECT_EQ(convertLevel(*h.doc, path), ConvertDone);
    // Without a tileset the unknown-tile check is left out: nothing is
    // asked, one note says the cells were kept.
    EXPECT_TRUE(h.prompter.texts().empty());
    EXPECT_EQ(h.prompter.notes, std::vector<std::string>{"The level has no tileset: every cell was saved as it was."});
    DocHarness check;
    ASSERT_TRUE(check.doc->openLevel(path));
    EXPECT_EQ(check.doc->layer(4).tile(2, 2), 12);
}

TEST(LevelConvertTest, MissingLevelIsCreatedEmpty)
{
    test::TempDir dir;
    const std::string path = dir.file("new.qmp");
    DocHarness h;
    EXPECT_EQ(convertLevel(*h.doc, path), ConvertDone);
    // A missing input is reported with its full path, and an empty new level is written in its
    // place. Its sprite layer is 256 wide and its b1Filename is "Untitled".
    EXPECT_EQ(h.prompter.texts(), std::vector<std::string>{"Could not find level file '" + path + "'.\nCreating new level."});
    DocHarness check;
    ASSERT_TRUE(check.doc->openLevel(path));
    EXPECT_EQ(check.doc->layer(SpriteLayerIndex).width(), 256u);
    EXPECT_EQ(check.doc->properties.b1Filename, "Untitled");
}

TEST(LevelConvertTest, LevelThatFailsToReadIsNotOverwritten)
{
    test::TempDir dir;
    const std::string path = dir.file("locked.qmp");
    {
        DocHarness h;
        h.doc->setPassword(passwordHashOf("secret"));
        ASSERT_TRUE(h.doc->saveLevel(path));
    }
    const std::string before = slurp(path);
    // The file has a password and no answer is scripted for the request, so reading fails,
    // convertLevel reports ConvertReadFailed and the bytes on disk stay unchanged.
    DocHarness h; // no passwords scripted: the request is cancelled, as in convert mode
    EXPECT_EQ(convertLevel(*h.doc, path), ConvertReadFailed);
    EXPECT_EQ(slurp(path), before);
}

TEST(LevelConvertTest, SaveFailureIsReported)
{
    test::TempDir dir;
    DocHarness h;
    // The input is missing, so a new level is made, but the output folder does not exist, so the
    // save step fails.
    EXPECT_EQ(convertLevel(*h.doc, dir.file("missing.qmp"), dir.file("nowhere/out.qmp")), ConvertSaveFailed);
}


// A level saved with animOffset 0x8000 (1,000 tiles and 30 animations) whose
// tileset is missing when it is converted: the tile count is 0, but the
// layers still name tiles 995 and 999, so animOffset cannot be 994 again.
TEST(LevelConvertTest, ConvertingWithoutTheTilesetKeepsWhatEveryCellMeans)
{
    test::TempDir dir;
    const std::string path = dir.file("crowded.qmp");
    DocHarness original;
    LevelDocument& doc = *original.doc;
    doc.setProgramFolder(dir.path());
    doc.properties.tilesetName = "Gone.qmt";
    doc.tileset.tileCount = 1000;
    for (int a = 0; a < 30; ++a)
        doc.animTile(a).insertFrame(0, 10 + a, original.prompter);
    // Five tile words, including indexes 995 and 999 near the top of the 1000-tile range, built
    // with different flag arguments.
    const TileWord cells[] = {makeTileWord(995), makeTileWord(999, true), makeTileWord(0, false, true),
                              makeTileWord(29, true, true), makeTileWord(12)};
    // Each word goes into row 2 of layer 0 and, one column to the right, into row 0 of layer 3.
    for (std::uint32_t x = 0; x < std::size(cells); ++x) {
        doc.layer(0).setTile(x, 2, cells[x]);
        doc.layer(3).setTile(x + 1, 0, cells[x]);
    }
    ASSERT_TRUE(doc.saveLevel(path));
    // This checks that the saved file's info stream holds the overflow marker as its anim offset,
    // which is the situation the conversion has to handle.
    ASSERT_EQ(ByteView(test::LevelFileParts::split(readFileBytes(path)).streams[0]).readU16(levelfile::info::AnimOffset),
              levelfile::AnimOffsetOverflow);

    DocHarness converter;
    converter.doc->setProgramFolder(dir.path()); // Gone.qmt is not there: tile count 0
    EXPECT_EQ(convertLevel(*converter.doc, path), ConvertDone);
    EXPECT_EQ(converter.doc->tileset.tileCount, 0u);

    DocHarness reread;
    reread.doc->setProgramFolder(dir.path());
    ASSERT_TRUE(reread.doc->openLevel(path));
    // Every layer is compared cell by cell with the document that wrote the file. This shows that
    // converting without the tileset changed no tile word.
    for (int i = 0; i < LayerCount; ++i) {
        ASSERT_EQ(reread.doc->layer(i).width(), doc.layer(i).width());
        ASSERT_EQ(reread.doc->layer(i).height(), doc.layer(i).height());
        EXPECT_TRUE(std::equal(doc.layer(i).tiles().begin(), doc.layer(i).tiles().end(),
                               reread.doc->layer(i).tiles().begin()))
            << "layer " << i;
    }
    EXPECT_EQ(reread.doc->animTileCount(), 30);
}

} // namespace
} // namespace tsl
