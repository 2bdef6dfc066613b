/*
 * Imports a Tiled TMX map into a LevelDocument. run checks the map, reads the level properties and
 * every tileset, and collects tile layers and object groups. It then reads each layer's cells,
 * cuts an infinite map's layers to their shared used area, picks a game layer index per layer,
 * fills the layers and places objects as events on the sprite layer. Cells become tile words
 * through wordOf, which caches per gid and, through plainWordOf and pixelsOf, gives identical or
 * mirrored pixels one tile slot. Problems collect in out_.reasons; run stops at two points when
 * any exist, and counters kept while filling are reported at its end.
 */
#include "tmx/ForeignMapImport.h"

#include "level/LevelDocument.h"
#include "tmx/EventProperties.h"
#include "tmx/LevelPropertiesImport.h"
#include "tmx/LevelFields.h"
#include "tmx/TiledPicture.h"
#include "tmx/TmxConventions.h"
#include "tmx/TmxLayerData.h"
#include "tmx/XmlProperties.h"
#include "tmx/XmlText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace tsl::tmx {

namespace {

// One animation frame: a tile id inside the frame's tileset and its time in milliseconds.
struct Frame {
    std::uint32_t tileId;
    std::uint32_t durationMs;
};

// Only tilesets that pass every check in readTileset are kept; a firstGid of 0 means the map gave
// none.
struct TiledTileset {
    std::uint32_t firstGid = 0;
    std::string name;
    // A picture cut into tiles...
    std::optional<RgbaPicture> picture;
    int margin = 0, spacing = 0, columns = 0;
    std::uint32_t tileCount = 0;
    // ...or one picture per tile.
    std::map<std::uint32_t, RgbaPicture> images;
    std::map<std::uint32_t, std::vector<Frame>> animations;
};

// One tile layer's cells over its area (an infinite map's layer: the used area).
struct LayerCells {
    pugi::xml_node node;
    std::string where;
    std::int64_t left = 0, top = 0, width = 0, height = 0;
    // Dense and row-major for a finite layer. For an infinite layer, until cutToUsedArea, the
    // values are triples: x and y relative to left and top, then the gid.
    std::vector<std::uint32_t> gids;
};

// A chunk's cells count towards this; compressed chunks could otherwise
// claim far more memory than any level holds.
constexpr std::uint64_t MaxChunkCells = std::uint64_t(LayerCount) * MaxLayerSize * MaxLayerSize * 2;

// Keeps the trailing slash: "maps/a.tsx" gives "maps/", and a bare name gives the empty folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name starting with '/' is used as it stands; any other is taken relative to the folder.
std::string joined(const std::string& folder, const std::string& name)
{
    return !name.empty() && name.front() == '/' ? name : folder + name;
}

std::string keyOf(const RgbaTile& tile) { return std::string(reinterpret_cast<const char*>(tile.data()), tile.size()); }

// A left-right mirror: pixel x of each row takes pixel TileSize - 1 - x of the same row.
RgbaTile mirrored(const RgbaTile& tile)
{
    RgbaTile out;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            std::copy_n(tile.data() + (y * TileSize + TileSize - 1 - x) * 4, 4, out.data() + (y * TileSize + x) * 4);
    return out;
}

// Clear when no alpha reaches 128, the same threshold pixelsOf uses; a clear tile becomes the
// empty word 0.
bool isClear(const RgbaTile& tile)
{
    for (std::size_t i = 3; i < tile.size(); i += 4)
        if (tile[i] >= 128)
            return false;
    return true;
}

class ForeignImporter {
public:
    ForeignImporter(LevelDocument& doc, const MapFileSource& files, ForeignImport& out)
        : doc_(doc), files_(files), out_(out)
    {
    }

    void run(pugi::xml_node map);

private:
    void refuse(const std::string& reason) { out_.reasons.push_back(reason); }
    // Problems one line each, prefixed with where they are.
    void refuseProblems(const std::string& where, const std::string& problems);
    void readTileset(pugi::xml_node reference);
    std::optional<RgbaPicture> readPicture(pugi::xml_node image, const std::string& folder, const std::string& where);
    void collectLayers(pugi::xml_node parent, std::vector<pugi::xml_node>& layers, std::vector<pugi::xml_node>& objects);
    bool readCells(LayerCells& layer, bool infinite);
    void cutToUsedArea(std::vector<LayerCells>& layers);
    std::vector<int> placeLayers(const std::vector<LayerCells>& layers) const;
    void fillLayer(const LayerCells& cells, int index);
    const TiledTileset* tilesetOf(std::uint32_t plainGid) const;
    std::optional<RgbaTile> pixelsOf(std::uint32_t gid) const;
    // Nothing for a tile no tileset holds.
    std::optional<TileWord> plainWordOf(std::uint32_t gidWithoutMirror);
    TileWord wordOf(std::uint32_t gid);
    void readObjects(pugi::xml_node group);

