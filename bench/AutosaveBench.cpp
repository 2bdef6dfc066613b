// Autosave's share of the window's thread: the snapshot of a level of eight
// 1023 x 1023 layers (the largest there is), against one plain copy of the
// same cells. The snapshot is all the window waits for; compression and the
// write run on a worker.
#include "Ratio.h"

#include "level/LevelDocument.h"
#include "level/LevelSnapshot.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tsl::bench {
namespace {

double autosaveSnapshotRatio()
{
    static HeadlessPrompter prompter;
    static NullStatusSink status;
    auto doc = std::make_unique<LevelDocument>(prompter, status);
    auto snapshot = std::make_unique<LevelDocument>(prompter, status);
    std::size_t cellBytes = 0;
    for (int i = 0; i < LayerCount; ++i) {
        Layer& layer = doc->layer(i);
        layer.resize(MaxLayerSize, MaxLayerSize);
        for (std::size_t k = 0; k < layer.tiles().size(); ++k)
            layer.tiles()[k] = static_cast<TileWord>((k * 7 + i) % 300 + 1);
        cellBytes += layer.tiles().size() * sizeof(TileWord) + layer.events().size() * sizeof(EventWord);
    }
    copyLevelData(*doc, *snapshot); // the first autosave sizes the copy's arrays

    const double ours = bestSeconds([&] { copyLevelData(*doc, *snapshot); });
    if (snapshot->layer(7).tiles()[12345] != doc->layer(7).tiles()[12345])
        std::abort(); // the snapshot did not copy the cells

    std::vector<std::uint8_t> copy(cellBytes);
    const double floor = bestSeconds([&] {
        std::size_t at = 0;
        for (int i = 0; i < LayerCount; ++i) {
            const Layer& layer = doc->layer(i);
            const std::size_t tiles = layer.tiles().size() * sizeof(TileWord);
            const std::size_t events = layer.events().size() * sizeof(EventWord);
            std::memcpy(copy.data() + at, layer.tiles().data(), tiles);
            std::memcpy(copy.data() + at + tiles, layer.events().data(), events);
            at += tiles + events;
        }
    });
    std::fprintf(stderr, "autosave snapshot of %zu bytes of cells: %.1f ms (memcpy %.1f ms)\n", cellBytes,
                 ours * 1000, floor * 1000);
    return ours / floor;
}

TSL_RATIO("autosave-snapshot", 3.0, autosaveSnapshotRatio);

} // namespace
} // namespace tsl::bench
