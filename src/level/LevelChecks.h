#pragma once
// The level checker: every fault the editor looks for before or while saving,
// and those a player would meet, found without changing the level. Each
// finding names its check, its severity and - where there is one - its layer
// and cell.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsl {

class LevelDocument;
class TilesetList;
struct LevelCheckSettings;

enum class FindingSeverity { Warning, Error };

struct LevelFinding {
    FindingSeverity severity = FindingSeverity::Error;
    std::string check;             // a stable name: "unknown-tiles", "multiplayer-event", ...
    std::optional<int> layer;      // 0..7
    std::optional<std::uint32_t> x, y; // the cell, counted from 0
    std::string message;
    std::optional<std::uint32_t> tile; // a tile slot whose default event the finding is about
};

// `tilesets` is the tileset list of the program folder (for the case of the
// tileset's name). The document holds the level read with its tileset and
// the event definitions loaded.
std::vector<LevelFinding> checkLevel(const LevelDocument& doc, const TilesetList& tilesets,
                                     const LevelCheckSettings& settings);

const char* severityName(FindingSeverity severity);

} // namespace tsl