    LevelDocument& doc_;
    const MapFileSource& files_;
    ForeignImport& out_;
    std::vector<std::unique_ptr<pugi::xml_document>> tilesetDocuments_;
    std::vector<TiledTileset> tilesets_;
    // Holds nothing-values too, so a gid that no tileset holds is resolved once but still counted
    // per cell.
    std::unordered_map<std::uint32_t, std::optional<TileWord>> words_; // gid without the mirror flag -> word
    // RGBA key -> 1-based tile slot; slot 0 is the empty tile.
    std::map<std::string, std::uint32_t> slotOfPixels_;
    std::size_t distinctTiles_ = 0; // may pass the limit: counted for the reason
    // Cells and animation frames whose tile no tileset holds, reported as one reason by run.
    std::size_t unknownCells_ = 0;
    // Cell position of an infinite map's used area; readObjects subtracts it so objects keep their
    // place.
    std::int64_t originX_ = 0, originY_ = 0;
};

// For problems "a" and "b", each ended by a line break, this gives "where: a" and "where: b". A
// final line break adds no empty reason, and a last line without one is still taken whole.
void ForeignImporter::refuseProblems(const std::string& where, const std::string& problems)
{
    for (std::size_t start = 0; start < problems.size();) {
        const std::size_t end = problems.find('\n', start);
        refuse(where + ": " + problems.substr(start, end - start));
        start = end == std::string::npos ? problems.size() : end + 1;
    }
}

std::optional<RgbaPicture> ForeignImporter::readPicture(pugi::xml_node image, const std::string& folder,
                                                        const std::string& where)
{
    const std::string source = image.attribute("source").as_string();
    // A picture embedded in the file (no source attribute) is refused; only pictures reachable
    // through files_ are read.
    if (source.empty()) {
        refuse(where + " holds its picture inside the file; only pictures in files of their own are read");
        return std::nullopt;
    }
    const std::string path = joined(folder, source);
    const std::optional<std::string> bytes = files_(path);
    if (!bytes) {
        refuse(where + ": the picture \"" + path + "\" cannot be read");
        return std::nullopt;
    }
    std::string problem;
    std::optional<RgbaPicture> picture = decodeTiledPicture(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, problem);
    if (!picture) {
        refuse(where + ": the picture \"" + path + "\" " + problem);
        return std::nullopt;
    }
    // A colour Tiled shows as transparent ("trans", hex RRGGBB).
    std::string key = image.attribute("trans").as_string();
    if (!key.empty() && key.front() == '#')
        key.erase(0, 1);
    // Any other form of the attribute is ignored. With "#123456", every pixel of red 0x12, green
    // 0x34 and blue 0x56 gets alpha 0 and later counts as clear.
    if (key.size() == 6 && key.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
        const unsigned long rgb = std::stoul(key, nullptr, 16);
        for (std::size_t i = 0; i < picture->pixels.size(); i += 4)
            if (picture->pixels[i] == (rgb >> 16 & 0xFF) && picture->pixels[i + 1] == (rgb >> 8 & 0xFF) &&
                picture->pixels[i + 2] == (rgb & 0xFF))
                picture->pixels[i + 3] = 0;
    }
    return picture;
}

void ForeignImporter::readTileset(pugi::xml_node reference)
{
    TiledTileset set;
    // A missing firstgid reads as 0. It is refused once the tileset's name is known for the
    // message.
    set.firstGid = reference.attribute("firstgid").as_uint(0);
    pugi::xml_node node = reference;
    std::string folder;
    const std::string source = reference.attribute("source").as_string();
    std::string where = "tileset \"" + source + "\"";
    if (!source.empty()) {
        // The TSX path goes to files_ as the map gives it. Pictures inside the TSX are then taken
        // relative to the TSX's own folder, while an embedded tileset's pictures use the empty
        // folder.
        const std::optional<std::string> text = files_(source);
        auto document = std::make_unique<pugi::xml_document>();
        if (!text) {
            refuse(where + ": the file cannot be read");
            return;
        }
        if (!document->load_buffer(text->data(), text->size()) || !document->child("tileset")) {
            refuse(where + " is not a TSX tileset");
            return;
        }
        node = document->child("tileset");
        tilesetDocuments_.push_back(std::move(document));
        folder = folderOf(source);
    }
    set.name = node.attribute("name").as_string();
    if (source.empty())
        where = "tileset \"" + set.name + "\"";
    if (set.firstGid == 0) {
        refuse(where + " has no first tile number (firstgid)");
        return;
    }
    // A tile size other than TileSize in either direction refuses the whole tileset.
    if (node.attribute("tilewidth").as_int() != TileSize || node.attribute("tileheight").as_int() != TileSize) {
        refuse(where + " has tiles of " + node.attribute("tilewidth").as_string("?") + " x " +
               node.attribute("tileheight").as_string("?") + " pixels; a level's tiles are 32 x 32");
        return;
    }
    set.tileCount = node.attribute("tilecount").as_uint(0);
    if (pugi::xml_node image = node.child("image")) {
        set.picture = readPicture(image, folder, where);
        if (!set.picture)
            return;
        // Clamped to 0..16384 to keep the grid arithmetic below small.
        set.margin = std::clamp(node.attribute("margin").as_int(0), 0, 16384);
        set.spacing = std::clamp(node.attribute("spacing").as_int(0), 0, 16384);
        // Columns that fit: a picture 260 wide with margin 2 and spacing 1 gives (260 - 4 + 1) /
        // 33 = 7, since 7 tiles need 234 pixels and 8 need 267.
        const int fit = (set.picture->width - 2 * set.margin + set.spacing) / (TileSize + set.spacing);
        set.columns = node.attribute("columns").as_int(fit);
        // A columns attribute of 0 or less, or wider than the picture, falls back to the count
        // that fits.
        if (set.columns <= 0 || set.columns > fit)
            set.columns = std::max(fit, 0);
        const int rows = std::max((set.picture->height - 2 * set.margin + set.spacing) / (TileSize + set.spacing), 0);
        const std::uint32_t fits = std::uint32_t(set.columns) * std::uint32_t(rows);
        // A tile count that is missing or larger than the grid becomes the grid's size, so every
        // id below it lies inside the grid.
        if (set.tileCount == 0 || set.tileCount > fits)
            set.tileCount = fits;
    }
    // Per-tile pictures are read only when the tileset has no sheet; animations are read for both
    // kinds. A tile without an id gets UINT_MAX.
    for (pugi::xml_node tile : node.children("tile")) {
        const std::uint32_t id = tile.attribute("id").as_uint(UINT_MAX);
        if (pugi::xml_node image = tile.child("image"); image && !set.picture) {
            const std::string tileWhere = where + " tile " + std::to_string(id);
            std::optional<RgbaPicture> picture = readPicture(image, folder, tileWhere);
            if (!picture)
                continue;
            // A tile may show a 32 x 32 part of its picture (Tiled 1.9 and later).
            const int x = tile.attribute("x").as_int(0), y = tile.attribute("y").as_int(0);
            const int w = tile.attribute("width").as_int(picture->width), h = tile.attribute("height").as_int(picture->height);
            // The part is taken only when it is exactly TileSize square, lies inside the picture
            // and is not the whole picture. Otherwise the whole picture must itself be TileSize
            // square.
            if (w == TileSize && h == TileSize && x >= 0 && y >= 0 && x <= picture->width - w && y <= picture->height - h &&
                (w != picture->width || h != picture->height)) {
                RgbaPicture part;
                part.width = part.height = TileSize;
                for (int row = 0; row < TileSize; ++row)
                    part.pixels.insert(part.pixels.end(), picture->at(x, y + row), picture->at(x, y + row) + TileSize * 4);
                picture = std::move(part);
            }
            if (picture->width != TileSize || picture->height != TileSize) {
                refuse(tileWhere + " is " + std::to_string(picture->width) + " x " +
                       std::to_string(picture->height) + " pixels; a level's tiles are 32 x 32");
                continue;
            }
            set.images[id] = std::move(*picture);
        }
        std::vector<Frame> frames;
        for (pugi::xml_node frame : tile.child("animation").children("frame"))
            frames.push_back({frame.attribute("tileid").as_uint(UINT_MAX), frame.attribute("duration").as_uint(100)});
        if (!frames.empty())
            set.animations[id] = std::move(frames);
    }
    tilesets_.push_back(std::move(set));
}

// Picks the tileset with the largest firstGid not above the gid, whatever order the map lists them
// in; nullptr for a gid below every firstGid.
const TiledTileset* ForeignImporter::tilesetOf(std::uint32_t plainGid) const
{
    const TiledTileset* found = nullptr;
    for (const TiledTileset& set : tilesets_)
        if (set.firstGid <= plainGid && (!found || set.firstGid > found->firstGid))
            found = &set;
    return found;
}

// The tile a gid shows, flipped as its vertical and diagonal flags say
// (Tiled: the diagonal flip first, then the horizontal and vertical ones).
std::optional<RgbaTile> ForeignImporter::pixelsOf(std::uint32_t gid) const
{
    const std::uint32_t plain = gid & ~FlipFlags;
    const TiledTileset* set = tilesetOf(plain);
    if (!set)
        return std::nullopt;
    const std::uint32_t id = plain - set->firstGid;
    const RgbaPicture* picture = nullptr;
    int left = 0, top = 0;
    if (set->picture) {
        // An id past the sheet, or a tile that falls off the picture's edge, counts as an unknown
        // tile.
        if (id >= set->tileCount)
            return std::nullopt;
        picture = &*set->picture;
        // Grid position: with 7 columns, margin 2 and spacing 1, id 9 is column 2 of row 1, so
        // left = 2 + 2 * 33 = 68 and top = 2 + 33 = 35.
        left = set->margin + int(id % std::uint32_t(set->columns)) * (TileSize + set->spacing);
        top = set->margin + int(id / std::uint32_t(set->columns)) * (TileSize + set->spacing);
        if (left + TileSize > picture->width || top + TileSize > picture->height)
            return std::nullopt;
    } else {
        const auto image = set->images.find(id);
        if (image == set->images.end())
            return std::nullopt;
        picture = &image->second;
    }
    // The flips act on the source coordinates: h and v reverse x and y, then d swaps them, so d
    // alone reflects the tile across its main diagonal.
    const bool h = gid & FlipHorizontal, v = gid & FlipVertical, d = gid & FlipDiagonal;
    RgbaTile tile;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            int sx = h ? TileSize - 1 - x : x, sy = v ? TileSize - 1 - y : y;
            if (d)
                std::swap(sx, sy);
            std::uint8_t* to = tile.data() + (y * TileSize + x) * 4;
            std::copy_n(picture->at(left + sx, top + sy), 4, to);
            // The level knows clear and opaque only: tiles that differ in
            // nothing else are one tile.
            if (to[3] < 128)
                std::fill_n(to, 4, 0);
            else
                to[3] = 255;
        }
    return tile;
}

