#include "level/LevelDocument.h"

#include "level/LevelFileBytes.h"
#include "level/LevelSerializer.h"
#include "level/SaveChecks.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"
#include "tileset/TilesetReader.h"

#include <new>
#include <optional>

namespace tsl {

LevelDocument::LevelDocument(Prompter& prompter, StatusSink& status)
    : tileCache(prompter),
      prompter_(prompter),
      status_(status),
      programFolder_(tsl::programFolder()),
      layers_{{{*this, 0}, {*this, 1}, {*this, 2}, {*this, 3}, {*this, 4}, {*this, 5}, {*this, 6}, {*this, 7}}}
{
    deleteContents();
}

void LevelDocument::setPathName(const std::string& path)
{
    pathName_ = path;
    setB1Filename(properties.b1Filename, true);
}

void LevelDocument::setPassword(PasswordHash hash)
{
    if (hash != passwordHash_)
        setModified(true);
    passwordHash_ = hash;
}

void LevelDocument::setModified(bool modified)
{
    modified_ = modified;
    if (modified) {
        ++changeCount_;
        undoStack_.noteModified();
    } else {
        undoStack_.markSaved();
    }
}

void LevelDocument::recordAnimSlotRemoval(int slot)
{
    undoStack_.recordAnimSlotRemoval(*this, slot);
    setModified(true);
    listener_->refreshAllViews();
}

void LevelDocument::undo()
{
    if (undoStack_.undo(*this))
        modified_ = !undoStack_.atSavedState();
}

void LevelDocument::redo()
{
    if (undoStack_.redo(*this))
        modified_ = !undoStack_.atSavedState();
}

int LevelDocument::animTileCount() const
{
    int used = 0;
    for (const AnimTile& anim : animTiles_)
        used += anim.inUse ? 1 : 0;
    return used;
}

void LevelDocument::setB1Filename(const std::string& name, bool withPath)
{
    // An empty name is "Untitled", which then joins the path like any other
    // name: a new level saved for the first time shows its file name at
    // once, as it does when it is opened again.
    properties.b1Filename = name.empty() ? std::string("Untitled") : name;
    if (withPath && !pathName_.empty())
        title_ = fileNameOf(pathName_) + " - " + properties.b1Filename;
    else
        title_ = properties.b1Filename;
}

void LevelDocument::deleteContents()
{
    passwordHash_ = NoPassword;
    properties = LevelProperties();
    tileset.tileCount = 0;
    frame.currentLayer = SpriteLayerIndex;
    for (Layer& layer : layers_)
        layer.reset();
    for (TileRecord& slot : tileset.slots)
        slot.reset(true);
    for (AnimTile& anim : animTiles_)
        anim.clear();
    animSelection = AnimCellSelection();
    tileset.description.clear(); // no tileset: the tiles view's list shows none
    undoStack_.clear();
    tileCache.resetTileCache();
    setModified(false);
    listener_->refreshAllViews();
}

void LevelDocument::newLevel()
{
    deleteContents();
    pathName_.clear();
    title_ = "Untitled";
    setModified(false);
}

bool LevelDocument::openLevel(const std::string& path)
{
    deleteContents();
    bool loaded = false;
    try {
        if (std::optional<std::vector<std::uint8_t>> bytes = readLevelFileBytes(path, prompter_))
            loaded = LevelSerializer::read(*this, *bytes, fileNameOf(path));
        if (loaded)
            loadLevelTileset(properties.tilesetName, path);
    } catch (const std::bad_alloc&) {
        // The layers of a large level did not fit: what was read is dropped below.
        loaded = false;
        status_.setStatus("");
        prompter_.message("There is not enough memory to open the level file \"" + fileNameOf(path) + "\".",
                          PromptIcon::Stop);
    }
    if (loaded) {
        setPathName(path);
    } else {
        // Whatever the reader had taken in is dropped: an early end leaves a
        // plain new level that is not tied to the file it could not read.
        deleteContents();
        pathName_.clear();
        title_ = "Untitled";
    }
    loadMessageTime_ = messageClock_ ? messageClock_() : 0;
    setModified(false);
    status_.setStatus(""); // the tile cache build leaves its progress text behind
    listener_->refreshAllViews();
    return loaded;
}

bool LevelDocument::saveLevel(const std::string& path)
{
    if (!runSaveChecks())
        return false;
    try {
        std::optional<std::vector<std::uint8_t>> bytes = LevelSerializer::write(*this);
        if (!bytes)
            return false;
        writeFileSafely(path, *bytes);
    } catch (const std::bad_alloc&) {
        status_.setStatus("");
        prompter_.message("There is not enough memory to save the level to \"" + fileNameOf(path)
                              + "\".\n\nThe file on disk was left as it was.",
                          PromptIcon::Stop);
        return false;
    } catch (const FileError& e) {
        prompter_.message("The level could not be saved to \"" + fileNameOf(path) + "\": "
                              + fileErrorReason(e.cause()) + ".\n\nThe file on disk was left as it was.",
                          PromptIcon::Stop);
        return false;
    }
    setPathName(path);
    setModified(false);
    noteUncheckedTiles(*this);
    return true;
}

bool LevelDocument::runSaveChecks()
{
    return checkUnknownTiles(*this) == SaveCheckResult::Continue
           && checkMultiplayerEvents(*this) == SaveCheckResult::Continue;
}

bool LevelDocument::clearLayer(int index)
{
    Layer& target = layers_[index];
    if (!target.hasContent())
        return false;
    if (prompter_.ask("Are you sure you want to delete this layer's contents?", PromptButtons::YesNo,
                      PromptIcon::Question)
        != PromptAnswer::Yes)
        return false;
    recordRect(index, 0, 0, target.width(), target.height());
    target.clear();
    setModified(true);
    listener_->refreshAllViews();
    return true;
}

void LevelDocument::loadLevelTileset(const std::string& tilesetName, const std::string& levelPath)
{
    // The name is already in the properties. A failed load has shown its
    // message and left the tile count 0; the cache is rebuilt whatever the
    // outcome (the slots keep what they held).
    const std::string folder = levelTilesetFolder(levelPath.empty() ? pathName_ : levelPath, programFolder_, tilesetName);
    if (!loadTileset(tileset, folder, tilesetName, prompter_))
        tileset.description.clear(); // nothing is loaded, whatever the failed file said
    if (drawsTiles_)
        tileCache.buildTileCache(tileset, status_);
}

void LevelDocument::changeTileset(const std::string& tilesetName)
{
    if (tilesetName == properties.tilesetName)
        return;
    properties.tilesetName = tilesetName;
    // The tileset's name is saved with the level: without the mark, closing
    // would drop the choice without asking. Marked before the views hear of
    // the new tileset, so the title shows the mark with it.
    setModified(true);
    reloadTileset();
}

void LevelDocument::reloadTileset()
{
    if (!properties.tilesetName.empty()) {
        loadLevelTileset(properties.tilesetName);
    } else {
        tileCache.resetTileCache();
        tileset.tileCount = 0;
        tileset.palette.fill(0);
        tileset.description.clear();
    }
    // The cache build leaves its progress text behind.
    status_.setStatus("");
    listener_->refreshAllViews();
}

void LevelDocument::setListener(DocumentListener* listener)
{
    listener_ = listener ? listener : &nullListener_;
}

} // namespace tsl
