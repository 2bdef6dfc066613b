// Every kind of edit is one named undo step: undo gives back the very bytes
// the level writer wrote before it, redo the bytes after it, and the
// modified mark is clear exactly at the saved state.
#include "events/SearchReplaceProfile.h"
#include "level/AnimTileEdits.h"
#include "level/LayerPropertiesForm.h"
#include "level/LevelPropertyValues.h"
#include "level/LevelSerializer.h"
#include "level/SaveChecks.h"
#include "LevelTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tsl {
namespace {

using test::DocHarness;
using Bytes = std::vector<std::uint8_t>;

// LevelSerializer::write returns an optional. A failed write is recorded as a non-fatal failure
// and returns empty bytes, so the later byte comparisons fail instead of the test crashing.
Bytes levelBytes(LevelDocument& doc)
{
    auto bytes = LevelSerializer::write(doc, 1);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? *bytes : Bytes{};
}

// Equal bytes, or where they first differ (a level file is too long to print).
testing::AssertionResult sameBytes(const Bytes& got, const Bytes& want)
{
    if (got == want)
        return testing::AssertionSuccess();
    // This finds the first index where the two files differ. When one file is a prefix of the
    // other, it stops at the shorter size: got {1,2,3} and want {1,2} give at = 2.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return testing::AssertionFailure() << "the files differ from byte " << at << " (sizes " << got.size() << ", "
                                       << want.size() << ")";
}

// A level with a little of everything: cells and events, an animated tile
// of two frames, a typed tile.
void prepare(LevelDocument& doc)
{
    // With 200 tiles, the words used below are all valid. The "Remove Unknown Tiles" case later
    // adds 300 to have a tile past the end.
    doc.tileset.tileCount = 200;
    Layer& sprite = doc.layer(SpriteLayerIndex);
    for (std::uint32_t x = 0; x < 20; ++x) {
        sprite.setTile(x, 5, TileWord(x + 1));
        // Every third cell, starting at x = 0, carries event 0x21. Cell x = 3 is one of them,
        // which gives the Illuminate and Replace Events cases something to change.
        sprite.setEvent(x, 5, x % 3 == 0 ? 0x21 : 0);
        doc.layer(1).setTile(x, 2, TileWord(x + 3));
    }
    AnimTile& anim = doc.animTile(0);
    // Two frames, so deleting frame 1 still leaves an animated tile, and a column past them has
    // somewhere to add.
    anim.insertFrame(0, 7, doc.prompter());
    anim.insertFrame(1, 8, doc.prompter());
    // A sprite cell refers to animated tile 0, so the animated-tile edits touch both the tile list
    // and the cells that use it.
    sprite.setTile(3, 3, TileWord(TileAnimated | 0));
    doc.tileset.slots[4].tileType = 2;
    // Setting up the level marks it modified. Clearing the mark here makes the prepared level the
    // saved state that undo must return to.
    doc.setModified(false);
}

// A stroke as the layer view makes it: button down, brush prints along a
// path, button up.
void stroke(LevelDocument& doc, int layer, std::uint32_t word, const std::vector<std::pair<int, int>>& cells)
{
    doc.brush.fromTileRange(1, 1, word, doc.tileset);
    // The begin and end calls around the pastes make every paste of the stroke one undo step named
    // "Paint", even when the path visits a cell twice.
    doc.beginEdit("Paint");
    for (const auto& [x, y] : cells)
        doc.brush.paste(doc, layer, x, y, false);
    doc.endEdit();
}

// The animated-tile helpers act on the document's selection, so each case sets row and column
// before calling them.
void setSelection(LevelDocument& doc, int row, int column)
{
    doc.animSelection.set = true;
    doc.animSelection.row = row;
    doc.animSelection.column = column;
}

void storeLayerProperties(LevelDocument& doc, int layer, const std::string& width, bool tileWidth)
{
    // This opens the form on the layer's current values, changes the width, the tile-width flag
    // and the first speed, and saves. save returns an error message on failure, and the ASSERT
    // fails the test if one comes back.
    LayerPropertiesForm form(doc, doc.textureTypes);
    LayerPropertyValues values = form.show(layer);
    values.width = width;
    values.tileWidth = tileWidth;
    values.speeds[0] = "2.5";
    ASSERT_FALSE(form.save(values).has_value());
}

struct EditCase {
    // This name is compared with both undoName and redoName, so it must match the menu text
    // exactly.
    const char* step; // the name the Edit menu shows
    std::function<void(DocHarness&)> edit;
};

const std::vector<EditCase>& editCases()
{
    // The case table is static and built once. Each case still runs on its own fresh document.
    static const std::vector<EditCase> cases = {
        {"Paint", [](DocHarness& h) { stroke(*h.doc, 1, 9, {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {1, 0}}); }},
        {"Paint", [](DocHarness& h) { stroke(*h.doc, SpriteLayerIndex, 12, {{4, 5}, {5, 5}, {6, 6}}); }},
        {"Clear Layer",
         [](DocHarness& h) {
             // The answer is queued before clearLayer, which asks for confirmation first.
             h.prompter.answers.push_back(PromptAnswer::Yes);
             h.doc->clearLayer(SpriteLayerIndex);
         }},
        {"Event", [](DocHarness& h) { h.doc->setCellEvent(SpriteLayerIndex, 7, 7, 0x33, "Event"); }},
        {"Illuminate",
         [](DocHarness& h) {
             // XOR with EventIlluminate toggles the illumination bit on the 0x21 event that
             // prepare put at (3,5).
             h.doc->setCellEvent(SpriteLayerIndex, 3, 5, 0x21 ^ EventIlluminate, "Illuminate");
         }},
        {"Replace Events",
         [](DocHarness& h) {
             SearchReplaceProfile criteria;
             criteria.eventSpecific = 1;
             // Only events equal to 0x21 are searched for, and they are replaced with 0x22.
             criteria.findEvents.set(0x21);
             criteria.replaceFlag = 1;
             criteria.replaceWith = 0x22;
             h.doc->replaceSpriteEvents(criteria);
         }},
        {"Tile Type", [](DocHarness& h) { h.doc->setTileData(4, 9, 0, "Tile Type"); }},
        {"Tile Event", [](DocHarness& h) { h.doc->setTileData(5, 0, 0x44, "Tile Event"); }},
        {"New Animated Tile",
         [](DocHarness& h) {
             // Row 1 is past the only animated tile, so adding there makes a new one.
             setSelection(*h.doc, 1, 0);
             addFrameAtSelection(*h.doc, h.doc->animSelection, 11);
         }},
        {"Add Frame",
         [](DocHarness& h) {
             // Column 3 lies past the two frames of tile 0.
             setSelection(*h.doc, 0, 3);
             addFrameAtSelection(*h.doc, h.doc->animSelection, 12);
         }},
        {"Delete Frame",
         [](DocHarness& h) {
             setSelection(*h.doc, 0, 1);
             removeAtSelection(*h.doc, h.doc->animSelection);
         }},
        {"Delete Animated Tile",
         [](DocHarness& h) {
             // Column 0 of row 0 removes the whole animated tile.
             setSelection(*h.doc, 0, 0);
             removeAtSelection(*h.doc, h.doc->animSelection);
         }},
        {"Copy Animated Tile",
         [](DocHarness& h) {
             setSelection(*h.doc, 0, 0);
             copySelectedSlot(*h.doc, h.doc->animSelection);
         }},
        {"Animation Properties",
         [](DocHarness& h) {
             // The edit works on a copy, so the document is changed only through setAnimTiming.
             AnimTile edited = h.doc->animTile(0);
             edited.speed = 25;
             edited.pingPong = true;
             setAnimTiming(*h.doc, 0, edited);
         }},
        {"Level Properties",
         [](DocHarness& h) {
             LevelPropertyValues values = levelPropertyValues(*h.doc);
             values.texts[0] = "Castle";
             values.helpStrings[2] = "Jump!";
             values.ambientStart = 20;
             storeLevelProperties(*h.doc, values);
         }},
        {"Layer Properties", [](DocHarness& h) { storeLayerProperties(*h.doc, 1, "300", true); }},
        {"Layer Properties", [](DocHarness& h) { storeLayerProperties(*h.doc, 1, "10", false); }},
        {"Tile Set", [](DocHarness& h) { h.doc->changeTileset("NotInstalled.qmt"); }},
        {"Password", [](DocHarness& h) { h.doc->setPassword(0x1234); }},
        {"Remove Unknown Tiles",
         [](DocHarness& h) {
             h.prompter.answers.push_back(PromptAnswer::Yes);
             checkUnknownTiles(*h.doc);
         }},
    };
    return cases;
}

TEST(UndoEveryEditTest, EachEditIsOneNamedStepThatUndoesAndRedoesByteForByte)
{
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.step);
        DocHarness h;
        prepare(*h.doc);
        // Only this case gets the out-of-range tile. It is written straight into the layer so the
        // history never sees it, and the mark is cleared so that this becomes the saved state.
        if (std::string(c.step) == "Remove Unknown Tiles") {
            h.doc->layer(2).setTile(1, 1, 300); // beyond the 200 tiles, as if read so from the file
            h.doc->setModified(false);
        }
        const std::size_t stepsBefore = h.doc->undoStack().size();
        const Bytes before = levelBytes(*h.doc);
        c.edit(h);
        const Bytes after = levelBytes(*h.doc);
        // The edit must change the bytes, or undo and redo would prove nothing. The ASSERT also
        // stops the remaining cases.
        ASSERT_NE(after, before) << "the edit changed nothing";
        EXPECT_EQ(h.doc->undoStack().size(), stepsBefore + 1);
        EXPECT_EQ(h.doc->undoName(), c.step);
        EXPECT_TRUE(h.doc->isModified());

