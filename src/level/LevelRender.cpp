/*
 * Renders a level, or one chosen layer, into RGBA pixel rows at one of four zoom levels. square
 * turns a tile word together with an event word into a scaled, alpha-covered picture and caches it
 * under a key built from both, so each combination is drawn once. composeBand lays one cell row of
 * every layer that is asked for into band_, from the last layer index down to 0, so layers with
 * lower indices land on top. row serves pixel rows from that band and composes a new band only
 * when y moves to another cell row, so asking for rows from top to bottom composes each band once.
 */
#include "level/LevelRender.h"

#include "drawing/DibSurface.h"
#include "level/LevelDocument.h"

#include <algorithm>
#include <cstring>

namespace tsl {

namespace {

int zoomLevelOf(int tileSize)
{
    // 32 gives zoom level 0, 16 gives 1 and 8 gives 2; any other size gives 3.
    return tileSize == 32 ? 0 : tileSize == 16 ? 1 : tileSize == 8 ? 2 : 3;
}

// Source over for straight (not premultiplied) alpha.
void layOver(const std::uint8_t* source, std::uint8_t* target)
{
    const std::uint32_t sa = source[3];
    if (sa == 0)
        return;
    const std::uint32_t da = target[3];
    if (sa == 255 || da == 0) {
        std::memcpy(target, source, 4);
        return;
    }
    // For a half-covering source over an opaque target, sa 128 and da 255: keep = 255 * 127 / 255
    // = 127, outA = 255, and each colour becomes (s * 128 + t * 127) / 255.
    const std::uint32_t keep = da * (255 - sa) / 255; // what shows of the target
    const std::uint32_t outA = sa + keep;
    for (int c = 0; c < 3; ++c)
        target[c] = std::uint8_t((source[c] * sa + target[c] * keep) / outA);
    target[3] = std::uint8_t(outA);
}

} // namespace

bool renderableSize(const LevelDocument& doc, const RenderOptions& options)
{
    // Picks the same layer that the constructor takes the picture's size from.
    const Layer& layer = doc.layer(options.allLayers ? SpriteLayerIndex : options.layer);
    return layer.width() > 0 && layer.height() > 0;
}

LevelRender::LevelRender(const LevelDocument& doc, const RenderOptions& options, Prompter& prompter)
    : doc_(doc), options_(options), level_(zoomLevelOf(options.tileSize)), edge_(tileEdgeAt(level_)),
      cell_(std::make_unique<DibSurface>(prompter))
{
    const Layer& frame = doc.layer(options.allLayers ? SpriteLayerIndex : options.layer);
    // The picture measures the layer's cell count times edge_ pixels in each direction; for a 171
    // x 43 layer at edge e, that is 171e by 43e.
    width_ = int(frame.width()) * edge_;
    height_ = int(frame.height()) * edge_;
    cell_->create(TileSize, TileSize, 32);
    // One band is a single cell row of the picture: width_ by edge_ pixels, four bytes each.
    band_.resize(std::size_t(width_) * edge_ * 4);
}

LevelRender::~LevelRender() = default;

const RgbaSquare& LevelRender::square(TileWord word, EventWord event)
{
    // An animated tile shows its first frame: the picture is the level at tick 0.
    if (isAnimated(word)) {
        const std::uint32_t index = tileIndex(word);
        const TileWord frame =
            index < AnimTileCount ? static_cast<TileWord>(doc_.animTile(int(index)).currentFrame(0)) : 0;
        // The chosen frame keeps or flips its own mirror bit by XOR with the cell's; a frame of 0
        // or a frame that is itself animated draws as an empty tile.
        word = isAnimated(frame) || frame == 0 ? TileWord(0) : TileWord(frame ^ (word & TileMirrored));
    }
    const bool labelled = event != 0;
    std::uint32_t labelId = eventId(event);
    if (labelId == GeneratorEventId)
        labelId |= ((event >> 12) & 0xFF) << 8;
    // Bits 0 to 15 hold the tile index and mirror bit, bit 16 whether an event is present, bits 17
    // and 18 event bits 8 and 9, and bit 19 upwards the label id, which for a generator also
    // carries event bits 12 to 19.
    const std::uint64_t key = std::uint64_t(word & (TileIndexMask | TileMirrored)) |
                              std::uint64_t(labelled) << 16 | std::uint64_t((event >> 8) & 3) << 17 |
                              std::uint64_t(labelId) << 19;
    auto found = squares_.find(key);
    if (found != squares_.end())
        return found->second;

    const TileRecord& tile = doc_.tileset.slots[tileIndex(word)];
    const bool flip = isMirrored(word);
    std::uint32_t covered[TileSize];
    if (options_.masks) {
        drawMask(tile, *cell_, flip);
        for (int y = 0; y < TileSize; ++y) {
            // An empty word or a tile that is not present leaves the row uncovered; a mirrored
            // tile's mask row is reversed bit by bit, so that column x becomes column TileSize - 1
            // - x.
            std::uint32_t bits = tile.present() && word != 0 ? tile.mask[y] : 0;
            if (flip) {
                std::uint32_t mirrored = 0;
                for (int x = 0; x < TileSize; ++x)
                    mirrored |= (bits >> x & 1u) << (TileSize - 1 - x);
                bits = mirrored;
            }
            covered[y] = bits;
        }
    } else {
        drawOpaque(tile, doc_.tileCache.colourTables(), cell_->bits(), cell_->stride(), flip);
        // An empty word takes its coverage from slot 0.
        tileCoverage(word == 0 ? doc_.tileset.slots[0] : tile, flip, covered);
    }
    if (labelled) {
        // As the layer view marks an event cell: darkened, a generator with its marker.
        cell_->darken();
        if (eventId(event) == GeneratorEventId)
            drawGeneratorMarker(*cell_, pixel32(GeneratorMarkerColour));
        // An event cell covers its whole square, so the darkened mark hides whatever lies beneath
        // it.
        std::fill(std::begin(covered), std::end(covered), 0xFFFFFFFFu);
    }
    return squares_.emplace(key, rgbaSquare(*cell_, covered, level_)).first->second;
}

void LevelRender::layBandOfLayer(int layerIndex, int cellRow)
{
    const Layer& layer = doc_.layer(layerIndex);
    if (layer.width() == 0 || layer.height() == 0)
        return;
    std::uint32_t y = std::uint32_t(cellRow);
    // Rows below the layer wrap only when the layer repeats vertically: at height 43, cell row 50
    // reads row 7.
    if (y >= layer.height()) {
        if (!layer.tileHeight)
            return;
        y %= layer.height();
    }
    const bool events = options_.events && layer.isSpriteLayer();
    const int columns = width_ / edge_;
    for (int column = 0; column < columns; ++column) {
        std::uint32_t x = std::uint32_t(column);
        if (x >= layer.width()) {
            // Stops at the first column past a layer that does not repeat horizontally, since
            // every later column lies past it too.
            if (!layer.tileWidth)
                break;
            x %= layer.width();
        }
        const TileWord word = layer.tile(x, y);
        const EventWord event = events ? layer.event(x, y) : 0;
        // Cells without a tile or an event leave the band as it is, which lets the layers beneath
        // show through.
        if (word == 0 && event == 0)
            continue;
        const RgbaSquare& cell = square(word, event);
        for (int row = 0; row < edge_; ++row) {
            const std::uint8_t* from = cell.rgba.data() + std::size_t(row) * edge_ * 4;
            std::uint8_t* to = band_.data() + (std::size_t(row) * width_ + std::size_t(column) * edge_) * 4;
            for (int px = 0; px < edge_; ++px)
                layOver(from + px * 4, to + px * 4);
        }
    }
}

void LevelRender::composeBand(int cellRow)
{
    // Cleared to fully transparent, so areas that no layer covers stay transparent in the picture.
    std::fill(band_.begin(), band_.end(), 0);
    if (options_.allLayers)
        for (int index = LayerCount - 1; index >= 0; --index)
            layBandOfLayer(index, cellRow);
    else
        layBandOfLayer(options_.layer, cellRow);
    bandRow_ = cellRow;
}

void LevelRender::row(int y, std::uint8_t* rgba)
{
    // The band is composed again only when y falls in a different cell row from the one it holds.
    if (y / edge_ != bandRow_)
        composeBand(y / edge_);
    std::memcpy(rgba, band_.data() + std::size_t(y % edge_) * width_ * 4, std::size_t(width_) * 4);
}

} // namespace tsl