// A plain slot for the pixels; the same pixels mirrored share the slot.
std::optional<TileWord> ForeignImporter::plainWordOf(std::uint32_t gid)
{
    const std::optional<RgbaTile> pixels = pixelsOf(gid);
    if (!pixels)
        return std::nullopt;
    // Clear pixels use the empty slot and take no slot of their own.
    if (isClear(*pixels))
        return 0;
    const std::string key = keyOf(*pixels);
    if (const auto found = slotOfPixels_.find(key); found != slotOfPixels_.end())
        return makeTileWord(found->second);
    // Pixels that mirror a stored tile reuse its slot with the mirror flag set.
    if (const auto found = slotOfPixels_.find(keyOf(mirrored(*pixels))); found != slotOfPixels_.end())
        return makeTileWord(found->second, true);
    ++distinctTiles_;
    // Slots run from 1 to TileSlotCount - 1. Once they are taken, further new pixels become empty
    // cells but still raise distinctTiles_, so run can name the full count.
    if (out_.tiles.size() + 1 >= TileSlotCount)
        return 0; // over the limit: refused once all are counted
    const std::uint32_t slot = std::uint32_t(out_.tiles.size()) + 1;
    out_.tiles.push_back(*pixels);
    slotOfPixels_.emplace(key, slot);
    return makeTileWord(slot);
}

