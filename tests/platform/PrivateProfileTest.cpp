/*
 * Tests an in-memory INI profile and the file helpers built on it. SampleIni holds the awkward
 * cases, and expectReads checks them so that LF and CRLF copies of the same text must give
 * identical reads. The edit tests compare the full text after one write or delete, so any change
 * outside the target line fails. The file tests read defaults for missing or unreadable files and
 * show that a failed save leaves the old bytes. The last test checks that MemorySettingsStore
 * parses integers the same way.
 */
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/PrivateProfile.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tsl {
namespace {

// A hand-edited file with the oddities the editor meets in the wild.
const char* const SampleIni =
    "; Tessellate configuration\n"
    "orphan=before any section\n"
    "[Events]\n"
    "1 = Apple | + | goodies  \n"
    "  2=  \"Quoted value\"  \n"
    "3=\"half quoted\n"
    "4=\n"
    "Dup=first\n"
    "dup=second\n"
    "NoEquals\n"
    ";5=commented out\n"
    "[events]\n"
    "6=from the repeated section\n"
    "[ Tiles ]\n"
    "Amount=  -12abc\n"
    "Big=99999999999\n"
    "Small=-99999999999\n"
    "Plus=+7\n"
    "Letters=abc\n"
    "QuotedNumber=\"42\"\n"
    "Long=0123456789";

// One expected string read. maxLength defaults to the profile's own limit, so only the truncation
// row needs to give one.
struct ReadRow {
    const char* section;
    const char* key;
    const char* expected;
    std::size_t maxLength = PrivateProfile::DefaultMaxLength;
};

// The section name is passed exactly as each row spells it. This proves that lookups ignore case,
// not that the file's spelling matches.
void expectReads(const PrivateProfile& profile)
{
    const ReadRow rows[] = {
        {"Events", "1", "Apple | + | goodies"},
        {"EVENTS", "1", "Apple | + | goodies"},       // sections ignore case
        {"Events", "2", "Quoted value"},              // blanks, then one pair of quotes
        {"Events", "3", "\"half quoted"},             // quotes only when the whole value is quoted
        {"Events", "4", ""},                          // present but empty: not the default
        {"Events", "DUP", "first"},                   // keys ignore case, the first wins
        {"Events", "NoEquals", "default"},            // a line without '=' is no key
        {"Events", ";5", "default"},                  // comments never match
        {"Events", "5", "default"},
        {"Events", "6", "from the repeated section"}, // a section may be split in two
        {"Tiles", "Amount", "-12abc"},                // blanks around the section name
        {"Tiles", "Long", "0123456789"},              // the last line has no line end
        {"Tiles", "Long", "0123", 4},                 // cut to the caller's length
        {"Tiles", "Missing", "default"},
        {"Nowhere", "1", "default"},
        {"", "orphan", "default"},                    // keys before any section belong to none
    };
    // Every row passes "default", so a row expecting "default" shows that the key was not found.
    // The "" result for key 4 shows that an empty value is still a value.
    for (const ReadRow& row : rows) {
        EXPECT_EQ(profile.readString(row.section, row.key, "default", row.maxLength), row.expected)
            << row.section << "/" << row.key;
    }

    // readInt is asked for "tiles" in lower case. Parsing takes the leading sign and digits:
    // "-12abc" gives -12 and "+7" gives 7. Out-of-range numbers clamp to the int32 limits. "abc"
    // gives 0, not the default. "\"42\"" gives 42 because the quotes are stripped first.
    struct IntRow { const char* key; std::int32_t expected; };
    const IntRow ints[] = {
        {"Amount", -12}, {"Big", 2147483647}, {"Small", -2147483647 - 1}, {"Plus", 7},
        {"Letters", 0},  {"QuotedNumber", 42}, {"Missing", -1},
    };
    for (const IntRow& row : ints)
        EXPECT_EQ(profile.readInt("tiles", row.key, -1), row.expected) << row.key;
    // This differs from readString, which returns "" for the same key. For integers, empty counts
    // as absent.
    EXPECT_EQ(profile.readInt("Events", "4", 17), 17) << "an empty value reads as the default";
}

// Inserts '\r' before every '\n' and leaves other bytes alone. For example, "a\nb" becomes
// "a\r\nb", so SampleIni's unterminated last line stays unterminated.
std::string withCrLf(std::string text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

TEST(PrivateProfileTest, ReadsFollowTheWindowsRules)
{
    expectReads(PrivateProfile(SampleIni));
}

TEST(PrivateProfileTest, KeysOfASectionInFileOrder)
{
    PrivateProfile profile(SampleIni);
    // The first spelling of a duplicate key is kept ("Dup", not "dup"). "6" comes from the second,
    // lower-case [events] block. "NoEquals" and ";5" are not keys.
    EXPECT_EQ(profile.keys("EVENTS"),
              (std::vector<std::string>{"1", "2", "3", "4", "Dup", "6"}));
    EXPECT_TRUE(profile.keys("Nowhere").empty());
}

// entries() must agree with readString for each key it lists, for both line-end styles and at a
// cut length of 4. It must also list the same keys in the same order as keys(). A missing section
// yields nothing from both.
TEST(PrivateProfileTest, EntriesReadAsEachKeyOnItsOwnWould)
{
    for (const std::string& text : {std::string(SampleIni), withCrLf(SampleIni)}) {
        PrivateProfile profile(text);
        for (const char* section : {"events", "Tiles", "Nowhere"}) {
            for (std::size_t maxLength : {PrivateProfile::DefaultMaxLength, std::size_t{4}}) {
                std::vector<std::string> names;
                for (const auto& [key, value] : profile.entries(section, maxLength)) {
                    names.emplace_back(key);
                    EXPECT_EQ(value, profile.readString(section, key, "default", maxLength)) << section << "/" << key;
                }
                EXPECT_EQ(names, profile.keys(section)) << section;
            }
        }
    }
}

TEST(PrivateProfileTest, CrLfFilesReadTheSame)
{
    expectReads(PrivateProfile(withCrLf(SampleIni)));
}

TEST(PrivateProfileTest, UnchangedProfileGivesBackItsBytes)
{
    // Parsing alone must not normalise anything. The BOM, the CRLF pairs and the missing final
    // line end all come back byte for byte.
    for (std::string text : {std::string(SampleIni), withCrLf(SampleIni), std::string("\xEF\xBB\xBF[A]\nk=v\n")})
        EXPECT_EQ(PrivateProfile(text).text(), text);
}

TEST(PrivateProfileTest, ByteOrderMarkDoesNotHideTheFirstSection)
{
    // The three BOM bytes sit directly before "[A]". If they were taken as part of that line, the
    // header would not be recognised.
    EXPECT_EQ(PrivateProfile("\xEF\xBB\xBF[A]\nk=v\n").readString("A", "k"), "v");
}

// erase chooses deleteKey over writeString. value is unused for deletes and is nullptr in those
// rows.
struct EditRow {
    const char* name;
    const char* before;
    bool erase;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(PrivateProfileTest, WritesAndDeletesChangeOnlyTheirLine)
{
    // In the line-break row, each '\n' and each '\r' becomes one space. So "\n" gives one blank
    // and "\r\n" gives two, and the value stays on a single line.
    const EditRow rows[] = {
        {"replace in place, spelling and spacing of the key kept",
         "; top\n[Sec]\nKEY = old\nother=1\n", false, "sec", "key", "new",
         "; top\n[Sec]\nKEY = new\nother=1\n"},
        {"the first of two equal keys is replaced",
         "[A]\nk=1\nK=2\n", false, "A", "k", "3", "[A]\nk=3\nK=2\n"},
        {"append after the section's last key, before the lines leading into the next",
         "[A]\nx=1\n\n; next one\n[B]\ny=2\n", false, "A", "z", "9",
         "[A]\nx=1\nz=9\n\n; next one\n[B]\ny=2\n"},
        {"append to an empty section",
         "[A]\n[B]\n", false, "a", "k", "v", "[A]\nk=v\n[B]\n"},
        {"a new section goes to the end after a blank line",
         "[A]\nx=1", false, "New", "k", "v", "[A]\nx=1\n\n[New]\nk=v\n"},
        {"an empty file", "", false, "S", "k", "v", "[S]\nk=v\n"},
        {"CRLF files get CRLF lines",
         "[A]\r\nx=1\r\n", false, "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"CRLF kept on a replaced line",
         "[A]\r\nx=1\r\n", false, "A", "x", "22", "[A]\r\nx=22\r\n"},
        {"line breaks in a value cannot add keys or sections",
         "[A]\n", false, "A", "k", "evil\n[Events]\r\n1=x", "[A]\nk=evil [Events]  1=x\n"},
        {"an empty value is written as one",
         "[A]\nk=v\n", false, "A", "k", "", "[A]\nk=\n"},
        {"delete removes the key line only",
         "; c\n[A]\nk=v\n; keep me\nj=w\n", true, "a", "K", nullptr, "; c\n[A]\n; keep me\nj=w\n"},
        {"delete of the last line without a line end",
         "[A]\nj=w\nk=v", true, "A", "k", nullptr, "[A]\nj=w\n"},
        {"delete of a missing key changes nothing",
         "[A]\nj=w\n", true, "A", "k", nullptr, "[A]\nj=w\n"},
        {"delete in another section changes nothing",
         "[A]\nk=w\n", true, "B", "k", nullptr, "[A]\nk=w\n"},
    };
    for (const EditRow& row : rows) {
        // Each row parses its own before text, so no edit carries over to the next row.
        PrivateProfile profile(row.before);
        if (row.erase)
            profile.deleteKey(row.section, row.key);
        else
            profile.writeString(row.section, row.key, row.value);
        EXPECT_EQ(profile.text(), row.after) << row.name;
    }
}

TEST(PrivateProfileTest, WrittenValuesReadBack)
{
    PrivateProfile profile;
    // The value begins with a quote but ends with "Yes", so it is not wholly quoted. It must read
    // back with every quote intact.
    profile.writeString("TileSets", "1", "\"castle.qmt\", \"Castle\", \"\", \"castle.pcx\", Yes");
    profile.writeString("TileSets", "Amount", "1");
    EXPECT_EQ(profile.readString("tilesets", "1"), "\"castle.qmt\", \"Castle\", \"\", \"castle.pcx\", Yes");
    EXPECT_EQ(profile.readInt("TILESETS", "amount", -1), 1);
}

// Binary mode keeps '\r' bytes, so the comparisons below see the exact line ends that were
// written.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrivateProfileFileTest, MissingFileReadsDefaultsAndIsCreatedByAWrite)
{
    test::TempDir dir;
    std::string path = dir.file("QMP.ini");
    // The file does not exist yet, so both reads return the caller's default.
    EXPECT_EQ(readPrivateProfileString(path, "Events", "1", "none"), "none");
    EXPECT_EQ(readPrivateProfileInt(path, "srEvents", "Amount", 0), 0);
    deletePrivateProfileKey(path, "Events", "1");
    EXPECT_FALSE(fileExists(path)) << "deleting from a missing file creates nothing";

    writePrivateProfileString(path, "srEvents", "Amount", "2");
    writePrivateProfileString(path, "srEvents", "0.Description", "Coins");
    // The first write creates the file with LF line ends, no blank line before the section, and
    // keys in write order.
    EXPECT_EQ(slurp(path), "[srEvents]\nAmount=2\n0.Description=Coins\n");
    EXPECT_EQ(readPrivateProfileInt(path, "SREVENTS", "amount", 0), 2);
    deletePrivateProfileKey(path, "srEvents", "Amount");
    EXPECT_EQ(slurp(path), "[srEvents]\n0.Description=Coins\n");
}

TEST(PrivateProfileFileTest, FailedWriteLeavesTheFileAsItWas)
{
    test::TempDir dir;
    std::string path = dir.file("QMP.ini");
    writePrivateProfileString(path, "A", "k", "old");
    // The hook makes the safe write throw before the old file is replaced. The read afterwards
    // proves the replacement never happened.
    setSafeWriteFaultHook([](const std::string&) { throw FileError(FileErrorDiskFull, "QMP.ini"); });
    EXPECT_THROW(writePrivateProfileString(path, "A", "k", "new"), FileError);
    setSafeWriteFaultHook(nullptr);
    EXPECT_EQ(slurp(path), "[A]\nk=old\n");

    EXPECT_THROW(writePrivateProfileString(dir.file("no-such-folder/QMP.ini"), "A", "k", "v"), FileError);
}

TEST(PrivateProfileFileTest, UnreadableFileIsNeverOverwritten)
{
    test::TempDir dir;
    std::string path = dir.file("QMP.ini");
    // A folder at the profile's path cannot be read as text. Reads therefore fall back to the
    // default, and the write must throw rather than put a file in the folder's place.
    std::filesystem::create_directory(path); // exists, but cannot be read as a file
    EXPECT_EQ(readPrivateProfileString(path, "A", "k", "d"), "d");
    EXPECT_THROW(writePrivateProfileString(path, "A", "k", "v"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(SettingsStoreTest, MemoryStoreReadsIntegersLikeTheConfiguration)
{
    MemorySettingsStore store;
    EXPECT_EQ(store.readString("Layout", "WindowPos", "none"), "none");
    // readInt skips the leading blank and stops at "px", giving 240. The empty value gives the
    // default, -1, as in the file profile.
    store.writeString("Layout", "TopLeftPaneH", " 240px");
    store.writeString("Layout", "Empty", "");
    EXPECT_EQ(store.readInt("Layout", "TopLeftPaneH", -1), 240);
    EXPECT_EQ(store.readInt("Layout", "Empty", -1), -1);
    EXPECT_EQ(store.readInt("Other", "TopLeftPaneH", -1), -1) << "keys live under their section";
}

} // namespace
} // namespace tsl
