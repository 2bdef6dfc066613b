#include "level/LevelDocument.h"

#include "events/EventReplacer.h"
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
    if (hash == passwordHash_)
        return;
    EditStep step(*this, "Password");
    recordField([](LevelDocument& doc) -> PasswordHash& { return doc.passwordHash_; });
    passwordHash_ = hash;
    setModified(true);
}

void LevelDocument::endEdit()
{
    // A step that changed nothing after all is dropped: the level is back
    // where it was, and so is the modified mark.
    if (undoStack_.close(*this))
        modified_ = !undoStack_.atSavedState();
}

bool LevelDocument::setCellEvent(int layerIndex, std::int32_t x, std::int32_t y, EventWord event,
                                 const std::string& name)
{
    Layer& target = layers_[std::size_t(layerIndex)];
    if (!target.isSpriteLayer() || x < 0 || y < 0 || std::uint32_t(x) >= target.width()
        || std::uint32_t(y) >= target.height() || target.event(std::uint32_t(x), std::uint32_t(y)) == event)
        return false;
    EditStep step(*this, name);
    recordCell(layerIndex, x, y);
    target.setEvent(std::uint32_t(x), std::uint32_t(y), event);
    setModified(true);
    listener_->repaintLayerCells(layerIndex, CellRect{x, y, 1, 1});
    return true;
}

bool LevelDocument::setTileData(std::uint32_t slot, std::uint8_t type, std::uint32_t event, const std::string& name)
{
    if (slot >= tileset.slots.size())
        return false;
    TileRecord& record = tileset.slots[slot];
    if (record.tileType == type && record.tileEvent == event)
        return false;
    EditStep step(*this, name);
    recordField([slot](LevelDocument& doc) -> std::uint8_t& { return doc.tileset.slots[slot].tileType; });
    recordField([slot](LevelDocument& doc) -> std::uint32_t& { return doc.tileset.slots[slot].tileEvent; });
    record.tileType = type;
    record.tileEvent = event;
    setModified(true);
    return true;
}

std::uint32_t LevelDocument::replaceSpriteEvents(const SearchReplaceProfile& criteria)
{
    Layer& sprite = layers_[SpriteLayerIndex];
    EditStep step(*this, "Replace Events");
    const std::uint32_t changes =
        replaceEvents(criteria, std::span(sprite.events().data(), sprite.events().size()),
                      [&] { recordRect(SpriteLayerIndex, 0, 0, sprite.width(), sprite.height()); });
    if (changes > 0) {
        setModified(true);
        listener_->repaintLayerCells(SpriteLayerIndex,
                                     {0, 0, std::int32_t(sprite.width()), std::int32_t(sprite.height())});
    }
    return changes;
}

void LevelDocument::recordLayerSettings(int layerIndex, const LayerSettings& old)
{
    undoStack_.recordSwap(
        *this,
        [layerIndex, settings = old](LevelDocument& doc) mutable {
            doc.layer(layerIndex).swapSettings(settings);
        },
        sizeof(LayerSettings) + old.name.capacity());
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
    EditStep step(*this, "Delete Animated Tile");
    undoStack_.recordAnimSlotRemoval(*this, slot);
    setModified(true);
    listener_->refreshAllViews();
}

void LevelDocument::undo()
{
    undoStack_.closeAll(*this);
    if (undoStack_.undo(*this))
        modified_ = !undoStack_.atSavedState();
}

void LevelDocument::redo()
{
    undoStack_.closeAll(*this);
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

void LevelDocument::retitle()
{
    const std::string name = properties.b1Filename.empty() ? std::string("Untitled") : properties.b1Filename;
    title_ = pathName_.empty() ? name : fileNameOf(pathName_) + " - " + name;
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
    if (undoStack_.closeAll(*this))
        modified_ = !undoStack_.atSavedState();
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
    EditStep step(*this, "Clear Layer");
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
    EditStep step(*this, "Tile Set");
    recordField([](LevelDocument& doc) -> std::string& { return doc.properties.tilesetName; },
                [](LevelDocument& doc) { doc.reloadTileset(); });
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