TileWord ForeignImporter::wordOf(std::uint32_t gid)
{
    if ((gid & ~FlipFlags) == 0)
        return 0;
    gid &= ~FlipHexagonal; // meaningless on an orthogonal map
    // The horizontal flag stays out of the cache key because a word carries its own mirror flag.
    // The vertical and diagonal flags stay in the key because they change the pixels pixelsOf
    // builds.
    const bool mirror = gid & FlipHorizontal;
    const std::uint32_t key = gid & ~FlipHorizontal;
    auto found = words_.find(key);
    if (found == words_.end()) {
        std::optional<TileWord> word = 0;
        const std::uint32_t plain = key & ~FlipFlags;
        const TiledTileset* set = tilesetOf(plain);
        const std::vector<Frame>* animation = nullptr;
        if (set)
            if (const auto found = set->animations.find(plain - set->firstGid); found != set->animations.end())
                animation = &found->second;
        if (animation) {
            // animatedTiles counts every animated gid, also past AnimTileCount, for run's message;
            // those past it get no slot, and their cells stay empty.
            const int index = out_.animatedTiles++;
            if (index < AnimTileCount) {
                AnimTile& anim = doc_.animTile(index);
                const std::vector<Frame>& frames = *animation;
                std::uint64_t total = 0;
                int count = 0;
                for (const Frame& frame : frames) {
                    if (count == MaxAnimFrames)
                        break;
                    // The guard keeps firstGid plus the frame's id inside the gid range below the
                    // flag bits. Each frame keeps the cell's vertical and diagonal flags, so a
                    // flipped animated tile has flipped frames; frames are looked up as plain
                    // tiles.
                    const std::optional<TileWord> frameWord =
                        frame.tileId > ~FlipFlags - set->firstGid
                            ? std::nullopt
                            : plainWordOf((set->firstGid + frame.tileId) | (key & FlipFlags));
                    if (!frameWord)
                        ++unknownCells_;
                    anim.frames[std::size_t(count++)] = frameWord.value_or(0);
                    // A 0 ms frame counts as 1 ms, so each counted frame adds to total.
                    total += std::max<std::uint32_t>(frame.durationMs, 1);
                }
                if (frames.size() > std::size_t(MaxAnimFrames))
                    refuse("the animation of tile " + std::to_string(plain - set->firstGid) + " of tileset \"" + set->name +
                           "\" has " + std::to_string(frames.size()) + " frames; an animated tile has at most 64");
                anim.inUse = true;
                anim.numFrames = count;
                // Tiled gives each frame its time; the game one speed (frames a second).
                const double perSecond = 1000.0 * count / double(total);
                anim.speed = std::uint8_t(std::clamp(std::lround(perSecond), 1L, 255L));
                // An animated tile's word holds its animation slot, not a tile slot.
                word = makeTileWord(std::uint32_t(index), false, true);
            }
        } else {
            word = plainWordOf(key);
        }
        // Cached even when nothing, so an unknown gid is resolved only once.
        found = words_.emplace(key, word).first;
    }
    if (!found->second) {
        ++unknownCells_;
        return 0;
    }
    const TileWord word = *found->second;
    if (word == 0 || !mirror)
        return word;
    // A mirrored cell flips the word's mirror flag. If the slot holds the mirror of the gid's
    // pixels, the mirrored cell is therefore the slot's plain tile.
    return makeTileWord(tileIndex(word), !isMirrored(word), isAnimated(word));
}

