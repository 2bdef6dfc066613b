/*
 * Builds the benchmark levels from one pattern generator and hands out a silent prompter and
 * status sink. patternedLevel sets 300 tile slots, adds eight four-frame animated tiles when
 * asked, fills each layer row by row, then places events on the sprite layer; largeLevel,
 * defaultShapedLevel and stillLevel only pick the size, the animation and the sink. The prompter
 * and sink are function-local statics, so every caller shares one of each.
 */
#include "BenchLevel.h"

#include "level/LevelDocument.h"
#include "level/LevelFormat.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

namespace tsl::bench {

namespace {
// Only message is silenced; other prompts keep HeadlessPrompter's behaviour.
struct QuietPrompter : HeadlessPrompter {
    void message(const std::string&, PromptIcon) override {}
};
} // namespace

Prompter& quietPrompter()
{
    static QuietPrompter p;
    return p;
}

StatusSink& quietStatus()
{
    static NullStatusSink s;
    return s;
}

namespace {

enum class Animation { Some, None };

// Draws the patterns over every layer at the size it has, and the events
// along the sprite layer's platforms. Without animation the cells that would
// be animated hold a plain platform tile.
std::unique_ptr<LevelDocument> patternedLevel(bool largest, Animation animation, StatusSink& status)
{
    auto doc = std::make_unique<LevelDocument>(quietPrompter(), status);
    // 300 slots cover every index drawn: the highest is the last animation frame, 240 + 4 * 7 + 3
    // = 271.
    doc->tileset.tileCount = 300;
    const bool animated = animation == Animation::Some;
    if (animated)
        for (int a = 0; a < 8; ++a)
            for (int f = 0; f < 4; ++f)
                doc->animTile(a).insertFrame(f, makeTileWord(240u + 4u * a + f), quietPrompter());
    for (int i = 0; i < LayerCount; ++i) {
        Layer& layer = doc->layer(i);
        if (largest)
            layer.resize(MaxLayerSize, MaxLayerSize);
        for (std::uint32_t y = 0; y < layer.height(); ++y) {
            TileWord* row = layer.tileRow(y);
            // Bands of 40 rows, one band in four per layer, shifted by the layer index: layer 0
            // gets rows 0..39, layer 1 rows 120..159.
            const bool backdrop = (y / 40 + i) % 4 == 0;
            const bool platform = y % 12 == 5;
            for (std::uint32_t x = 0; x < layer.width(); ++x) {
                // Cells stay 0 unless drawn. Backdrop rows take no platforms or walls, and
                // platforms cover 30 of every 48 columns.
                TileWord w = 0;
                if (backdrop)
                    w = makeTileWord(1 + ((x + 3 * i) % 16) + 16 * (y % 8), (x / 16) % 2 == 1);
                else if (platform && (x + 7 * i) % 48 < 30)
                    w = (animated && x % 50 == 7) ? makeTileWord(x % 8, x % 100 == 7, true)
                                      : makeTileWord(130 + (x % 4) + 4 * (i % 3), (x % 48) == 29);
                else if ((x + 5 * i) % 64 < 3)
                    w = makeTileWord(200 + (y % 6) + 6 * ((x + 5 * i) % 64), (x + 5 * i) % 64 == 2);
                row[x] = w;
            }
        }
    }
    Layer& sprite = doc->layer(SpriteLayerIndex);
    // Rows 4, 16, 28… sit just above the platform rows (y % 12 == 5). At x = 20 the value is 1 + 2
    // + (2 << 12) = 8195.
    for (std::uint32_t y = 4; y < sprite.height(); y += 12)
        for (std::uint32_t x = 0; x < sprite.width(); x += 10)
            sprite.setEvent(x, y, 1 + (x / 10) % 50 + (((x / 10) % 3) << 12));
    return doc;
}

} // namespace

std::unique_ptr<LevelDocument> largeLevel(StatusSink& status)
{
    return patternedLevel(true, Animation::Some, status);
}

std::unique_ptr<LevelDocument> defaultShapedLevel()
{
    return patternedLevel(false, Animation::Some, quietStatus());
}

std::unique_ptr<LevelDocument> stillLevel()
{
    return patternedLevel(false, Animation::None, quietStatus());
}

} // namespace tsl::bench
