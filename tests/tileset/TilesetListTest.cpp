/*
 * Tests for the tileset list and the rules for its entries. They cover splitting and formatting
 * one list value, loading the [TileSets] section of an INI file and saving it back, and rescanning
 * a folder for TILE files. They also cover reading a description from the start of a file,
 * deriving and checking file names, and storing entries. The helpers write raw bytes so that each
 * test controls exactly what the code under test finds on disk.
 */
#include "level/LevelFormat.h"
#include "platform/PrivateProfile.h"
#include "support/TempDir.h"
#include "tileset/TilesetEntryRules.h"
#include "tileset/TilesetList.h"
#include "tileset/TilesetListValue.h"
#include "tileset/TilesetReader.h"
#include "tileset/TilesetTitle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string, because the stream
    // fails at once.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The note and header of a TILE file; the reader of titles needs no more.
std::string tileFileStart(const std::string& description, bool goodNote = true, bool goodMagic = true)
{
    // Starts from the real note; goodNote=false changes only its fourth byte, so the note check
    // fails while the length stays the same.
    std::string bytes(FileNote.begin(), FileNote.end());
    if (!goodNote)
        bytes[3] = 'X';
    // The other choice is the same length, so only the signature differs and later fields keep
    // their positions.
    bytes += goodMagic ? std::string("TILE\xDE\xAD\xBE\xAF", 8) : std::string("LEVL\0\0\0\0", 8);
    // The description field is fixed at 32 bytes: longer text is cut and shorter text is padded
    // with zeros, as in the file.
    std::string field = description.substr(0, 32);
    field.resize(32, '\0');
    bytes += field;
    // Pads the header to its full length. Cutting the result by one byte, as short.qmt does, makes
    // a start that the title reader refuses.
    bytes += std::string(42, '\0');
    return bytes;
}

