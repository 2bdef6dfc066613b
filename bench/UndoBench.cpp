// Undo of a full-layer clear: recording the whole 1023 x 1023 sprite layer,
// clearing it and undoing, against three plain copies of the same tile and
// event words.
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

} // namespace
} // namespace tsl::bench
