// The level diff: nothing for a level and its copy, and each kind of change
// in a designer's words; the rectangles of changed cells.
#include "level/ChangedCellRects.h"
#include "level/LevelDiff.h"
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/StatusSink.h"
#include "support/FeatureLevel.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tsl {
namespace {

// Document a is filled with the feature level. copy() writes a to bytes and reads them into a new
// document, so any difference a test finds comes only from its own change.
struct DiffFixture : ::testing::Test {
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    std::unique_ptr<LevelDocument> a = std::make_unique<LevelDocument>(prompter, status);

    DiffFixture()
    {
        a->setDrawsTiles(false);
        // Event definitions are loaded into a only; the copies made below are given none.
        a->eventDefinitions.load(std::string(TESSELLATE_SOURCE_DIR) + "/data/QMP.ini", prompter);
        test::fillFeatureLevel(*a);
    }

    // The level as its file gives it back.
    std::unique_ptr<LevelDocument> copy()
    {
        auto b = std::make_unique<LevelDocument>(prompter, status);
        b->setDrawsTiles(false);
        // Serializing and reading back gives b exactly what the file format keeps of a.
        const std::vector<std::uint8_t> bytes = *LevelSerializer::write(*a);
        EXPECT_TRUE(LevelSerializer::read(*b, bytes, "b.qmp"));
        return b;
    }
};

TEST_F(DiffFixture, LevelAndItsCopyAreEqual)
{
    EXPECT_EQ(levelDifferences(*a, *copy()), std::vector<std::string>{});
    EXPECT_EQ(levelDifferences(*a, *a), std::vector<std::string>{});
}

TEST_F(DiffFixture, ViewPositionIsNotLevelContent)
{
    auto b = copy();
    // frame holds the view position, which is not level content, so changing it must add no line.
    b->frame = {1, 0, 0};
    EXPECT_EQ(levelDifferences(*a, *b), std::vector<std::string>{});
}

// A case with an empty expected list is checked by its name in the loop below.
struct ChangeCase {
    const char* name;
    std::function<void(LevelDocument&)> change;
    std::vector<std::string> expected;
};

TEST_F(DiffFixture, EachKindOfChangeIsReported)
{
    // Layers and cells are reported one-based. For example, layer(4) is "layer 5", and cells
    // (0,4)-(1,4) are "(1,5)-(2,5)". 0x8000 / 65536 shows as 0.5.
    const ChangeCase cases[] = {
        {"text property", [](LevelDocument& b) { b.properties.nextLevel = "other.qmp"; },
         {"next level: \"next.qmp\" \xE2\x86\x92 \"other.qmp\""}},
        {"flag and number", [](LevelDocument& b) { b.properties.multiplayer = false; b.properties.ambientMin = 64; },
         {"multiplayer: yes \xE2\x86\x92 no", "ambient lighting minimum: 10 \xE2\x86\x92 64"}},
        {"help string", [](LevelDocument& b) { b.properties.helpStrings[3] = "two\nlines"; },
         {"help string 3: \"\" \xE2\x86\x92 \"two\\nlines\""}},
        {"password", [](LevelDocument& b) { b.setPassword(0x123456); },
         {"password: none \xE2\x86\x92 set (hash 123456)"}},
        {"layer speed", [](LevelDocument& b) { b.layer(4).speedX = 0x8000; },
         {"layer 5 speed: 0.6667 x 0.6667 \xE2\x86\x92 0.5 x 0.6667"}},
        {"row of cells", [](LevelDocument& b) {
             Layer& l = b.layer(3);
             // x from 2 to 13 on row 3 is twelve cells, reported one-based as (3,4) to (14,4).
             for (std::uint32_t x = 2; x <= 13; ++x) l.setTile(x, 3, 0);
         },
         {}}, // filled below from the level's own words
        {"events", [](LevelDocument& b) {
             b.layer(SpriteLayerIndex).setEvent(0, 4, 40);
             b.layer(SpriteLayerIndex).setEvent(1, 4, 40);
         },
         {"events: 2 cells in (1,5)-(2,5): no event \xE2\x86\x92 Apple"}},
        {"tile type and event", [](LevelDocument& b) {
             b.tileset.slots[12].tileType = 7;
             b.tileset.slots[13].tileEvent = 2;
         },
         {}},
        {"animated tile timing and frames", [](LevelDocument& b) {
             b.animTile(0).speed = 25;
             b.animTile(0).frames[0] = 9;
         },
         {}},
        {"animated tile added", [](LevelDocument& b) {
             const int slot = b.animTileCount();
             b.animTile(slot).inUse = true;
             b.animTile(slot).numFrames = 1;
             b.animTile(slot).frames[0] = makeTileWord(4, true);
         },
         {}},
        {"layer size", [](LevelDocument& b) { b.layer(7).resize(b.layer(7).width() + 1, b.layer(7).height()); },
         {}},
    };
    // The cases with an empty expectation are checked below against the
    // feature level's own words.
    {
        // This makes sure the feature level's row is not uniform, so clearing it must yield
        // several rectangles. The first of them starts at (3,4) and the last ends at (14,4).
        const Layer& l = a->layer(3);
        ASSERT_GE(l.width(), 14u);
        bool same = true;
        for (std::uint32_t x = 2; x <= 13; ++x) same &= l.tile(x, 3) == l.tile(2, 3);
        ASSERT_FALSE(same); // a mixed row: one rectangle per run of equal words
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ChangeCase& c = cases[i];
        SCOPED_TRACE(c.name);
        auto b = copy();
        c.change(*b);
        const std::vector<std::string> lines = levelDifferences(*a, *b);
        // Fixed expectations are compared as the whole list of lines.
        if (!c.expected.empty()) {
            EXPECT_EQ(lines, c.expected);
            continue;
        }
        ASSERT_FALSE(lines.empty());
        const std::string name = c.name;
        if (name == "row of cells") {
            for (const std::string& line : lines)
                EXPECT_EQ(line.rfind("layer 4: ", 0), 0u) << line;
            EXPECT_NE(lines.front().find("(3,4)"), std::string::npos);
            EXPECT_NE(lines.back().find("(14,4)"), std::string::npos);
            EXPECT_NE(lines.back().find("\xE2\x86\x92 0"), std::string::npos);
        } else if (name == "tile type and event") {
            // Tiles 12 and 13 are reported by index, type first; event 2 is given by name.
            EXPECT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].rfind("tile 12 type: ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("\xE2\x86\x92 7"), std::string::npos);
            EXPECT_EQ(lines[1].rfind("tile 13 event: ", 0), 0u) << lines[1];
            EXPECT_NE(lines[1].find("\xE2\x86\x92 Hurt Zone"), std::string::npos);
        } else if (name == "animated tile timing and frames") {
            EXPECT_EQ(lines.size(), 2u);
            // The frames line comes before the speed line for the same animated tile.
            EXPECT_EQ(lines[0].rfind("animated tile 1 frames: ", 0), 0u) << lines[0];
            EXPECT_EQ(lines[1].rfind("animated tile 1 speed: ", 0), 0u) << lines[1];
            EXPECT_NE(lines[1].find("\xE2\x86\x92 25"), std::string::npos);
        } else if (name == "animated tile added") {
            // The new slot is numbered one past a's animated tile count, one-based, and every one
            // of its settings is listed.
            EXPECT_EQ(lines, std::vector<std::string>{"animated tile " + std::to_string(a->animTileCount() + 1)
                                                      + " added: frames 4m, speed 10, wait 0, ping-pong no, "
                                                        "ping-pong wait 0, random adder 0"});
        } else if (name == "layer size") {
            const Layer& l = a->layer(7);
            const std::string w = std::to_string(l.width()), h = std::to_string(l.height());
            EXPECT_EQ(lines.front(), "layer 8 size: " + w + " x " + h + " \xE2\x86\x92 " + std::to_string(l.width() + 1)
                                         + " x " + h);
            // The new column is empty: no cell changed.
            EXPECT_EQ(lines.size(), 1u);
        }
    }
}

TEST_F(DiffFixture, ARowOfOneChangeIsOneLine)
{
    // b is a freshly built document, while a is emptied with deleteContents.
    LevelDocument b(prompter, status); // both new levels: a 256 x 64 sprite layer
    LevelDocument& before = *a;
    before.deleteContents();
    for (std::uint32_t x = 9; x <= 20; ++x)
        before.layer(SpriteLayerIndex).setTile(x, 3, 21);
    // Twelve cells, x 9 to 20 on row 3, all had the same change, so they merge into one line.
    EXPECT_EQ(levelDifferences(before, b),
              std::vector<std::string>{"layer 4: 12 cells in (10,4)-(21,4): tile 21 \xE2\x86\x92 0"});
}

TEST(ChangedCellRects, MergesRowsOfTheSameChangeIntoRectangles)
{
    // 4 x 3 grids: a 2 x 2 block of 5 -> 0, one cell 7 -> 8 and a row whose
    // change differs cell by cell.
    const std::vector<std::uint16_t> before = {5, 5, 0, 7,
                                               5, 5, 0, 0,
                                               1, 2, 0, 0};
    const std::vector<std::uint16_t> after = {0, 0, 0, 8,
                                              0, 0, 0, 0,
                                              3, 3, 0, 0};
    // The arguments are the before grid with its width and height, then the after grid with its
    // own. The template argument picks the word type.
    const std::vector<CellChangeRect> rects = changedCellRects<std::uint16_t>(before, 4, 3, after, 4, 3);
    ASSERT_EQ(rects.size(), 4u);
    // Bounds are inclusive: x 0 to 1 and y 0 to 1 give cells() of 4. Rectangles come out ordered
    // by top row, then by column.
    EXPECT_EQ(rects[0].x0, 0u); EXPECT_EQ(rects[0].y0, 0u); EXPECT_EQ(rects[0].x1, 1u); EXPECT_EQ(rects[0].y1, 1u);
    EXPECT_EQ(rects[0].oldWord, 5u); EXPECT_EQ(rects[0].newWord, 0u); EXPECT_EQ(rects[0].cells(), 4u);
    EXPECT_EQ(rects[1].x0, 3u); EXPECT_EQ(rects[1].y1, 0u); EXPECT_EQ(rects[1].newWord, 8u);
    EXPECT_EQ(rects[2].x0, 0u); EXPECT_EQ(rects[2].y0, 2u); EXPECT_EQ(rects[2].oldWord, 1u);
    // Row 2 has the same new word 3 but old words 1 and 2. A rectangle needs both words equal, so
    // these become two one-cell rectangles.
    EXPECT_EQ(rects[3].x0, 1u); EXPECT_EQ(rects[3].y0, 2u); EXPECT_EQ(rects[3].oldWord, 2u);
}

TEST(ChangedCellRects, GridsOfDifferentSizesCountMissingCellsAsEmpty)
{
    const std::vector<std::uint32_t> small = {1, 0};     // 2 x 1
    const std::vector<std::uint32_t> large = {1, 0, 0,   // 3 x 2
                                              0, 9, 9};
    // A cell missing from a grid counts as 0. Only (1,1) and (2,1) change, 0 to 9, which gives one
    // rectangle at x 1 to 2 on row 1.
    const std::vector<CellChangeRect> grown = changedCellRects<std::uint32_t>(small, 2, 1, large, 3, 2);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown[0].x0, 1u); EXPECT_EQ(grown[0].x1, 2u); EXPECT_EQ(grown[0].y0, 1u);
    EXPECT_EQ(grown[0].oldWord, 0u); EXPECT_EQ(grown[0].newWord, 9u);
    const std::vector<CellChangeRect> shrunk = changedCellRects<std::uint32_t>(large, 3, 2, small, 2, 1);
    ASSERT_EQ(shrunk.size(), 1u);
    // The reverse direction gives the same rectangle with the words swapped, 9 to 0.
    EXPECT_EQ(shrunk[0].oldWord, 9u); EXPECT_EQ(shrunk[0].newWord, 0u);
    // Two empty 0-by-0 grids yield no rectangles.
    EXPECT_TRUE(changedCellRects<std::uint32_t>({}, 0, 0, {}, 0, 0).empty());
}

} // namespace
} // namespace tsl
