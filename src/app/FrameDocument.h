#pragma once
// What the main frame needs of the level document. The editor adapts
// LevelDocument to it; tests use a small fake.
#include <cstdint>
#include <string>

namespace tsl {

class LevelDocument;

class FrameDocument {
public:
    virtual ~FrameDocument() = default;

    virtual std::string pathName() const = 0;
    virtual std::string title() const = 0;
    virtual bool isModified() const = 0;

    // An empty, untitled, unmodified level.
    virtual void newLevel() = 0;
    // Reads a level; false when the read failed (its message already shown).
    virtual bool openLevel(const std::string& path) = 0;
    // Runs the save checks and writes; false when abandoned or failed.
    virtual bool saveLevel(const std::string& path) = 0;

    virtual std::uint32_t passwordHash() const = 0;
    virtual void setPasswordHash(std::uint32_t hash) = 0;

    struct LayerInfo {
        std::string name;
        int width = 0, height = 0; // in cells
        bool tileX = false, tileY = false;
    };
    virtual LayerInfo layerInfo(int index) const = 0;
    // The file name of the level's tileset when it could not be loaded,
    // empty otherwise.
    virtual std::string missingTileset() const { return {}; }
    virtual bool canUndo() const = 0;

    // The current layer travels with the level file although the frame owns
    // it: the frame stores it here and takes it back after a read.
    virtual int currentLayer() const = 0;
    virtual void setCurrentLayer(int index) = 0;

    // The layer view's scroll position travels with the level file too.
    virtual void setLayerViewPosition(std::int32_t x, std::int32_t y) {}

    // The level data the views draw; nothing for a document without it.
    virtual LevelDocument* levelDocument() const { return nullptr; }
};

} // namespace tsl
