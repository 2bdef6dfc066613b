/*
 * Declares the adapter that lets the main frame work on a LevelDocument through the FrameDocument
 * interface, holding the document by reference.
 */
#pragma once
// The level document as the main frame sees it.
#include "app/FrameDocument.h"

namespace tsl {

class LevelDocument;

class DocumentAdapter : public FrameDocument {
public:
    // The document must outlive the adapter, since only a reference is kept.
    explicit DocumentAdapter(LevelDocument& document) : document_(document) {}

    std::string pathName() const override;
    std::string title() const override;
    bool isModified() const override;
    void newLevel() override;
    bool openLevel(const std::string& path) override;
    bool saveLevel(const std::string& path) override;
    std::uint32_t passwordHash() const override;
    void setPasswordHash(std::uint32_t hash) override;
    LayerInfo layerInfo(int index) const override;
    std::string missingTileset() const override;
    bool canUndo() const override;
    int currentLayer() const override;
    void setCurrentLayer(int index) override;
    void setLayerViewPosition(std::int32_t x, std::int32_t y) override;
    // Gives non-const access to the document even from a const adapter, because a reference member
    // is not made const by a const method.
    LevelDocument* levelDocument() const override { return &document_; }

private:
    LevelDocument& document_;
};

} // namespace tsl
