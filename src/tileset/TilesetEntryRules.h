#pragma once
// The rules of the "Select Tile Set" dialog as plain functions, so the dialog
// itself only moves text between its controls and these.
#include "tileset/TilesetEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsl {

class TilesetList;

// The file name a description gives: its characters from the allowed set
// (letters, digits, blank and _-][()&^%$#@!~`.), without blanks at the ends,
// plus ".qmt"; empty when nothing is left.
std::string tilesetFileNameFromDescription(std::string_view description);

// As above, made unique among the entries other than editing by trying
// "(2)", "(3)", ... before ".qmt".
std::string uniqueTilesetFileName(std::string_view description, const TilesetList& list, const TilesetEntry* editing);

// True when fileName is what the description gives, allowing a final ".qmt"
// (any case) and a "(n)" suffix: the dialog keeps naming the file after the
// description while this holds.
bool isAutomaticTilesetFileName(std::string_view fileName, std::string_view description);

// How the dialog lists a source image: a name without lower-case letters
// (CASTLE.PCX) is shown as Castle.pcx; others as found.
std::string displayedSourceFileName(std::string_view name);

// The source images of the tiles folder in the dialog's order: "*.anm", then
// "*.bmp", "*.pcx", "*.lbm", "*.png" (extensions in any case), each group by name;
// folders and hidden files are left out.
std::vector<std::string> listTilesetSourceFiles(const std::string& tilesFolder);

// The dialog's auto-naming: while on, the file name follows the description;
// editing the file name into something the description would not give turns
// it off, editing it back turns it on again.
class TilesetAutoNaming {
public:
    // On opening: a new entry (both texts empty) starts on; an existing one
    // starts on when its file name is the automatic one.
    void start(std::string_view fileName, std::string_view description);
    // The file name to show after the description changed, or nothing when
    // auto-naming is off.
    std::optional<std::string> descriptionChanged(std::string_view description, const TilesetList& list,
                                                  const TilesetEntry* editing) const;
    void fileNameChanged(std::string_view fileName, std::string_view description);
    bool on() const { return on_; }

private:
    bool on_ = true;
};

enum class TilesetEntryField { None, Tileset, Description, Filename };

struct TilesetEntryInput {
    std::string description;
    std::string fileName;
    std::string sourceImage;
    std::string sourceMasks; // "(auto mask)" for masks made from the tiles
    bool remap = false;
};

struct TilesetEntryCheck {
    bool ok = false;
    std::string message;                          // shown with the information icon
    TilesetEntryField focus = TilesetEntryField::None;
    std::string fileName;                         // when ok: the name to store (".qmt" added)
};

// The OK checks in their order: source image, description, file name, then
// the file name's uniqueness among the entries other than editing.
TilesetEntryCheck checkTilesetEntry(const TilesetEntryInput& input, const TilesetList& list,
                                    const TilesetEntry* editing);

// Stores a checked input: into editing, or into a new entry when editing is
// null; then tells the list's listener.
TilesetEntry& storeTilesetEntry(TilesetList& list, TilesetEntry* editing, const TilesetEntryInput& input,
                                const std::string& checkedFileName);

} // namespace tsl
