// Undo of a full-layer clear: recording the whole 1023 x 1023 sprite layer,
// clearing it and undoing, against three plain copies of the same tile and
// event words.
//
// undo-memory: the bytes the history holds after 128 strokes of 1,000 cells
// each (across, down and slanting, on every layer of the 8 x 1023 x 1023
// benchmark level), over the bytes of the cell words the strokes changed.
#include "BenchLevel.h"
#include "Ratio.h"

#include "level/LevelDocument.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tsl::bench {
namespace {

double undoClearRatio()
{
    static HeadlessPrompter prompter;
    static NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    Layer& sprite = doc->layer(SpriteLayerIndex);
    sprite.resize(MaxLayerSize, MaxLayerSize);
    for (std::size_t i = 0; i < sprite.tiles().size(); ++i) {
        sprite.tiles()[i] = static_cast<TileWord>(i % 300 + 1);
        sprite.events()[i] = i % 37 == 0 ? static_cast<EventWord>(i % 200 + 1) : 0;
    }
    const std::size_t tileBytes = sprite.tiles().size() * sizeof(TileWord);
    const std::size_t eventBytes = sprite.events().size() * sizeof(EventWord);

    const double ours = bestSeconds([&] {
        doc->recordRect(SpriteLayerIndex, 0, 0, sprite.width(), sprite.height());
        sprite.clear();
        doc->undo();
    });
    if (sprite.tiles()[1] != 2)
        std::abort(); // the undo did not bring the layer back

    std::vector<std::uint8_t> tiles(tileBytes), events(eventBytes);
    const double floor = bestSeconds([&] {
        for (int copy = 0; copy < 3; ++copy) {
            std::memcpy(tiles.data(), sprite.tiles().data(), tileBytes);
            std::memcpy(events.data(), sprite.events().data(), eventBytes);
        }
    });
    return ours / floor;
}

TSL_RATIO("undo-clear", 8.0, undoClearRatio);

double undoMemoryRatio()
{
    std::unique_ptr<LevelDocument> doc = largeLevel();
    doc->setModified(false);
    std::size_t changedBytes = 0;
    for (int i = 0; i < 128; ++i) {
        const int layerIndex = i % LayerCount;
        Layer& layer = doc->layer(layerIndex);
        const TileWord word = static_cast<TileWord>(901 + i % 50);
        const int direction = i % 3; // across, down, slanting
        // Strokes of one layer and direction never lie on the same line.
        const int x0 = direction == 0 ? 10 : direction == 1 ? (i * 37) % 1000 : 10 + i % 23;
        const int y0 = direction == 0 ? (i * 37) % 1000 : 10;
        doc->brush.fromTileRange(1, 1, 0, doc->tileset);
        doc->brush.setTile(0, 0, word); // a tile the level's tileset may lack: the history does not care
        doc->beginEdit("Paint");
        for (int k = 0; k < 1000; ++k) {
            const int x = x0 + (direction == 1 ? 0 : k), y = y0 + (direction == 0 ? 0 : k);
            if (layer.tile(std::uint32_t(x), std::uint32_t(y)) != word)
                changedBytes += sizeof(TileWord);
            if (layer.isSpriteLayer() && layer.event(std::uint32_t(x), std::uint32_t(y)) != 0)
                changedBytes += sizeof(EventWord); // the brush's event is 0
            doc->brush.paste(*doc, layerIndex, x, y, false);
        }
        doc->endEdit();
    }
    if (doc->undoStack().size() != 128 || changedBytes == 0)
        std::abort(); // not one step per stroke
    return double(doc->undoStack().memoryBytes()) / double(changedBytes);
}

TSL_RATIO("undo-memory", 2.0, undoMemoryRatio);

} // namespace
} // namespace tsl::bench
