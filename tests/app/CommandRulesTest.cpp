/*
 * Tests updateCommand, which maps a command id and a FrameCommandState to an enabled flag, a check
 * mark and menu text, plus the id helpers for the eight layer commands. Each case starts from
 * state() and changes only the fields it tests. The cases cover the enabling rules, the undo and
 * redo texts, the check marks for zoom, overlay and layer, and the two layer id ranges.
 */
#include "commands/CommandIds.h"
#include "app/CommandRules.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

FrameCommandState state()
{
    FrameCommandState s;
    // Layer names "L1" to "L8" let the text checks tell the layers apart.
    for (int i = 0; i < 8; ++i)
        s.layerNames[i] = "L" + std::to_string(i + 1);
    return s;
}

TEST(CommandRules, EnablingRules)
{
    // setUp changes only the fields a case depends on; every other field keeps the value state()
    // gave it.
    struct Case { const char* what; int id; std::function<void(FrameCommandState&)> setUp; bool enabled; };
    const Case cases[] = {
        {"undo with an empty stack", cmd::EditUndo, [](FrameCommandState&) {}, false},
        {"undo with entries", cmd::EditUndo, [](FrameCommandState& s) { s.canUndo = true; }, true},
        {"redo with nothing undone", cmd::EditRedo, [](FrameCommandState& s) { s.canUndo = true; }, false},
        {"redo after an undo", cmd::EditRedo, [](FrameCommandState& s) { s.canRedo = true; }, true},
        {"replace events on layer 4", cmd::ReplaceEvents, [](FrameCommandState& s) { s.currentLayer = 3; }, true},
        {"replace events on layer 5", cmd::ReplaceEvents, [](FrameCommandState& s) { s.currentLayer = 4; }, false},
        {"replace events on layer 1", cmd::ReplaceEvents, [](FrameCommandState& s) { s.currentLayer = 0; }, false},
        {"select event off the sprite layer", cmd::SelectEvent, [](FrameCommandState& s) { s.currentLayer = 2; }, false},
        {"grab event on the sprite layer", cmd::GrabEvent, [](FrameCommandState&) {}, true},
        {"paste event without a current event", cmd::PasteEvent, [](FrameCommandState&) {}, false},
        {"paste event with one", cmd::PasteEvent, [](FrameCommandState& s) { s.haveCurrentEvent = true; }, true},
        {"tiles view's Set Event", cmd::TilesSetEvent, [](FrameCommandState&) {}, false},
        {"tiles view's Grab Event", cmd::TilesGrabEvent, [](FrameCommandState&) {}, false},
        {"tiles view's Put Event", cmd::TilesPutEvent, [](FrameCommandState&) {}, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh state, so one case's setUp cannot leak into the next.
        FrameCommandState s = state();
        c.setUp(s);
        EXPECT_EQ(updateCommand(c.id, s).enabled, c.enabled) << c.what;
    }
    // Everything else is always available.
    for (int id : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::SaveToBb1, cmd::AppExit, cmd::LevelProperties,
                   cmd::HelpContents, cmd::AppAbout, cmd::ShowEvents, cmd::ShowMask, cmd::Zoom12, cmd::ClearLayer,
                   cmd::OverlayNone, cmd::LayerProperties, cmd::TilesetOrganizer, cmd::LevelPassword}) {
        FrameCommandState s = state();
        // Index 0 disables Replace Events, so this loop shows the remaining commands stay on even
        // away from the fourth layer.
        s.currentLayer = 0;
        EXPECT_TRUE(updateCommand(id, s).enabled) << id;
    }
}

TEST(CommandRules, UndoAndRedoNameTheStepTheyTakeAndKeepTheirShortcuts)
{
    FrameCommandState s = state();
    // With nothing to undo or redo, the text has no step name but keeps its shortcut after the
    // tab.
    EXPECT_EQ(updateCommand(cmd::EditUndo, s).text, "&Undo\tCtrl + Z");
    EXPECT_EQ(updateCommand(cmd::EditRedo, s).text, "&Redo\tCtrl + Y");
    s.canUndo = s.canRedo = true;
    s.undoName = "Paint";
    s.redoName = "Tile Type";
    // The step name goes between the verb and the tab.
    EXPECT_EQ(updateCommand(cmd::EditUndo, s).text, "&Undo Paint\tCtrl + Z");
    EXPECT_EQ(updateCommand(cmd::EditRedo, s).text, "&Redo Tile Type\tCtrl + Y");
}

TEST(CommandRules, CheckMarks)
{
    FrameCommandState s = state();
    s.showEvents = true;
    s.showMask = false;
    s.tileSize = 8;
    s.tilesOverlay = 2;
    s.currentLayer = 5;
    EXPECT_TRUE(updateCommand(cmd::ShowEvents, s).checked);
    EXPECT_FALSE(updateCommand(cmd::ShowMask, s).checked);
    // Each zoom command is paired with a tile size; only Zoom25, which matches tileSize 8, is
    // checked.
    const std::pair<int, int> zoom[] = {{cmd::Zoom12, 4}, {cmd::Zoom25, 8}, {cmd::Zoom50, 16}, {cmd::Zoom100, 32}};
    for (auto [id, size] : zoom)
        EXPECT_EQ(updateCommand(id, s).checked, size == 8) << id;
    EXPECT_FALSE(updateCommand(cmd::OverlayNone, s).checked);
    EXPECT_FALSE(updateCommand(cmd::OverlayEvents, s).checked);
    // tilesOverlay 2 checks the third overlay command, OverlayType.
    EXPECT_TRUE(updateCommand(cmd::OverlayType, s).checked);
    for (int n = 1; n <= 8; ++n) {
        // currentLayer is 0-based and the commands are 1-based: index 5 checks layer 6 in both the
        // select and the properties commands.
        EXPECT_EQ(updateCommand(cmd::selectLayer(n), s).checked, n == 6) << n;
        EXPECT_EQ(updateCommand(cmd::layerPropertiesOf(n), s).checked, n == 6) << n;
    }
}

TEST(CommandRules, LayerCommandIdsAndTexts)
{
    // Layer 1's select id comes after those of layers 2 to 8: 32787 for layer 1, then 32780 to
    // 32786 for layers 2 to 8.
    const int selectIds[] = {32787, 32780, 32781, 32782, 32783, 32784, 32785, 32786};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(cmd::selectLayer(n), selectIds[n - 1]);
        EXPECT_EQ(cmd::layerOfSelect(selectIds[n - 1]), n);
        // Properties ids are consecutive: layer n has 32807 + n, so the range is 32808 to 32815.
        EXPECT_EQ(cmd::layerPropertiesOf(n), 32807 + n);
        EXPECT_EQ(cmd::layerOfProperties(32807 + n), n);
    }
    // An id just past either range maps back to 0 rather than to a layer.
    EXPECT_EQ(cmd::layerOfSelect(32788), 0);
    EXPECT_EQ(cmd::layerOfProperties(32816), 0);
    FrameCommandState s = state();
    s.layerNames[3] = "4: Sprite layer";
    // Menu text is the layer name, a tab, then the shortcut: the bare digit for select, and Ctrl
    // plus the digit for properties.
    EXPECT_EQ(updateCommand(cmd::selectLayer(4), s).text, "4: Sprite layer\t4");
    EXPECT_EQ(updateCommand(cmd::layerPropertiesOf(4), s).text, "4: Sprite layer\tCtrl+4");
}

} // namespace
} // namespace tsl
