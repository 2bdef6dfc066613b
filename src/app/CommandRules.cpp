/*
 * Works out each menu command's enabled state, check mark and text from one snapshot of the frame.
 * The layer select and properties ids are tested first; the other ids go through a switch. Any id
 * not named there keeps the defaults: enabled, unchecked and with its menu text unchanged.
 */
#include "app/CommandRules.h"

#include "commands/CommandIds.h"

namespace tsl {

CommandUpdate updateCommand(int id, const FrameCommandState& state)
{
    CommandUpdate update;
    // Events can be edited only while the current layer is index 3.
    const bool sprite = state.currentLayer == kSpriteLayer;
    // The layer lookups give a 1-based layer, or 0 for other ids. Layer 4's item gives n = 4 and
    // is checked when currentLayer is 3; its text is the layer name, a tab and "4".
    if (const int n = cmd::layerOfSelect(id)) {
        update.checked = state.currentLayer == n - 1;
        update.text = state.layerNames[n - 1] + "\t" + std::to_string(n);
        return update;
    }
    if (const int n = cmd::layerOfProperties(id)) {
        update.checked = state.currentLayer == n - 1;
        update.text = state.layerNames[n - 1] + "\tCtrl+" + std::to_string(n);
        return update;
    }
    switch (id) {
    // "Undo Paint", "Redo Tile Type": the items name the step they take.
    case cmd::EditUndo:
        update.enabled = state.canUndo;
        // With undoName "Paint" this gives "&Undo Paint\tCtrl + Z". When there is nothing to undo,
        // or the name is empty, it gives "&Undo\tCtrl + Z".
        update.text = "&Undo" + (state.canUndo && !state.undoName.empty() ? " " + state.undoName : "") + "\tCtrl + Z";
        break;
    case cmd::EditRedo:
        update.enabled = state.canRedo;
        update.text = "&Redo" + (state.canRedo && !state.redoName.empty() ? " " + state.redoName : "") + "\tCtrl + Y";
        break;
    case cmd::ReplaceEvents: update.enabled = sprite; break;
    case cmd::ShowEvents: update.checked = state.showEvents; break;
    case cmd::ShowMask: update.checked = state.showMask; break;
    // Cell sizes 4, 8, 16 and 32 pixels are 12.5, 25, 50 and 100 percent of a 32-pixel tile.
    case cmd::Zoom12: update.checked = state.tileSize == 4; break;
    case cmd::Zoom25: update.checked = state.tileSize == 8; break;
    case cmd::Zoom50: update.checked = state.tileSize == 16; break;
    case cmd::Zoom100: update.checked = state.tileSize == 32; break;
    case cmd::OverlayNone: update.checked = state.tilesOverlay == 0; break;
    case cmd::OverlayEvents: update.checked = state.tilesOverlay == 1; break;
    case cmd::OverlayType: update.checked = state.tilesOverlay == 2; break;
    case cmd::SelectEvent:
    case cmd::GrabEvent: update.enabled = sprite; break;
    case cmd::PasteEvent: update.enabled = sprite && state.haveCurrentEvent; break;
    // The tiles view does this work with the E key; the menu entries have no command.
    case cmd::TilesSetEvent:
    case cmd::TilesGrabEvent:
    // These three items are disabled whatever the state.
    case cmd::TilesPutEvent: update.enabled = false; break;
    default: break;
    }
    return update;
}

} // namespace tsl