TEST(TilesetListValueTest, SplittingRules)
{
    using Fields = std::array<std::string, 5>;
    struct Row { const char* value; Fields fields; };
    // Each row gives a raw value and the five fields expected back. Missing fields come back
    // empty, text past the fifth field is dropped, and an unquoted field ends at a blank, so a
    // comma stays in it (see "unquoted," and "Yes,").
    const Row rows[] = {
        {"\"castle.qmt\", \"Castle\", \"\", \"castle.pcx\", Yes", {"castle.qmt", "Castle", "", "castle.pcx", "Yes"}},
        {"\"a\",\"b\",\"c\",\"d\",No", {"a", "b", "c", "d", "No"}},
        {" \t\"with blanks\"  , \"x\"", {"with blanks", ",", "x", "", ""}}, // only one character is skipped
        {"plain words here", {"plain", "words", "here", "", ""}},
        {"unquoted, \"b\"", {"unquoted,", "b", "", "", ""}},
        {"\"never closed", {"never closed", "", "", "", ""}},
        {"\"x\"", {"x", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
        {"\"1\", \"2\", \"3\", \"4\", Yes, extra", {"1", "2", "3", "4", "Yes,"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(splitTilesetListValue(row.value), row.fields) << row.value;
}

TEST(TilesetListValueTest, FormatReadsBack)
{
    TilesetEntry entry;
    entry.fileName = "castle.qmt";
    entry.description = "Castle";
    entry.sourceImage = "castle.pcx";
    entry.remap = true;
    // Field order is file name, description, masks, image, remap. An empty mask name is written as
    // "", and remap is written as Yes or No.
    EXPECT_EQ(formatTilesetListValue(entry), "\"castle.qmt\", \"Castle\", \"\", \"castle.pcx\", Yes");

    entry.description = "The \"Big\" one";
    entry.sourceMasks = "mask.bmp";
    entry.remap = false;
    // A double quote inside the description comes back as a single quote, so formatting it cannot
    // close the field early.
    std::array<std::string, 5> fields = splitTilesetListValue(formatTilesetListValue(entry));
    EXPECT_EQ(fields, (std::array<std::string, 5>{"castle.qmt", "The 'Big' one", "mask.bmp", "castle.pcx", "No"}))
        << "a quote inside a field must not shift the fields after it";
}

class TilesetListFileTest : public ::testing::Test {
protected:
    std::string config() const { return dir.file("QMP.ini"); }
    test::TempDir dir;
};

TEST_F(TilesetListFileTest, LoadAndSaveRoundTrip)
{
    // Amount=5 limits reading to keys 1 to 5. Key 2 is missing, keys 4 and 5 are empty, and key 6
    // is never read even though it is valid.
    writeBytes(config(),
               "; tilesets\n"
               "[TileSets]\n"
               "Amount=5\n"
               "1=\"castle.qmt\", \"Castle\", \"(auto mask)\", \"castle.pcx\", yes\n"
               "3=\"water.qmt\", \"Water\", \"watermask.bmp\", \"water.bmp\", No\n"
               "4=\"\", \"\", \"\", \"\", \n"
               "5=\"\"\n"
               "6=\"beyond.qmt\", \"Beyond\", \"\", \"beyond.pcx\", No\n"
               "9=kept\n"
               "\n"
               "[srEvents]\n"
               "Amount=0\n");
    TilesetList list;
    int changes = 0;
    // Counts notifications: a whole load gives one, and each later change gives another.
    list.setChangeListener([&] { ++changes; });
    list.load(config(), dir.path());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.amountRead(), 5);
    ASSERT_EQ(list.size(), 2u) << "missing and empty keys are skipped; keys past Amount are not read";
    const TilesetEntry& castle = list.at(0);
    EXPECT_EQ(castle.fileName, "castle.qmt");
    EXPECT_EQ(castle.description, "Castle");
    // The "(auto mask)" placeholder in the file is loaded as an empty mask name.
    EXPECT_EQ(castle.sourceMasks, "");
    EXPECT_EQ(castle.sourceImage, "castle.pcx");
    // Lowercase "yes" still turns remap on.
    EXPECT_TRUE(castle.remap);
    EXPECT_TRUE(castle.hasSources);
    EXPECT_EQ(list.at(1).sourceMasks, "watermask.bmp");
    EXPECT_FALSE(list.at(1).remap);

    list.removeAt(1);
    EXPECT_EQ(changes, 2);
    list.save(config());
    // With the old Amount of 5, saving removes keys 2 to 6, so key 6 goes too. The comment line,
    // key 9 and the [srEvents] section survive unchanged.
    EXPECT_EQ(slurp(config()),
              "; tilesets\n"
              "[TileSets]\n"
              "Amount=1\n"
              "1=\"castle.qmt\", \"Castle\", \"\", \"castle.pcx\", Yes\n"
              "9=kept\n"
              "\n"
              "[srEvents]\n"
              "Amount=0\n")
        << "keys 2 to Amount + 1 go, later ones and other sections stay";
}

TEST_F(TilesetListFileTest, MissingConfigurationAndHugeAmount)
{
    TilesetList list;
    list.load(config(), dir.path());
    // -1 marks a configuration with no Amount to read, which is different from reading Amount=0.
    EXPECT_EQ(list.amountRead(), -1);
    EXPECT_EQ(list.size(), 0u);
    list.save(config());
    EXPECT_EQ(slurp(config()), "[TileSets]\nAmount=0\n");

    // Key 7 lies inside the huge Amount, so it is read. It is saved back as key 1, and the old key
    // 7 does not survive.
    writeBytes(config(), "[TileSets]\nAmount=2147483647\n7=\"a.qmt\", \"A\", \"\", \"a.pcx\", No\n");
    auto start = std::chrono::steady_clock::now();
    list.load(config(), dir.path());
    list.save(config());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
        << "a huge count must not mean a loop over every possible key";
    // The timing check above shows that saving removes the old keys without stepping through all
    // 2147483647 of them.
    EXPECT_EQ(slurp(config()), "[TileSets]\nAmount=1\n1=\"a.qmt\", \"A\", \"\", \"a.pcx\", No\n");
}

TEST_F(TilesetListFileTest, RescanListsTileFilesAndSorts)
{
    // Each file tests one listing rule: a wrong note or a wrong signature alone still lists the
    // file, both wrong or a short start drops it, and a long description is cut to 32 bytes.
    writeBytes(dir.file("forest.qmt"), tileFileStart("forest") + "tiles follow");
    writeBytes(dir.file("OLD.QMT"), tileFileStart("Zeta"));
    writeBytes(dir.file("badnote.qmt"), tileFileStart("Bad note", false, true));
    writeBytes(dir.file("level.qmt"), tileFileStart("A renamed level", true, false)); // the note is shared
    writeBytes(dir.file("neither.qmt"), tileFileStart("Neither", false, false));
    writeBytes(dir.file("short.qmt"), tileFileStart("Short").substr(0, 261));
    writeBytes(dir.file("long.qmt"), tileFileStart(std::string(40, 'L')));
    writeBytes(dir.file("accent.qmt"), tileFileStart("\xE9t\xE9"));
    writeBytes(dir.file("twin1.qmt"), tileFileStart("Twin"));
    writeBytes(dir.file("twin2.qmt"), tileFileStart("Twin"));
    // A file that is already in the configuration keeps the configuration's description ("Castle")
    // and its uppercase file name, not the description read from disk.
    writeBytes(dir.file("castle.qmt"), tileFileStart("Castle on disk"));
    // Only .qmt names count, in any case (OLD.QMT), and a folder named like a tileset is skipped.
    writeBytes(dir.file("notatileset.txt"), tileFileStart("Text"));
    std::filesystem::create_directory(dir.file("folder.qmt"));
    writeBytes(config(), "[TileSets]\nAmount=1\n1=\"CASTLE.qmt\", \"Castle\", \"\", \"castle.pcx\", No\n");

    TilesetList list;
    list.load(config(), dir.path());
    std::vector<std::pair<std::string, std::string>> listed;
    for (std::size_t i = 0; i < list.size(); ++i)
        listed.emplace_back(list.at(i).description, list.at(i).fileName);
    // Sorted by description byte by byte: uppercase comes before lowercase, and the byte above
    // 0x7F comes last. Equal descriptions keep the order of their file names.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A renamed level", "level.qmt"}, {"Bad note", "badnote.qmt"}, {"Castle", "CASTLE.qmt"},
        {std::string(32, 'L'), "long.qmt"}, {"Twin", "twin1.qmt"},  {"Twin", "twin2.qmt"},
        {"Zeta", "OLD.QMT"},              {"forest", "forest.qmt"}, {"\xE9t\xE9", "accent.qmt"},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(list.findByDescription("Twin"), &list.at(4));
    // Passing an entry continues the search after it, so this finds the second "Twin".
    EXPECT_EQ(list.findByDescription("Twin", &list.at(4)), &list.at(5));
    // File names are matched ignoring case.
    EXPECT_EQ(list.findByFileName("old.qmt"), &list.at(6));
    EXPECT_EQ(list.findByFileName("missing.qmt"), nullptr);
    // Index 7 is forest.qmt, found only by the scan, so it has no sources.
    EXPECT_FALSE(list.at(7).hasSources);

    // Listed, but the reader still refuses the file whose note is wrong.
    Tileset tileset;
    std::string badNote = slurp(dir.file("badnote.qmt"));
    // The reader checks the note even though the list accepted the file, which shows the two
    // checks are separate.
    EXPECT_EQ(readTileset(tileset, std::span(reinterpret_cast<const std::uint8_t*>(badNote.data()), badNote.size())),
              tileset_failure::HeaderCorrupt);

    // Entries without sources follow the folder: a deleted file leaves the list.
    std::filesystem::remove(dir.file("forest.qmt"));
    // After the delete, the entry found only by the scan leaves the list, while the configured
    // CASTLE.qmt (with sources) stays and is found ignoring case.
    list.rescan(dir.path());
    EXPECT_EQ(list.findByFileName("forest.qmt"), nullptr);
    EXPECT_NE(list.findByFileName("castle.qmt"), nullptr);
}

TEST(TilesetTitleTest, FailuresAndTheDescriptionField)
{
    test::TempDir dir;
    EXPECT_FALSE(readTilesetTitle(dir.path(), "missing.qmt"));
    writeBytes(dir.file("empty.qmt"), "");
    EXPECT_FALSE(readTilesetTitle(dir.path(), "empty.qmt"));
    writeBytes(dir.file("exact.qmt"), tileFileStart("Exactly 262 bytes"));
    EXPECT_EQ(readTilesetTitle(dir.path(), "exact.qmt"), "Exactly 262 bytes");
}

TEST(TilesetEntryRulesTest, FileNameFromDescription)
{
    TilesetList list;
    // Colons and slashes are removed, blanks at either end are trimmed, and ".qmt" is appended.
    EXPECT_EQ(tilesetFileNameFromDescription("My Tiles: v2/old"), "My Tiles v2old.qmt");
    EXPECT_EQ(tilesetFileNameFromDescription("  [Lava] & Ash!  "), "[Lava] & Ash!.qmt");
    // A description that leaves nothing is given no extension at all.
    EXPECT_EQ(tilesetFileNameFromDescription("\t::// "), "");
    EXPECT_EQ(uniqueTilesetFileName("My Tiles: v2/old", list, nullptr), "My Tiles v2old.qmt");

    TilesetEntry& first = list.addEntry();
    first.fileName = "my tiles v2old.QMT";
    // Names are compared ignoring case, so the lowercase entry blocks the name and "(2)" is added.
    EXPECT_EQ(uniqueTilesetFileName("My Tiles: v2/old", list, nullptr), "My Tiles v2old(2).qmt");
    EXPECT_EQ(uniqueTilesetFileName("My Tiles: v2/old", list, &first), "My Tiles v2old.qmt")
        << "the entry being edited does not block its own name";
    list.addEntry().fileName = "My Tiles v2old(2).qmt";
    // Numbers go up until a name is free: (2) is taken, so (3) is used.
    EXPECT_EQ(uniqueTilesetFileName("My Tiles: v2/old", list, nullptr), "My Tiles v2old(3).qmt");
    EXPECT_EQ(uniqueTilesetFileName("", list, nullptr), "");
}

TEST(TilesetEntryRulesTest, AutomaticFileNameTest)
{
    struct Row { const char* fileName; const char* description; bool automatic; };
    // A name is automatic when it is exactly the derived stem, optionally followed by "(digits)"
    // and optionally by ".qmt" in any case. The stem itself must match case; with an empty
    // description, "" and "(2).qmt" still match.
    const Row rows[] = {
        {"My Tiles v2old.qmt", "My Tiles: v2/old", true},
        {"My Tiles v2old(3).QMT", "My Tiles: v2/old", true},
        {"My Tiles v2old(12)", "My Tiles: v2/old", true},
        {"My Tiles v2old", "My Tiles: v2/old", true},
        {"My Tiles v2old().qmt", "My Tiles: v2/old", false},
        {"My Tiles v2old(x).qmt", "My Tiles: v2/old", false},
        {"my tiles v2old.qmt", "My Tiles: v2/old", false},
        {"Other.qmt", "My Tiles: v2/old", false},
        {"", "", true},
        {"(2).qmt", "", true},
        {"x.qmt", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(isAutomaticTilesetFileName(row.fileName, row.description), row.automatic)
            << row.fileName << " / " << row.description;
}

TEST(TilesetEntryRulesTest, AutoNamingFollowsTheDescriptionUntilTheNameIsTyped)
{
    TilesetList list;
    list.addEntry().fileName = "Cave.qmt";
    TilesetAutoNaming naming;
    // Both fields empty counts as an automatic name, so auto-naming starts on.
    naming.start("", "");
    EXPECT_TRUE(naming.on());
    // Returns the name to show in the field; "Cave.qmt" is taken, so the result is numbered.
    std::optional<std::string> shown = naming.descriptionChanged("Cave", list, nullptr);
    EXPECT_EQ(shown, "Cave(2).qmt");
    // Feeding back the suggested name must not look like typing, or auto-naming would turn itself
    // off.
    naming.fileNameChanged(*shown, "Cave"); // the dialog's own change of the field
    EXPECT_TRUE(naming.on());

    naming.fileNameChanged("mycave.qmt", "Cave");
    EXPECT_FALSE(naming.on());
    // With auto-naming off, a new description suggests nothing.
    EXPECT_EQ(naming.descriptionChanged("Cave 2", list, nullptr), std::nullopt);
    naming.fileNameChanged("Cave 2(7).qmt", "Cave 2");
    EXPECT_TRUE(naming.on()) << "typing the derived name back resumes auto-naming";

    // start judges the given name with the same rule as isAutomaticTilesetFileName.
    naming.start("custom.qmt", "Forest");
    EXPECT_FALSE(naming.on());
    naming.start("Forest(3).qmt", "Forest");
    EXPECT_TRUE(naming.on());
}

TEST(TilesetEntryRulesTest, SourceFilesAsListed)
{
    // A name typed all in capitals is shown with only its first letter capitalized; a name in
    // mixed case is kept as it is.
    EXPECT_EQ(displayedSourceFileName("CASTLE.PCX"), "Castle.pcx");
    EXPECT_EQ(displayedSourceFileName("123_A.BMP"), "123_a.bmp");
    EXPECT_EQ(displayedSourceFileName("castle.PCX"), "castle.PCX");

    test::TempDir dir;
    // Hidden files, other extensions and a folder with an image extension are all left out of the
    // listing.
    for (const char* name : {"b.pcx", "a.PCX", "z.anm", "m.lbm", "c.bmp", "p.png", ".hidden.bmp", "notes.txt"})
        writeBytes(dir.file(name), "x");
    std::filesystem::create_directory(dir.file("dir.bmp"));
    EXPECT_EQ(listTilesetSourceFiles(dir.path()),
              (std::vector<std::string>{"z.anm", "c.bmp", "a.PCX", "b.pcx", "m.lbm", "p.png"}));
}

TEST(TilesetEntryRulesTest, OkChecksInOrder)
{
    TilesetList list;
    TilesetEntry& castle = list.addEntry();
    castle.fileName = "castle.qmt";
    castle.description = "Castle";

    struct Row {
        TilesetEntryInput input;
        const TilesetEntry* editing;
        const char* message;
        TilesetEntryField focus;
        const char* fileName;
    };
    // The rows follow the order of the checks: source, description, file name, whether the name is
    // unique, then whether it is a plain name. ".QMT" alone counts as no name. "Castle" gets
    // ".qmt" appended and then clashes with castle.qmt ignoring case, unless that is the entry
    // being edited. A name that already ends in .QMT is kept as typed.
    const Row rows[] = {
        {{"", "", "", "(auto mask)"}, nullptr, "You must select a Tile Source file for this entry.",
         TilesetEntryField::Tileset, ""},
        {{"", "", "a.pcx", "(auto mask)"}, nullptr, "You must enter a name for this tileset.",
         TilesetEntryField::Description, ""},
        {{"New", "", "a.pcx", "(auto mask)"}, nullptr, "You must enter a filename to save this tileset to.",
         TilesetEntryField::Filename, ""},
        {{"New", ".QMT", "a.pcx", "(auto mask)"}, nullptr, "You must enter a filename to save this tileset to.",
         TilesetEntryField::Filename, ""},
        {{"New", "Castle", "a.pcx", "(auto mask)"}, nullptr,
         "The filename \"Castle.qmt\" is already in use by tileset \"Castle\".\n"
         "You must choose a unique filename for this tileset.",
         TilesetEntryField::Filename, ""},
        {{"Castle 2", "Castle", "a.pcx", "(auto mask)"}, &castle, "", TilesetEntryField::None, "Castle.qmt"},
        {{"New", "castle2.QMT", "a.pcx", "(auto mask)"}, nullptr, "", TilesetEntryField::None, "castle2.QMT"},
        {{"New", "../escape/evil", "a.pcx", "(auto mask)"}, nullptr,
         "The filename \"../escape/evil.qmt\" must be a plain file name: tilesets are saved in the program "
         "folder, so it cannot name a folder or hold \"..\".",
         TilesetEntryField::Filename, ""},
        {{"New", "sub\\x.qmt", "a.pcx", "(auto mask)"}, nullptr,
         "The filename \"sub\\x.qmt\" must be a plain file name: tilesets are saved in the program "
         "folder, so it cannot name a folder or hold \"..\".",
         TilesetEntryField::Filename, ""},
    };
    for (const Row& row : rows) {
        TilesetEntryCheck check = checkTilesetEntry(row.input, list, row.editing);
        // ok must agree with the message: it is true only when the message is empty.
        EXPECT_EQ(check.ok, row.message[0] == '\0') << row.input.fileName;
        EXPECT_EQ(check.message, row.message) << row.input.fileName;
        EXPECT_EQ(check.focus, row.focus) << row.input.fileName;
        EXPECT_EQ(check.fileName, row.fileName) << row.input.fileName;
    }
}

// An entry that would make a build write outside the program folder is
// neither taken from the configuration nor written back to it.
TEST(TilesetListTest, FileNamesAreSingleNamesInTheProgramFolder)
{
    test::TempDir dir;
    // The profile is built from text in memory, so this load overload reads no file.
    PrivateProfile config("[TileSets]\nAmount=4\n"
                          "1=\"../escape/evil.qmt\", \"Evil\", \"\", \"a.pcx\", No\n"
                          "2=\"/abs/x.qmt\", \"Abs\", \"\", \"a.pcx\", No\n"
                          "3=\"..\", \"Dots\", \"\", \"a.pcx\", No\n"
                          "4=\"good.qmt\", \"Good\", \"\", \"a.pcx\", No\n");
    TilesetList list;
    list.load(config, dir.path());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0).fileName, "good.qmt");
    // Each refused key is reported with its section and number first, followed by the quoted name.
    ASSERT_EQ(list.refusedEntries().size(), 3u);
    EXPECT_EQ(list.refusedEntries()[0].rfind("[TileSets] 1: \"../escape/evil.qmt\" is not a file name", 0), 0u);

    TilesetEntry& slipped = list.addEntry(); // as a caller that skipped the entry rules could
    slipped.fileName = "../x.qmt";
    slipped.description = "Slipped";
    slipped.hasSources = true;
    // save drops the entry with a path name too, so Amount counts only good.qmt.
    list.save(config);
    EXPECT_EQ(config.readString("TileSets", "Amount"), "1");
    EXPECT_EQ(config.text().find("../x.qmt"), std::string::npos) << config.text();
}

TEST(TilesetEntryRulesTest, StoreNewAndEditedEntries)
{
    TilesetList list;
    int changes = 0;
    list.setChangeListener([&] { ++changes; });
    // The fields are description, file name, source image, source masks and remap.
    TilesetEntryInput input{"Forest", "Forest", "forest.pcx", "(auto mask)", true};
    TilesetEntry& added = storeTilesetEntry(list, nullptr, input, "Forest.qmt");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(&added, &list.at(0));
    EXPECT_EQ(added.fileName, "Forest.qmt");
    // The "(auto mask)" placeholder is stored as an empty mask name, the same as when loading.
    EXPECT_EQ(added.sourceMasks, "");
    EXPECT_TRUE(added.hasSources && added.remap);

    input.sourceMasks = "forestmask.pcx";
    input.remap = false;
    // Passing the existing entry updates it in place instead of adding a second one.
    storeTilesetEntry(list, &added, input, "Forest.qmt");
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(added.sourceMasks, "forestmask.pcx");
    EXPECT_FALSE(added.remap);
    // One notification for the add and one for the edit.
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace tsl