// Walks depth first in document order, so layers inside groups keep their place among the others.
// Image layers are refused, and any other child is passed over.
void ForeignImporter::collectLayers(pugi::xml_node parent, std::vector<pugi::xml_node>& layers,
                                    std::vector<pugi::xml_node>& objects)
{
    for (pugi::xml_node child : parent.children()) {
        const std::string_view kind = child.name();
        if (kind == "layer")
            layers.push_back(child);
        else if (kind == "objectgroup")
            objects.push_back(child);
        else if (kind == "group")
            collectLayers(child, layers, objects);
        else if (kind == "imagelayer")
            refuse("image layer \"" + std::string(child.attribute("name").as_string()) +
                   "\" has no place in a level (only tile layers and objects)");
    }
}

// Returns false, with a reason, when the layer cannot be read; run then leaves the layer out.
bool ForeignImporter::readCells(LayerCells& layer, bool infinite)
{
    pugi::xml_node data = layer.node.child("data");
    std::string problem;
    if (!infinite) {
        layer.width = layer.node.attribute("width").as_llong(-1);
        layer.height = layer.node.attribute("height").as_llong(-1);
        // Both sides must lie between 1 and MaxLayerSize; a missing attribute reads as -1 and is
        // refused here.
        if (layer.width < 1 || layer.height < 1 || layer.width > MaxLayerSize || layer.height > MaxLayerSize) {
            refuse(layer.where + " is " + layer.node.attribute("width").as_string("?") + " x " +
                   layer.node.attribute("height").as_string("?") +
                   " tiles; a level's layers are 1 to 1023 tiles wide and high");
            return false;
        }
        layer.gids = readLayerData(data, std::size_t(layer.width * layer.height), problem);
        if (!problem.empty())
            refuse(layer.where + " " + problem);
        return problem.empty();
    }
    // An infinite layer: its chunks, kept as the cells in use.
    std::int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, std::uint32_t>> used;
    std::uint64_t cells = 0;
    for (pugi::xml_node chunk : data.children("chunk")) {
        const std::int64_t x = chunk.attribute("x").as_llong(), y = chunk.attribute("y").as_llong();
        const std::int64_t w = chunk.attribute("width").as_llong(), h = chunk.attribute("height").as_llong();
        // The running total is raised inside the test, so the layer's chunks together stay within
        // MaxChunkCells. Each side is at most 4096 and positions stay within 32 bits, which keeps
        // the cell arithmetic below small.
        if (w < 1 || h < 1 || w > 4096 || h > 4096 || std::abs(x) > INT32_MAX || std::abs(y) > INT32_MAX ||
            (cells += std::uint64_t(w * h)) > MaxChunkCells) {
            refuse(layer.where + " holds a chunk of an impossible size or too many chunks");
            return false;
        }
        const std::vector<std::uint32_t> gids = readChunkData(data, chunk, std::size_t(w * h), problem);
        if (!problem.empty()) {
            refuse(layer.where + " " + problem);
            return false;
        }
        for (std::int64_t i = 0; i < w * h; ++i)
            if (gids[std::size_t(i)] != 0) {
                // Cell i of a chunk lies at column i % w and row i / w: in a chunk at x = -16 with
                // w = 16, cell i = 17 lands at x = -15, one row down.
                const std::int64_t cx = x + i % w, cy = y + i / w;
                used.push_back({{cx, cy}, gids[std::size_t(i)]});
                minX = std::min(minX, cx), minY = std::min(minY, cy), maxX = std::max(maxX, cx), maxY = std::max(maxY, cy);
            }
        // Said as soon as it is clear, before the cells of a huge area are held.
        if (!used.empty() && (maxX - minX >= MaxLayerSize || maxY - minY >= MaxLayerSize)) {
            refuse(layer.where + " covers more than 1023 x 1023 tiles; a level's layers are at most that large");
            return false;
        }
    }
    // A layer with no used cell gets a 1 x 1 area at 0, 0 and no triples; cutToUsedArea leaves it
    // out of the union.
    if (used.empty())
        minX = minY = maxX = maxY = 0;
    layer.left = minX, layer.top = minY, layer.width = maxX - minX + 1, layer.height = maxY - minY + 1;
    layer.gids.clear();
    for (const auto& [at, gid] : used) { // kept sparse until the used area of all layers is known
        layer.gids.push_back(std::uint32_t(at.first - minX));
        layer.gids.push_back(std::uint32_t(at.second - minY));
        layer.gids.push_back(gid);
    }
    return true;
}

