// A level -> TMX -> level round trip gives the same level, field for field
// and cell for cell, also when Tiled itself has saved the map in between;
// maps that do not fit a level are refused with one line per reason.
#include "level/LevelDocument.h"
#include "platform/StatusSink.h"
#include "support/CliRun.h"
#include "support/FeatureLevel.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

namespace tsl {
namespace {

// The shipped sample level under the build directory. Round trips with `sample` set start from it
// instead of a freshly written level.
const std::string SampleLevel = std::string(TESSELLATE_BIN_DIR) + "/levels/demo.qmp";

// The document is built on the prompter and status declared above it, so those two exist before
// it. open() returns the whole bundle behind a pointer, so these members keep their addresses.
struct OpenedLevel {
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> doc = std::make_unique<LevelDocument>(prompter, status);
};

// Opens a level file, answering the password request with `password`.
std::unique_ptr<OpenedLevel> open(const std::string& path, const std::string& password = "")
{
    auto opened = std::make_unique<OpenedLevel>();
    // An empty password queues no answer.
    if (!password.empty())
        opened->prompter.passwords.push_back(password);
    // EXPECT rather than ASSERT, so the function still returns the bundle. A failure prints the
    // path and the prompter's last message.
    EXPECT_TRUE(opened->doc->openLevel(path)) << path << ": " << opened->prompter.last();
    return opened;
}

// Saves the level that uses every feature into `dir` and returns its path. A non-empty password
// protects the level by storing the password's hash.
std::string writeFeatureLevel(const test::TempDir& dir, const std::string& password = "")
{
    OpenedLevel level;
    test::fillFeatureLevel(*level.doc);
    if (!password.empty())
        level.doc->setPassword(passwordHashOf(password));
    // The path is returned even when saving fails, so the caller's next CLI step fails too, and
    // this line's message tells why.
    EXPECT_TRUE(level.doc->saveLevel(dir.file("level.qmp"))) << level.prompter.last();
    return dir.file("level.qmp");
}

// One round-trip case. `name` becomes the test's name through the instantiation's generator, and
// an empty `password` means an unprotected level.
struct RoundTrip {
    const char* name;
    bool sample;
    const char* password;
    bool throughTiled; // Tiled opens and saves the map before the import
};

class TmxRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TmxRoundTripTest, GivesTheSameLevel)
{
    const RoundTrip& trip = GetParam();
    test::TempDir dir;
    const std::string original = trip.sample ? SampleLevel : writeFeatureLevel(dir, trip.password);
    // For a protected level the export gets " --password " and the password. For every other level
    // this is empty and the command line is unchanged.
    const std::string password = *trip.password ? std::string(" --password ") + trip.password : "";
    // The path is quoted because it points into the temporary directory, while map.tmx is relative
    // to it. The export also writes map.tsx next to the map.
    const test::CliRun exported = test::runCli("export-tmx " + test::quoted(original) + " map.tmx" + password, dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    std::string map = "map.tmx";
    if (trip.throughTiled) {
        // Tiled writes its copy into saved/, so the exported map.tmx stays as it was.
        // QT_QPA_PLATFORM=offscreen lets Tiled run without a display.
        std::filesystem::create_directory(dir.file("saved"));
        const test::CliRun tiled =
            test::runProgram("QT_QPA_PLATFORM=offscreen tiled --export-map map.tmx saved/map.tmx", dir);
        ASSERT_EQ(tiled.exitCode, 0) << tiled.err;
        map = "saved/map.tmx";
    }
    // The import takes no password; the protection has to come through the map itself, which the
    // hash check below confirms.
    const test::CliRun imported = test::runCli("import-tmx " + map + " back.qmp", dir);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    // Both files are opened with the same password, and levelDifferences returns an empty string
    // only when the two levels match.
    const auto before = open(original, trip.password);
    const auto after = open(dir.file("back.qmp"), trip.password);
    EXPECT_EQ(test::levelDifferences(*before->doc, *after->doc), "");
    // Besides the same content, the imported level must carry the same password hash.
    if (*trip.password)
        EXPECT_EQ(after->doc->passwordHash(), passwordHashOf(trip.password));
}

// Tiled's pass is tried on the sample and on the every-feature level; the protected level goes
// straight back.
INSTANTIATE_TEST_SUITE_P(Levels, TmxRoundTripTest,
                         ::testing::Values(RoundTrip{"SampleLevel", true, "", false},
                                           RoundTrip{"SampleLevelSavedByTiled", true, "", true},
                                           RoundTrip{"EveryFeature", false, "", false},
                                           RoundTrip{"EveryFeatureSavedByTiled", false, "", true},
                                           RoundTrip{"ProtectedLevel", false, "s3cret", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Exporting a protected level without --password exits with 1, names the missing option, and
// leaves no map behind.
TEST(TmxExportTest, ProtectedLevelNeedsThePassword)
{
    test::TempDir dir;
    const std::string level = writeFeatureLevel(dir, "s3cret");
    const test::CliRun run = test::runCli("export-tmx " + test::quoted(level) + " map.tmx", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("--password"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("map.tmx")));
}

// Control characters in level texts are written in a form XML 1.0 allows
// (libxml2 and Tiled refuse "&#1;"), and the import brings them back.
TEST(TmxExportTest, ControlCharactersStayXml10AndComeBack)
{
    // The block ends before the CLI runs, so the document that saved the level is gone by then.
    test::TempDir dir;
    {
        OpenedLevel level;
        test::fillFeatureLevel(*level.doc);
        // The literal is split after each hex escape because an escape takes every hex digit that
        // follows: "\x01b" would be the single byte 0x1b.
        level.doc->properties.startPosition = "a\x01" "b\x1b" "c\x7f\xe9";
        // Tab, CR and LF are legal in XML 1.0, but 0x0B and 0x1F are not, not even as character
        // references. "\x1f" "end" is split for the same reason, since 'e' is a hex digit.
        level.doc->properties.helpStrings[2] = "tab\there\x0b" "vt\x1f" "end\r\n";
        ASSERT_TRUE(level.doc->saveLevel(dir.file("level.qmp"))) << level.prompter.last();
    }
    ASSERT_EQ(test::runCli("export-tmx level.qmp map.tmx", dir).exitCode, 0);
    // The export writes a tileset file next to the map, and xmllint must accept both.
    for (const char* file : {"map.tmx", "map.tsx"}) {
        const test::CliRun lint = test::runProgram(std::string("xmllint --noout ") + file, dir);
        EXPECT_EQ(lint.exitCode, 0) << file << ": " << lint.err;
    }
    const test::CliRun imported = test::runCli("import-tmx map.tmx back.qmp", dir);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const auto before = open(dir.file("level.qmp"));
    const auto after = open(dir.file("back.qmp"));
    EXPECT_EQ(test::levelDifferences(*before->doc, *after->doc), "");
    // Checked byte for byte as well, because two levels can equal each other and still both differ
    // from the text that was set.
    EXPECT_EQ(after->doc->properties.startPosition, "a\x01" "b\x1b" "c\x7f\xe9");
}

// The exported map of the level with every feature, changed by one edit.
struct Misfit {
    const char* name;
    // Gets the root nodes of the map and of its tileset. The test saves both files after the edit,
    // whichever one it changed.
    void (*edit)(pugi::xml_node map, pugi::xml_node tileset);
    // Matched as a substring of stderr, so some entries give only the tail or the head of the
    // message.
    const char* reason;
};

pugi::xml_node layerNamed(pugi::xml_node map, const char* name)
{
    return map.find_child_by_attribute("layer", "name", name);
}

// Layer 8's cells as CSV, with `special` in the first cell.
void writeCsv(pugi::xml_node layer, std::uint32_t special)
{
    // Makes the importer read plain CSV: the compression attribute is dropped and the encoding
    // set, then the cells are rewritten. A 3 × 2 layer becomes "special,2,2,2,2,2".
    pugi::xml_node data = layer.child("data");
    data.remove_attribute("compression");
    data.attribute("encoding") = "csv";
    std::string csv = std::to_string(special);
    const int cells = layer.attribute("width").as_int() * layer.attribute("height").as_int();
    for (int i = 1; i < cells; ++i)
        csv += ",2";
    data.text() = csv.c_str();
}

const Misfit misfits[] = {
    {"NineLayers",
     [](pugi::xml_node map, pugi::xml_node) { map.append_copy(layerNamed(map, "8: DON'T USE")); },
     "the map has 9 tile layers; a level has at most 8"},
    {"LayerTooLarge",
     [](pugi::xml_node map, pugi::xml_node) { layerNamed(map, "8: DON'T USE").attribute("width") = 1024; },
     "is 1024 x 12 tiles; a level's layers are 1 to 1023 tiles wide and high"},
    {"EmptyLayer",
     [](pugi::xml_node map, pugi::xml_node) { layerNamed(map, "8: DON'T USE").attribute("width") = 0; },
     "is 0 x 12 tiles; a level's layers are 1 to 1023 tiles wide and high"},
    {"WidthPast64Bits",
     [](pugi::xml_node map, pugi::xml_node) {
         // 2^64 + 1. Taken modulo 2^64 it would be 1, a valid width, so the reason must repeat the
         // number as written.
         layerNamed(map, "8: DON'T USE").attribute("width") = "18446744073709551617";
     },
     "is 18446744073709551617 x 12 tiles"},
    {"LongNextLevel",
     [](pugi::xml_node map, pugi::xml_node) {
         // 40 characters, 8 more than the 32 a level stores.
         map.child("properties").find_child_by_attribute("property", "name", "nextLevel").attribute("value") =
             std::string(40, 'n').c_str();
     },
     "map: property \"nextLevel\" is 40 characters long; a level stores at most 32"},
    {"LongHelpString",
     [](pugi::xml_node map, pugi::xml_node) {
         map.child("properties").find_child_by_attribute("property", "name", "helpString3").attribute("value") =
             std::string(600, 'h').c_str();
     },
     "map: property \"helpString3\" is 600 characters long; a level stores at most 512"},
    {"ScrollPast24Bits",
     [](pugi::xml_node map, pugi::xml_node) {
         // 2^24, one past the 24-bit maximum of 16777215.
         map.child("properties").find_child_by_attribute("property", "name", "scrollY").attribute("value") =
             "16777216";
     },
     "map: property \"scrollY\" is 16777216; a level stores at most 16777215"},
    // The export's tileset changed to tiles of another size (a tileset
    // without the export's mark is read as one drawn in Tiled).
    {"UnknownTileset",
     [](pugi::xml_node, pugi::xml_node tileset) {
         // Tiles of another size no longer match the export's tileset, so the importer cannot
         // place it.
         tileset.attribute("tilewidth") = 16;
         tileset.attribute("tileheight") = 16;
     },
     "unknown tileset"},
    {"VerticalFlip",
     [](pugi::xml_node map, pugi::xml_node) { writeCsv(layerNamed(map, "8: DON'T USE"), 0x40000002u); },
     "1 cells are flipped vertically or diagonally (unsupported flip flags"},
    {"DiagonalFlip",
     [](pugi::xml_node map, pugi::xml_node) { writeCsv(layerNamed(map, "8: DON'T USE"), 0x20000002u); },
     "unsupported flip flags"},
    {"TileOutsideTheTileset",
     [](pugi::xml_node map, pugi::xml_node) { writeCsv(layerNamed(map, "8: DON'T USE"), 5000); },
     "1 cells use tiles outside the level's tileset"},
    {"TooManyGroups",
     [](pugi::xml_node map, pugi::xml_node) {
         // Two layers of 1023 x 1023 cells whose groups of four almost never repeat.
         for (const char* name : {"1: DON'T USE", "2: DON'T USE"}) {
             // Each cell gets a pseudo-random tile from 1 to 1000, drawn from a linear
             // congruential generator. It is seeded with the layer name's first character ('1' or
             // '2'), so the two layers differ, and it takes the upper bits, which repeat far less
             // often than the low ones.
             pugi::xml_node layer = layerNamed(map, name);
             layer.attribute("width") = 1023;
             layer.attribute("height") = 1023;
             std::string csv;
             std::uint32_t state = name[0];
             for (int i = 0; i < 1023 * 1023; ++i) {
                 state = state * 1103515245u + 12345u;
                 csv += std::to_string(1 + (state >> 16) % 1000) + ",";
             }
             // Drops the comma left after the last cell.
             csv.pop_back();
             pugi::xml_node data = layer.child("data");
             data.remove_attribute("compression");
             data.attribute("encoding") = "csv";
             data.text() = csv.c_str();
         }
     },
     "too many distinct 4-tile groups"},
    {"EventWithoutId",
     [](pugi::xml_node map, pugi::xml_node) {
         // Neither an "event" property nor the name of an event, so the importer cannot tell which
         // event this object would place.
         pugi::xml_node object = map.find_child_by_attribute("objectgroup", "name", "Events").append_child("object");
         object.append_attribute("id") = 999;
         object.append_attribute("name") = "Not an event";
         object.append_attribute("x") = 64;
         object.append_attribute("y") = 64;
     },
     "event object 999: has no \"event\" property and its name is not the name of an event"},
    {"ExtraObjectLayer",
     [](pugi::xml_node map, pugi::xml_node) { map.append_child("objectgroup").append_attribute("name") = "Notes"; },
     "objectgroup \"Notes\" has no place in a level"},
};

class TmxMisfitTest : public ::testing::TestWithParam<Misfit> {};

TEST_P(TmxMisfitTest, IsRefusedWithItsReason)
{
    // Every case starts from the clean export of the every-feature level; only the edit differs.
    test::TempDir dir;
    const std::string level = writeFeatureLevel(dir);
    ASSERT_EQ(test::runCli("export-tmx " + test::quoted(level) + " map.tmx", dir).exitCode, 0);
    pugi::xml_document map, tileset;
    ASSERT_TRUE(map.load_file(dir.file("map.tmx").c_str()));
    ASSERT_TRUE(tileset.load_file(dir.file("map.tsx").c_str()));
    // Both documents are saved even when only one was edited, so either file may carry the change.
    GetParam().edit(map.child("map"), tileset.child("tileset"));
    ASSERT_TRUE(map.save_file(dir.file("map.tmx").c_str()));
    ASSERT_TRUE(tileset.save_file(dir.file("map.tsx").c_str()));

    const test::CliRun run = test::runCli("import-tmx map.tmx back.qmp", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    // Stderr must start with "map.tmx: ", the prefix each reason's line begins with.
    EXPECT_EQ(run.err.find("map.tmx: ", 0), 0u) << run.err; // every reason is a line of its own
    // A refused import must not leave a partly written level.
    EXPECT_FALSE(std::filesystem::exists(dir.file("back.qmp")));
}

INSTANTIATE_TEST_SUITE_P(Maps, TmxMisfitTest, ::testing::ValuesIn(misfits),
                         [](const auto& info) { return std::string(info.param.name); });

// An object drawn in Tiled that only names its event places that event.
TEST(TmxImportTest, ObjectNamedAfterAnEventPlacesIt)
{
    test::TempDir dir;
    const std::string level = writeFeatureLevel(dir);
    ASSERT_EQ(test::runCli("export-tmx " + test::quoted(level) + " map.tmx", dir).exitCode, 0);
    pugi::xml_document map;
    ASSERT_TRUE(map.load_file(dir.file("map.tmx").c_str()));
    pugi::xml_node object =
        map.child("map").find_child_by_attribute("objectgroup", "name", "Events").append_child("object");
    object.append_attribute("id") = 999;
    object.append_attribute("name") = "Big Orb";
    // With 32-pixel cells, (69, 131) falls in cell (2, 4): positions inside a cell round down to
    // that cell.
    object.append_attribute("x") = 2 * 32 + 5;
    object.append_attribute("y") = 4 * 32 + 3;
    // One that names an event with a parameter, and sets it.
    pugi::xml_node warp =
        map.child("map").find_child_by_attribute("objectgroup", "name", "Events").append_child("object");
    warp.append_attribute("id") = 1000;
    warp.append_attribute("name") = "Warp Source";
    warp.append_attribute("x") = 3 * 32 + 5;
    warp.append_attribute("y") = 4 * 32 + 3;
    pugi::xml_node property = warp.append_child("properties").append_child("property");
    property.append_attribute("name") = "Warp Id";
    property.append_attribute("type") = "int";
    property.append_attribute("value") = 5;
    ASSERT_TRUE(map.save_file(dir.file("map.tmx").c_str()));
    const test::CliRun run = test::runCli("import-tmx map.tmx back.qmp", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto back = open(dir.file("back.qmp"));
    // The object named after an event places that event's number in the sprite layer.
    EXPECT_EQ(back->doc->layer(SpriteLayerIndex).event(2, 4), 26u);
    const EventWord placed = back->doc->layer(SpriteLayerIndex).event(3, 4);
    // Read as (placed >> 12) & 0xFF, since >> binds tighter than &. The low byte holds the event,
    // and bits 12 to 19 hold 5, the value of the "Warp Id" property.
    EXPECT_EQ(placed & 0xFF, 8u);
    EXPECT_EQ(placed >> 12 & 0xFF, 5u) << "the named event's parameter";
}

TEST(TmxMisfitTest, EveryReasonGetsItsLine)
{
    test::TempDir dir;
    const std::string level = writeFeatureLevel(dir);
    ASSERT_EQ(test::runCli("export-tmx " + test::quoted(level) + " map.tmx", dir).exitCode, 0);
    pugi::xml_document map;
    ASSERT_TRUE(map.load_file(dir.file("map.tmx").c_str()));
    // Two separate faults: a vertically flipped cell in layer 8 and a height of 2000 in layer 7.
    writeCsv(layerNamed(map.child("map"), "8: DON'T USE"), 0x40000002u);
    layerNamed(map.child("map"), "7: DON'T USE").attribute("height") = 2000;
    ASSERT_TRUE(map.save_file(dir.file("map.tmx").c_str()));
    const test::CliRun run = test::runCli("import-tmx map.tmx back.qmp", dir);
    EXPECT_EQ(run.exitCode, 1);
    // Exactly two newline-ended lines: one per reason, and nothing else on stderr.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
}

} // namespace
} // namespace tsl