        h.doc->undo();
        EXPECT_TRUE(sameBytes(levelBytes(*h.doc), before));
        EXPECT_FALSE(h.doc->isModified());
        EXPECT_EQ(h.doc->redoName(), c.step);
        h.doc->redo();
        EXPECT_TRUE(sameBytes(levelBytes(*h.doc), after));
        EXPECT_TRUE(h.doc->isModified());
        // A second undo after redo shows that the redone step still undoes to the same bytes.
        h.doc->undo();
        EXPECT_TRUE(sameBytes(levelBytes(*h.doc), before));
    }
}

TEST(UndoEveryEditTest, AStrokeThatPaintsCellsBackAsTheyWereLeavesNoStep)
{
    DocHarness h;
    prepare(*h.doc);
    const Bytes before = levelBytes(*h.doc);
    h.doc->beginEdit("Paint");
    h.doc->brush.fromTileRange(1, 1, 50, h.doc->tileset);
    h.doc->brush.paste(*h.doc, 1, 0, 2, false);
    // Layer 1 cell (0,2) held 0 + 3 = 3 from prepare. Painting 50 and then 3 leaves the cell
    // unchanged, so endEdit must drop the step.
    h.doc->brush.fromTileRange(1, 1, 3, h.doc->tileset); // what the cell held
    h.doc->brush.paste(*h.doc, 1, 0, 2, false);
    h.doc->endEdit();
    EXPECT_FALSE(h.doc->canUndo());
    EXPECT_FALSE(h.doc->isModified());
    EXPECT_TRUE(sameBytes(levelBytes(*h.doc), before));
}

