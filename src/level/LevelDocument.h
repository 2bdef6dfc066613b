#pragma once
// The level document: the one level the editor holds, reused for every level
// it opens. It owns everything a level file stores and talks to the user only
// through the Prompter, the StatusSink and its DocumentListener.
#include "level/AnimCellSelection.h"
#include "level/AnimTile.h"
#include "level/DocumentListener.h"
#include "level/Layer.h"
#include "level/LevelProperties.h"
#include "events/EventDefinitionTable.h"
#include "level/PasswordHash.h"
#include "level/TextureTypeTable.h"
#include "level/TileBrush.h"
#include "level/UndoStack.h"
#include "drawing/TileCache.h"
#include "tileset/Tileset.h"

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace tsl {

class Prompter;
class StatusSink;
struct SearchReplaceProfile;

class LevelDocument {
public:
    LevelDocument(Prompter& prompter, StatusSink& status);
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    // --- standard document state ---
    const std::string& pathName() const { return pathName_; }
    // Sets the path and retitles the document from it ("file.qmp - b1name").
    void setPathName(const std::string& path);
    const std::string& title() const { return title_; }
    bool isModified() const { return modified_; }
    // true: a change (the undo history learns whether it can take it back);
    // false: the level now matches its file (a load or a save).
    void setModified(bool modified);
    // How many times the level has been changed since the document was made
    // (every setModified(true)); autosave compares it with its last copy.
    std::uint64_t changeCount() const { return changeCount_; }

    // --- level data ---
    Layer& layer(int index) { return layers_[index]; }
    const Layer& layer(int index) const { return layers_[index]; }
    AnimTile& animTile(int index) { return animTiles_[index]; }
    const AnimTile& animTile(int index) const { return animTiles_[index]; }
    Tileset tileset;             // tile slots (tile type, tile event), palette, tile count
    // Every slot pre-drawn for the views: flat after deleteContents, rebuilt
    // from the slots after every tileset load. On a change of system
    // settings the main frame sets the screen depth and calls
    // buildTileCache(tileset, status()) again.
    TileCache tileCache;
    LevelProperties properties;
    // Names, labels, parameters and multiplayer permission of the events,
    // loaded from the configuration at start-up (the document keeps them
    // when it is emptied).
    EventDefinitionTable eventDefinitions;
    // The texture effects the layer properties offer, read at start-up.
    TextureTypeTable textureTypes;
    FrameMirror frame;           // current layer and layer-view position, mirrored from the frame
    // The block the user paints with, shared by the layer view and the palettes.
    TileBrush brush;
    // The cell marked in the animated tiles view, which the tiles view extends.
    AnimCellSelection animSelection;

    // The time stamp of the input message being handled when the last level
    // was read: pointer messages older than it belong to the previous level
    // (a double click that opened the file) and the layer view drops them.
    // The editor supplies the clock of its input messages.
    std::uint64_t loadMessageTime() const { return loadMessageTime_; }
    void setMessageClock(std::function<std::uint64_t()> clock) { messageClock_ = std::move(clock); }

    PasswordHash passwordHash() const { return passwordHash_; }
    // Stores a new hash; a different one marks the document modified.
    void setPassword(PasswordHash hash);
    // Sets the hash as read from a file, without marking the document.
    void restorePassword(PasswordHash hash) { passwordHash_ = hash; }

    // Number of animated-tile slots in use.
    int animTileCount() const;

    // Sets b1Filename and the title: "Untitled" for an empty name; with
    // withPath and a path name, "<file name of the path> - <name>".
    void setB1Filename(const std::string& name, bool withPath);
    // The title from the b1 file name as it is (an undo put it back), which
    // stays as the file had it, also when empty.
    void retitle();

    // The reset before a new level and before a level is read.
    void deleteContents();

    // --- edit operations ---
    // Every change to the level is an undo step with a name ("Paint",
    // "Tile Type"). An edit opens its step, records what it is about to
    // change, changes it, marks the document and tells the views. A
    // gesture that makes several changes (a stroke from button down to
    // button up, OK in a properties dialog) opens a step around them all:
    // steps opened inside an open one join it.
    void beginEdit(std::string name) { undoStack_.open(std::move(name)); }
    void endEdit();
    // Opens a step for the life of the object.
    class EditStep {
    public:
        EditStep(LevelDocument& doc, std::string name) : doc_(doc) { doc_.beginEdit(std::move(name)); }
        ~EditStep() { doc_.endEdit(); }
        EditStep(const EditStep&) = delete;
        EditStep& operator=(const EditStep&) = delete;

    private:
        LevelDocument& doc_;
    };

    // Records the cells of a rectangle before an operation changes them.
    void recordRect(int layer, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height)
    {
        undoStack_.record(*this, layer, x, y, width, height);
    }
    void recordCell(int layer, std::int32_t x, std::int32_t y) { recordRect(layer, x, y, 1, 1); }
    // Records the value `access(doc)` refers to before an edit changes it:
    // undo and redo exchange it with the level's, then call `after` (which
    // brings the rest of the document in line, e.g. the title).
    template <typename Access>
    void recordField(Access access, std::function<void(LevelDocument&)> after = {})
    {
        recordOldValue(access, access(*this), std::move(after));
    }
    // The same after the edit changed the value: `old` is what it held.
    template <typename Access, typename Value>
    void recordOldValue(Access access, Value old, std::function<void(LevelDocument&)> after = {})
    {
        undoStack_.recordSwap(
            *this,
            [access, after = std::move(after), old = std::move(old)](LevelDocument& doc) mutable {
                std::swap(access(doc), old);
                if (after)
                    after(doc);
            },
            sizeof(Value));
    }
    // Resizes a layer as one undoable step: undo brings back the old size
    // and every cell, also those a shrink cut off.
    void resizeLayer(int layer, std::uint32_t width, std::uint32_t height)
    {
        undoStack_.recordLayer(*this, layer);
        layers_[std::size_t(layer)].resize(width, height);
    }
    // Records whole layers before an operation changes all of them (one
    // step when an open step holds them).
    void recordLayers(const std::vector<int>& layers)
    {
        for (int layer : layers)
            recordRect(layer, 0, 0, layers_[std::size_t(layer)].width(), layers_[std::size_t(layer)].height());
    }
    // Removes a used animated-tile slot as one undo step (AnimTileEdits).
    void recordAnimSlotRemoval(int slot);

    // Sets a cell's event (the E and I keys): one step named `name`.
    // Returns whether the cell changed.
    bool setCellEvent(int layer, std::int32_t x, std::int32_t y, EventWord event, const std::string& name);
    // Sets a tile's type and event (the palette's keys and "Set tile type").
    // Returns whether the tile changed.
    bool setTileData(std::uint32_t slot, std::uint8_t type, std::uint32_t event, const std::string& name);
    // Replaces the sprite layer's events that match (Replace Events' Apply):
    // one step, "Replace Events". Returns the number of events changed.
    std::uint32_t replaceSpriteEvents(const SearchReplaceProfile& criteria);
    // Records a layer's settings (everything but its size and cells) as
    // they were before an edit changed them.
    void recordLayerSettings(int layer, const LayerSettings& old);

    // The names of the steps Undo and Redo take ("" when there is none).
    std::string undoName() const { return undoStack_.undoName(); }
    std::string redoName() const { return undoStack_.redoName(); }
    bool canUndo() const { return undoStack_.canUndo(); }
    bool canRedo() const { return undoStack_.canRedo(); }
    // Undo and redo leave the document unmodified exactly when they bring
    // it back to the state of its file.
    void undo();
    void redo();
    const UndoStack& undoStack() const { return undoStack_; }
    void setUndoMemoryBudget(std::size_t bytes) { undoStack_.setMemoryBudget(bytes); }

    // Empties a layer after asking; nothing happens for a layer without
    // content or when the user answers No. Returns whether it was cleared.
    bool clearLayer(int layer);

    // --- whole-level operations ---
    // An empty, untitled, unmodified level.
    void newLevel();
    // Empties the document and reads the level file. When the read ends early
    // (its message already shown) the document is an untitled empty level
    // without a path, so a later Save cannot overwrite the file that failed.
    // Returns true when the level was read completely.
    bool openLevel(const std::string& path);
    // Runs the save checks, writes the level and replaces the file safely.
    // Returns false (message shown, the old file untouched) when the save is
    // abandoned or fails.
    bool saveLevel(const std::string& path);

    // The level names a tileset that could not be loaded (not installed
    // here, renamed, damaged): its cells are kept as they are, but nothing
    // can tell which of them name real tiles.
    bool tilesetMissing() const { return !properties.tilesetName.empty() && tileset.tileCount == 0; }

    // Called by openLevel once the level file is read: loads the level's
    // tileset and builds the tile cache from it (unless the document draws
    // no tiles). The tileset is looked up beside the level first (levelPath,
    // or the document's path when empty), then in the program folder.
    void loadLevelTileset(const std::string& tilesetName, const std::string& levelPath = {});

    // A document without views (the command-line tools, convert mode) loads
    // tilesets for their tile count, types and events but leaves the tile
    // cache flat: nobody looks at it, and drawing it costs a visible share
    // of a conversion.
    void setDrawsTiles(bool draws) { drawsTiles_ = draws; }

    // The tileset choice of the tiles view: loads the named tileset (an
    // empty name drops the tileset) and stores the name. The layers, the
    // tile types and events and the modified flag stay as they are.
    void changeTileset(const std::string& tilesetName);
    // Reads the level's tileset file again (after a build rewrote it) and
    // refreshes the views, as a change of tileset does.
    void reloadTileset();

    // Where tileset files are looked up: the program folder, unless the
    // application (or a test) names another.
    const std::string& programFolder() const { return programFolder_; }
    void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

    // --- collaborators ---
    Prompter& prompter() { return prompter_; }
    StatusSink& status() { return status_; }
    DocumentListener& listener() { return *listener_; }
    // nullptr detaches the document from the views.
    void setListener(DocumentListener* listener);

private:
    // The checks a save runs before writing (unknown tiles, then multiplayer
    // events); false abandons the save.
    bool runSaveChecks();

    Prompter& prompter_;
    StatusSink& status_;
    NullDocumentListener nullListener_;
    DocumentListener* listener_ = &nullListener_;

    std::string programFolder_;
    std::string pathName_;
    std::string title_ = "Untitled";
    bool modified_ = false; // declared before the layers: their construction marks it
    std::uint64_t changeCount_ = 0;

    UndoStack undoStack_; // declared before the layers: their construction marks the document
    std::array<Layer, LayerCount> layers_;
    std::array<AnimTile, AnimTileCount> animTiles_;
    std::function<std::uint64_t()> messageClock_;
    std::uint64_t loadMessageTime_ = 0;
    PasswordHash passwordHash_ = NoPassword;
    bool drawsTiles_ = true;
};

} // namespace tsl
