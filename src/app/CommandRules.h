#pragma once
// The update rules of the commands: which are enabled, which carry a check
// mark, and the texts of the layer items. One function of the frame's state,
// so every rule can be tested without menus.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tsl {

struct FrameCommandState {
    int currentLayer = 3;       // 0..7
    bool canUndo = false;
    bool canRedo = false;
    std::string undoName;       // the steps Undo and Redo take ("Paint"), "" for none
    std::string redoName;
    bool showEvents = true;     // the layer view's flags
    bool showMask = false;
    int tileSize = 32;          // the layer view's cell size
    int tilesOverlay = 0;       // the tiles view's overlay 0..2
    bool haveCurrentEvent = false;
    std::array<std::string, 8> layerNames{};
};

struct CommandUpdate {
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text; // replaces the menu text when set
};

CommandUpdate updateCommand(int id, const FrameCommandState& state);

// The sprite layer (layer 4) carries the events.
constexpr int kSpriteLayer = 3;

} // namespace tsl