// Random sequences of every kind of edit, undone back to the start and
// redone to the end, then saved half way and walked through again for the
// modified mark; fixed seeds, so every run makes the same sequences.
TEST(UndoEveryEditTest, RandomSequencesUndoToTheOriginalAndRedoToTheFinalBytes)
{
    // The seeds are fixed so that a failing sequence can be reproduced from its SCOPED_TRACE seed.
    for (std::uint32_t seed : {1u, 7u, 42u, 2026u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](std::uint32_t n) { return std::uint32_t(random() % n); };
        test::TempDir dir;
        DocHarness h;
        // The default answer is Yes, so every confirmation prompt that an edit or a save raises
        // goes ahead.
        h.prompter.defaultAnswer = PromptAnswer::Yes;
        prepare(*h.doc);
        const Bytes original = levelBytes(*h.doc);
        int steps = 0;
        for (int n = 0; n < 60; ++n) {
            const std::size_t size = h.doc->undoStack().size();
            // pick(12) gives 0 to 11. Kinds 0 and 1 are both strokes, so strokes come twice as
            // often, and 11 falls to the default case.
            const std::uint32_t kind = pick(12);
            switch (kind) {
            case 0:
            case 1: {
                std::vector<std::pair<int, int>> cells;
                // The path starts within 0 to 29 and makes 1 to 40 moves of -1, 0 or +1 on each
                // axis. std::max keeps both coordinates at 0 or more.
                int x = int(pick(30)), y = int(pick(30));
                for (std::uint32_t i = pick(40) + 1; i > 0; --i) {
                    cells.push_back({x, y});
                    x = std::max(0, x + int(pick(3)) - 1);
                    y = std::max(0, y + int(pick(3)) - 1);
                }
                // A word from 1 to 199 stays within the 200 tiles prepare set.
                stroke(*h.doc, int(pick(LayerCount)), pick(199) + 1, cells);
                break;
            }
            case 2:
                h.doc->setCellEvent(SpriteLayerIndex, int(pick(40)), int(pick(40)), pick(255), "Event");
                break;
            case 3:
                // A random edit can write back the values a tile already has and leave no step.
                // That is why steps are counted from the stack size instead of from the loop.
                h.doc->setTileData(pick(200), std::uint8_t(pick(10)), pick(300), "Tile Type");
                break;
            case 4:
                // The row may equal animTileCount, which selects past the last animated tile.
                setSelection(*h.doc, int(pick(std::uint32_t(h.doc->animTileCount()) + 1)), int(pick(4)));
                addFrameAtSelection(*h.doc, h.doc->animSelection, pick(199) + 1);
                break;
            case 5:
                // The selection may name a tile or frame that does not exist, so this kind can add
                // no step.
                setSelection(*h.doc, int(pick(3)), int(pick(3)));
                removeAtSelection(*h.doc, h.doc->animSelection);
                break;
            case 6:
                setSelection(*h.doc, int(pick(2)), 0);
                copySelectedSlot(*h.doc, h.doc->animSelection);
                break;
            case 7: {
                LevelPropertyValues values = levelPropertyValues(*h.doc);
                values.texts[1] = "next" + std::to_string(pick(100));
                values.ambientMinimum = int(pick(65));
                storeLevelProperties(*h.doc, values);
                break;
            }
            case 8:
                storeLayerProperties(*h.doc, int(pick(LayerCount)), std::to_string(pick(60) + 5), pick(2) == 0);
                break;
            case 9:
                h.doc->setPassword(pick(3));
                break;
            case 10:
                if (pick(4) == 0) {
                    h.doc->clearLayer(int(pick(LayerCount)));
                } else {
                    SearchReplaceProfile criteria;
                    criteria.replaceFlag = 1;
                    criteria.replaceWith = int(pick(255));
                    criteria.illuminationReplace = int(pick(3));
                    h.doc->replaceSpriteEvents(criteria);
                }
                break;
            default:
                // setAnimTiming needs tile 0, which earlier removals may have deleted.
                if (h.doc->animTileCount() > 0) {
                    AnimTile edited = h.doc->animTile(0);
                    edited.speed = std::uint8_t(pick(30) + 1);
                    setAnimTiming(*h.doc, 0, edited);
                }
                break;
            }
            // One edit adds at most one step. An edit that changes nothing adds none.
            ASSERT_LE(h.doc->undoStack().size(), size + 1) << "kind " << kind << " made more than one step";
            steps += int(h.doc->undoStack().size() - size);
        }
        const Bytes final = levelBytes(*h.doc);
        // The count matches the stack, so the prepared level started with an empty history.
        ASSERT_EQ(std::size_t(steps), h.doc->undoStack().size());
        while (h.doc->canUndo())
            h.doc->undo();
        EXPECT_TRUE(sameBytes(levelBytes(*h.doc), original));
        EXPECT_FALSE(h.doc->isModified());
        while (h.doc->canRedo())
            h.doc->redo();
        EXPECT_TRUE(sameBytes(levelBytes(*h.doc), final));
        // The level is modified at the end exactly when at least one edit left a step.
        EXPECT_EQ(h.doc->isModified(), steps > 0);

        // Saved half way back: the mark is clear there and only there.
        const int saved = steps / 2;
        for (int i = steps; i > saved; --i)
            h.doc->undo();
        // Saving here clears the mark at step saved, half way back through the history.
        ASSERT_TRUE(h.doc->saveLevel(dir.file("seed.qmp")));
        // The save checks run during saveLevel. Any step they added would shift the saved point.
        ASSERT_EQ(h.doc->undoStack().size(), std::size_t(saved)) << "the save checks changed the level";
        for (int at = saved; at > 0; --at) {
            h.doc->undo();
            EXPECT_TRUE(h.doc->isModified()) << at - 1;
        }
        // Example: with steps = 7 and saved = 3, only the redo that reaches position 3 leaves the
        // mark clear.
        for (int at = 0; at < steps; ++at) {
            h.doc->redo();
            EXPECT_EQ(h.doc->isModified(), at + 1 != saved) << at + 1;
        }
    }
}

} // namespace
} // namespace tsl