// An infinite map's layers all become the map's used area.
void ForeignImporter::cutToUsedArea(std::vector<LayerCells>& layers)
{
    // right and bottom are exclusive ends, so width is right - left.
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const LayerCells& layer : layers)
        if (!layer.gids.empty()) {
            left = std::min(left, layer.left), top = std::min(top, layer.top);
            right = std::max(right, layer.left + layer.width), bottom = std::max(bottom, layer.top + layer.height);
        }
    if (left == INT64_MAX)
        left = top = 0, right = bottom = 1;
    // Each layer may fit on its own while their union does not. Clearing the layers leaves run
    // nothing to fill, and the reason stops it.
    if (right - left > MaxLayerSize || bottom - top > MaxLayerSize) {
        refuse("the map's used area is " + std::to_string(right - left) + " x " + std::to_string(bottom - top) +
               " tiles; a level's layers are at most 1023 x 1023");
        layers.clear();
        return;
    }
    originX_ = left, originY_ = top;
    for (LayerCells& layer : layers) {
        // Every layer, empty ones too, gets the union's size. A triple's place is rebased from its
        // own layer: a cell 2 past a layer whose left is -3 sits at -1, which is 4 past a union
        // whose left is -5.
        std::vector<std::uint32_t> dense(std::size_t((right - left) * (bottom - top)), 0);
        for (std::size_t i = 0; i + 2 < layer.gids.size(); i += 3) {
            const std::int64_t x = layer.left + layer.gids[i] - left, y = layer.top + layer.gids[i + 1] - top;
            dense[std::size_t(y * (right - left) + x)] = layer.gids[i + 2];
        }
        layer.gids = std::move(dense);
        layer.left = left, layer.top = top, layer.width = right - left, layer.height = bottom - top;
    }
}

// Tiled lists the back layer first; the game's layer 7 is the back one. A
// map made by the export keeps its indices; otherwise the largest layer
// becomes the sprite layer and the others keep their order around it.
std::vector<int> ForeignImporter::placeLayers(const std::vector<LayerCells>& layers) const
{
    const int count = int(layers.size());
    std::vector<int> indices(layers.size(), -1);
    bool allNamed = count > 0;
    std::set<std::int64_t> seen;
    for (int i = 0; i < count; ++i) {
        // The export's indices count only when every layer has one, all within 0 to LayerCount - 1
        // and no two alike. Otherwise every layer is placed by the rule below.
        const std::optional<std::int64_t> index = PropertyReader(layers[std::size_t(i)].node).integer(LayerIndexProperty);
        if (!index || *index < 0 || *index >= LayerCount || !seen.insert(*index).second)
            allNamed = false;
        else
            indices[std::size_t(i)] = int(*index);
    }
    if (allNamed)
        return indices;
    // The layer with the largest area wins; on a tie, the first one.
    int sprite = 0;
    for (int i = 1; i < count; ++i)
        if (layers[std::size_t(i)].width * layers[std::size_t(i)].height >
            layers[std::size_t(sprite)].width * layers[std::size_t(sprite)].height)
            sprite = i;
    // Layer i gets SpriteLayerIndex + sprite - i, so the first listed (back) layer gets the
    // highest index. shift slides the whole run by the smallest amount that keeps both ends within
    // 0 to LayerCount - 1. With three layers and the middle one largest, they get SpriteLayerIndex
    // + 1, SpriteLayerIndex and SpriteLayerIndex - 1 when these fit.
    int shift = 0;
    if (SpriteLayerIndex + sprite > LayerCount - 1)
        shift = LayerCount - 1 - (SpriteLayerIndex + sprite);
    else if (SpriteLayerIndex + sprite - (count - 1) < 0)
        shift = -(SpriteLayerIndex + sprite - (count - 1));
    for (int i = 0; i < count; ++i)
        indices[std::size_t(i)] = SpriteLayerIndex + sprite - i + shift;
    return indices;
}

void ForeignImporter::fillLayer(const LayerCells& cells, int index)
{
    Layer& layer = doc_.layer(index);
    const PropertyReader properties(cells.node);
    std::string problems;
    // Level fields come from the layer's properties first. The parallax and repeat attributes then
    // set their fields only when present, overriding those properties.
    visitLayerFields(layer, [&](const std::string& name, auto& field) { properties.read(name, field, problems); });
    auto speedFrom = [&](const char* attribute, std::int32_t& speed) {
        if (!cells.node.attribute(attribute))
            return;
        // The parallax factor times SpeedUnit, rounded, so 0.5 gives half of SpeedUnit. A value
        // that is not finite or lies outside 32 bits is reported, and the field keeps what the
        // properties set.
        const double scaled = std::round(cells.node.attribute(attribute).as_double(1.0) * SpeedUnit);
        if (!std::isfinite(scaled) || std::abs(scaled) > 2147483647.0)
            problems += std::string(attribute) + " is out of range\n";
        else
            speed = std::int32_t(scaled);
    };
    speedFrom("parallaxx", layer.speedX);
    speedFrom("parallaxy", layer.speedY);
    if (cells.node.attribute("repeatx"))
        layer.tileWidth = cells.node.attribute("repeatx").as_bool();
    if (cells.node.attribute("repeaty"))
        layer.tileHeight = cells.node.attribute("repeaty").as_bool();
    refuseProblems(cells.where, problems);
    // Field problems are reported, but the layer is still filled. gids hold exactly width * height
    // cells in row-major order, as readCells or cutToUsedArea left them.
    layer.resize(std::uint32_t(cells.width), std::uint32_t(cells.height));
    for (std::size_t i = 0; i < cells.gids.size(); ++i)
        layer.tiles()[i] = wordOf(cells.gids[i]);
}

void ForeignImporter::readObjects(pugi::xml_node group)
{
    Layer& sprites = doc_.layer(SpriteLayerIndex);
    const std::string layerName = group.attribute("name").as_string();
    for (pugi::xml_node object : group.children("object")) {
        const std::string name = object.attribute("name").as_string();
        const std::string kind = object.attribute("class") ? object.attribute("class").as_string()
                                                           : object.attribute("type").as_string();
        const std::string where = "object " + std::to_string(object.attribute("id").as_uint()) +
                                  (name.empty() ? std::string() : " \"" + name + "\"");
        const PropertyReader properties(object);
        // An event is named by the object's name first, then by its class or, without a class, its
        // type. An object with neither a known name nor an event id property is listed as skipped,
        // not refused.
        std::uint8_t id = eventIdNamed(name, doc_.eventDefinitions);
        if (id == 0)
            id = eventIdNamed(kind, doc_.eventDefinitions);
        if (id == 0 && !properties.has(EventIdProperty)) {
            out_.skippedObjects.push_back(where + " in \"" + layerName + "\"");
            continue;
        }
        // The cell under the object's centre; a tile object stands on its y.
        const double w = object.attribute("width").as_double(), h = object.attribute("height").as_double();
        // The object's centre in pixels, less the origin of an infinite map. A tile object at x
        // 64, y 96, sized 32 x 32, has its y at its bottom, so its centre is 80, 80 and its cell
        // is 2, 2.
        const double x = object.attribute("x").as_double() + w / 2 - double(originX_) * TileSize;
        const double y = object.attribute("y").as_double() + (object.attribute("gid") ? -h / 2 : h / 2) -
                         double(originY_) * TileSize;
        // Written negated so that a NaN position is refused too.
        if (!(x >= 0 && y >= 0 && x < double(sprites.width()) * TileSize && y < double(sprites.height()) * TileSize)) {
            refuse(where + " lies outside the sprite layer");
            continue;
        }
        const std::uint32_t column = std::uint32_t(x / TileSize), row = std::uint32_t(y / TileSize);
        // One event per cell; the object met first keeps the cell.
        if (sprites.event(column, row) != 0) {
            refuse(where + " shares cell " + std::to_string(column) + ", " + std::to_string(row) + " with another event");
            continue;
        }
        std::string problems;
        const EventWord word = readEventProperties(properties, doc_.eventDefinitions, problems, id);
        refuseProblems(where, problems);
        sprites.setEvent(column, row, word);
        ++out_.events;
    }
}

void ForeignImporter::run(pugi::xml_node map)
{
    // The checks up to the layer list only collect reasons, so one pass names all of them before
    // run returns.
    if (std::string_view(map.attribute("orientation").as_string("orthogonal")) != "orthogonal")
        refuse("the map is " + std::string(map.attribute("orientation").as_string()) + ", not orthogonal");
    if (map.attribute("tilewidth").as_int() != TileSize || map.attribute("tileheight").as_int() != TileSize)
        refuse("the map's tiles are " + std::string(map.attribute("tilewidth").as_string("?")) + " x " +
               map.attribute("tileheight").as_string("?") + " pixels; a level's tiles are 32 x 32");
    // Level fields set as the map's properties, as the export writes them.
    refuseProblems("map", readLevelProperties(doc_, map));
    for (pugi::xml_node reference : map.children("tileset"))
        readTileset(reference);
    std::vector<pugi::xml_node> layerNodes, objectGroups;
    collectLayers(map, layerNodes, objectGroups);
    if (layerNodes.size() > std::size_t(LayerCount))
        refuse("the map has " + std::to_string(layerNodes.size()) + " tile layers; a level has at most 8");
    if (layerNodes.empty())
        refuse("the map has no tile layer");
    if (!out_.reasons.empty())
        return;
    const bool infinite = map.attribute("infinite").as_int(0) != 0;
    std::vector<LayerCells> layers;
    for (pugi::xml_node node : layerNodes) {
        LayerCells cells;
        cells.node = node;
        cells.where = "layer \"" + std::string(node.attribute("name").as_string()) + "\"";
        if (readCells(cells, infinite))
            layers.push_back(std::move(cells));
    }
    // A layer whose cells failed was left out, so cutting and filling wait until no reason exists.
    if (infinite && out_.reasons.empty())
        cutToUsedArea(layers);
    if (!out_.reasons.empty())
        return;
    const std::vector<int> indices = placeLayers(layers);
    for (std::size_t i = 0; i < layers.size(); ++i)
        fillLayer(layers[i], indices[i]);
    // Tile limits are known only once every cell has gone through wordOf, so they are checked
    // after all layers are filled; distinctTiles_ + 1 counts slot 0.
    if (unknownCells_)
        refuse(std::to_string(unknownCells_) + " cells use tiles that no tileset of the map holds");
    if (distinctTiles_ + 1 > std::size_t(TileSlotCount))
        refuse("the map uses " + std::to_string(distinctTiles_) +
               " different tiles (a tile and its mirror image counted once); a level's tileset holds at most 1023");
    if (out_.animatedTiles > AnimTileCount)
        refuse("the map uses " + std::to_string(out_.animatedTiles) + " animated tiles; a level has at most 128");
    // The game keeps plain and animated tiles in the same 1,024 slots (slot 0 the empty tile).
    else if (distinctTiles_ + 1 <= std::size_t(TileSlotCount) &&
             distinctTiles_ + 1 + std::size_t(out_.animatedTiles) >= std::size_t(TileSlotCount))
        refuse("the map uses " + std::to_string(distinctTiles_) + " different tiles and " +
               std::to_string(out_.animatedTiles) + " animated tiles; the game plays at most 1022 of both together");
    // Objects come last, once originX_, originY_ and the sprite layer's size are set. They are
    // placed even when the tile checks above refused the map.
    for (pugi::xml_node group : objectGroups)
        readObjects(group);
}

} // namespace

// doc is written as the import goes, also when out.reasons ends up non-empty; the caller decides
// from the reasons whether to keep it.
ForeignImport importForeignMap(LevelDocument& doc, pugi::xml_node map, const MapFileSource& files)
{
    ForeignImport out;
    ForeignImporter(doc, files, out).run(map);
    return out;
}

} // namespace tsl::tmx
