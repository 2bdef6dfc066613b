// The level writer: document -> level file bytes, version 2.02.
#include "platform/FieldWriter.h"
#include "level/LevelDocument.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "level/LevelStorageLimits.h"
#include "level/QuadDictionary.h"
#include "codec/StreamCodec.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <bit>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace tsl {

static_assert(std::endian::native == std::endian::little,
              "the event map and the group streams are written straight from memory");

namespace {

using namespace levelfile;

std::string format(const char* pattern, auto... values)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// Columns written per row: the width, or for a horizontally repeating layer
// with content the smallest multiple of the width that 4 divides, so the
// repetition survives the grouping by four (when that still fits in 1,023).
std::uint32_t storedWidthOf(const Layer& layer, bool hasContent, Prompter& prompter)
{
    const std::uint32_t width = layer.width();
    if (!layer.tileWidth || !hasContent || width == 0)
        return width;
    const std::optional<std::uint32_t> aligned = repeatingStoredWidth(width);
    if (!aligned) {
        prompter.message(format("Layer %u cannot be X-Tiled because it is too large.\n\nIf you align the "
                                "width of the layer on %u tiles, it will be able to X-Tile",
                                layer.index() + 1, 4u),
                         PromptIcon::None);
        return width;
    }
    return *aligned;
}

struct Writer {
    Writer(LevelDocument& doc, int compressionLevel)
        : doc(doc), prompter(doc.prompter()), status(doc.status()), compressionLevel(compressionLevel)
    {
    }

    LevelDocument& doc;
    Prompter& prompter;
    StatusSink& status;
    int compressionLevel;
    std::array<bool, LayerCount> content{};
    std::array<std::uint32_t, LayerCount> storedWidth{};
    std::uint16_t animOffset = 0;
    std::array<bool, TileSlotCount> mirroredUse{};
    std::array<bool, AnimTileCount> mirroredAnim{}; // frames already in mirroredUse

    void fillInfo(FieldWriter info, int animCount)
    {
        const bool hasPassword = doc.passwordHash() != NoPassword;
        std::uint32_t x = doc.frame.scrollX & 0xFFFFFF;
        std::uint32_t y = doc.frame.scrollY & 0xFFFFFF;
        std::uint32_t layerByte = doc.frame.currentLayer & 0x0F;
        if (hasPassword) {
            x |= MarkerX;
            y |= MarkerY;
            layerByte |= MarkerLayer;
        }
        const LevelProperties& p = doc.properties;
        info.u32(info::ScrollX, x);
        info.u32(info::ScrollY, y);
        info.u8(info::CurrentLayer, layerByte);
        info.u8(info::AmbientMin, p.ambientMin);
        info.u8(info::AmbientStart, p.ambientStart);
        info.u16(info::AnimCount, static_cast<std::uint32_t>(animCount));
        info.u8(info::SplitScreen, p.splitScreen);
        info.u8(info::Multiplayer, p.multiplayer ? 1 : 0);
        info.u32(info::BlockSize, InfoSize);
        info.text(info::B1Filename, TextFieldSize, p.b1Filename);
        info.text(info::Tileset, TextFieldSize, p.tilesetName);
        info.text(info::StartPosition, TextFieldSize, p.startPosition);
        info.text(info::NextLevel, TextFieldSize, p.nextLevel);
        info.text(info::WaterHeight, TextFieldSize, p.waterHeight);
        info.text(info::MusicFile, TextFieldSize, p.musicFile);
        for (int i = 0; i < HelpStringCount; ++i)
            info.text(info::HelpStrings + i * HelpStringSize, HelpStringSize, p.helpStrings[i]);

        for (int i = 0; i < LayerCount; ++i) {
            const Layer& layer = doc.layer(i);
            content[i] = layer.hasContent();
            storedWidth[i] = storedWidthOf(layer, content[i], prompter);
            const std::uint32_t flags = (layer.tileWidth ? FlagTileWidth : 0) | (layer.tileHeight ? FlagTileHeight : 0)
                                        | (layer.limitVisibleRegion ? FlagLimitVisible : 0)
                                        | (layer.textureMode ? FlagTextureMode : 0)
                                        | (layer.starBackground ? FlagStarBackground : 0);
            info.u32(info::LayerFlags + 4 * i, flags);
            info.u8(info::Spare1 + i, layer.spare1);
            info.u8(info::HasContent + i, content[i] ? 1 : 0);
            info.u32(info::Width + 4 * i, layer.width());
            info.u32(info::StoredWidth + 4 * i, storedWidth[i]);
            info.u32(info::Height + 4 * i, layer.height());
            info.u32(info::Depth + 4 * i, static_cast<std::uint32_t>(layer.depth));
            info.u8(info::Spare2 + i, layer.spare2);
            info.u32(info::SpeedX + 4 * i, static_cast<std::uint32_t>(layer.speedX));
            info.u32(info::SpeedY + 4 * i, static_cast<std::uint32_t>(layer.speedY));
            info.u32(info::AutoSpeedX + 4 * i, static_cast<std::uint32_t>(layer.autoSpeedX));
            info.u32(info::AutoSpeedY + 4 * i, static_cast<std::uint32_t>(layer.autoSpeedY));
            if (layer.textureMode) {
                info.u8(info::TextureType + i, layer.textureType);
                for (int k = 0; k < 3; ++k)
                    info.u8(info::TextureParams + 3 * i + k, layer.textureParams[k]);
            }
        }
    }

    // The game flips tile images ahead of time, so it must know which slots
    // appear mirrored anywhere, directly or as a frame of a mirrored
    // animation. Noted while the layers are grouped, which visits every cell;
    // an animation's frames are noted at its first mirrored cell only, as a
    // large layer may hold it mirrored thousands of times.
    void noteMirrored(TileWord w)
    {
        if (!isAnimated(w)) {
            mirroredUse[tileIndex(w)] = true;
        } else if (tileIndex(w) < AnimTileCount && !mirroredAnim[tileIndex(w)]) {
            mirroredAnim[tileIndex(w)] = true;
            const AnimTile& anim = doc.animTile(static_cast<int>(tileIndex(w)));
            for (int f = 0; f < anim.frameCount(); ++f)
                mirroredUse[anim.frame(f) & TileIndexMask] = true;
        }
    }

    void writeMirroredUse(FieldWriter info) const
    {
        for (int t = 0; t < TileSlotCount; ++t)
            info.u8(info::MirroredUse + t, mirroredUse[t] ? 1 : 0);
    }

    void fillTileSlotsAndAnimTiles(FieldWriter info, int animCount)
    {
        for (int t = 0; t < TileSlotCount; ++t) {
            info.u32(info::TileEvents + 4 * t, doc.tileset.slots[t].tileEvent);
            info.u8(info::TileTypes + t, doc.tileset.slots[t].tileType);
        }
        for (int a = 0; a < animCount; ++a) {
            const AnimTile& anim = doc.animTile(a);
            const std::size_t at = info::AnimTiles + a * AnimRecordSize;
            info.u16(at + anim::Wait, anim.wait);
            info.u16(at + anim::RandomAdder, anim.randomAdder);
            info.u16(at + anim::PingPongWait, anim.pingPongWait);
            info.u8(at + anim::PingPong, anim.pingPong ? 1 : 0);
            info.u8(at + anim::Speed, anim.speed);
            info.u8(at + anim::FrameCount, static_cast<std::uint32_t>(anim.frameCount()));
            for (int f = 0; f < anim.frameCount(); ++f)
                info.u16(at + anim::Frames + 2 * f, anim.frame(f));
        }
    }

    // Plain tile words below animOffset, animated ones from it: a tile the
    // layers name at or past it would read back as an animation. The layers
    // may name more tiles than the tileset holds (a missing tileset has none),
    // so the highest tile in use counts as much as the tile count.
    std::uint32_t tilesInUse() const
    {
        std::uint32_t highest = 0;
        for (int i = 0; i < LayerCount; ++i) {
            if (content[i])
                highest = std::max(highest, doc.layer(i).highestPlainTile());
            status.setProgress("Writing Tile Flip Info", double(i + 1) / LayerCount); // a layer at a time
        }
        return plainTileSlotsInUse(doc.tileset.tileCount, highest);
    }

    std::uint16_t chooseAnimOffset(int animCount)
    {
        const std::uint32_t tiles = tilesInUse();
        const std::uint32_t total = tiles + static_cast<std::uint32_t>(animCount);
        if (tileSlotsFit(tiles, static_cast<std::uint32_t>(animCount)))
            return static_cast<std::uint16_t>(TileSlotCount - animCount);
        prompter.message(
            format("There are too many Tiles and AnimTiles in this level.\nReduce the amount of Tiles or "
                   "AnimTiles and retry.\nThe level will be saved but will not be playable in Bounder2\n\n"
                   "Amount of Tiles\t\t: %u\nAmount of AnimTiles\t: %u\n\t\t\t: -------+\nTiles + "
                   "AnimTiles\t\t: %u\nTile limit\t\t\t: %u\n\t\t\t: -------+\nAmount in excess\t\t: %u\n",
                   tiles, static_cast<std::uint32_t>(animCount), total, 1024u, total - 1024u),
            PromptIcon::None);
        return AnimOffsetOverflow;
    }

    static bool eventAbove(EventWord e) { return static_cast<std::int32_t>(e) > 0; }

    // A memory tile word in file form; clears `shareable` for an animated
    // tile over an event of the sprite layer, which the game must keep apart.
    std::uint16_t fileWord(TileWord w, bool eventBelow, bool& shareable)
    {
        if (isMirrored(w))
            noteMirrored(w);
        if (isAnimated(w)) {
            // An animated tile whose record is not stored (index at or past the
            // number of stored animations) has no file form: its slot number
            // would run into the mirror bit and make a file no reader takes.
            // It is stored as an empty cell.
            if (animOffset != AnimOffsetOverflow && tileIndex(w) + animOffset > TileIndexMask)
                return 0;
            w = static_cast<TileWord>(w + animOffset + 0x8000);
            if (eventBelow)
                shareable = false;
        }
        if (isMirrored(w))
            w = static_cast<TileWord>(w - MirrorBitShift);
        return w;
    }

    // Groups every stored row of every layer with content into quads. False
    // when the dictionary would need more entries than 16-bit indices reach.
    bool buildQuads(QuadDictionary& dictionary, std::vector<std::uint16_t>& map)
    {
        std::size_t entries = 0;
        for (int i = 0; i < LayerCount; ++i)
            if (content[i])
                entries += static_cast<std::size_t>(doc.layer(i).height()) * ((storedWidth[i] + 3) / 4);
        map.reserve(entries);
        const std::size_t total = entries;

        for (int i = 0; i < LayerCount; ++i) {
            if (!content[i])
                continue;
            const Layer& layer = doc.layer(i);
            const std::uint32_t width = layer.width();
            const bool sprite = layer.isSpriteLayer();
            for (std::uint32_t y = 0; y < layer.height(); ++y) {
                const TileWord* row = layer.tileRow(y);
                const EventWord* events = sprite ? layer.events().data() + static_cast<std::size_t>(y) * width : nullptr;
                for (std::uint32_t x = 0; x < storedWidth[i]; x += 4) {
                    QuadDictionary::Quad quad{};
                    bool shareable = true;
                    if (x + 4 <= width) {
                        std::memcpy(quad.data(), row + x, sizeof quad);
                        // Plain tiles are the same in both forms.
                        if (((quad[0] | quad[1] | quad[2] | quad[3]) & (TileAnimated | TileMirrored)) != 0)
                            for (std::uint32_t k = 0; k < 4; ++k)
                                quad[k] = fileWord(quad[k], events && eventAbove(events[x + k]), shareable);
                    } else {
                        for (std::uint32_t k = 0; k < 4; ++k) {
                            const std::uint32_t column = x + k;
                            TileWord w = 0;
                            if (layer.tileWidth)
                                w = row[column % width];
                            else if (column < width)
                                w = row[column];
                            quad[k] = fileWord(w, events && column < width && eventAbove(events[column]), shareable);
                        }
                    }
                    map.push_back(static_cast<std::uint16_t>(dictionary.add(quad, shareable)));
                }
                if (dictionary.size() > MaxQuadEntries)
                    return false;
                // A large level takes a while to group; the window keeps drawing.
                if (y % 16 == 15)
                    status.setProgress("Grouping Layer Data", double(map.size()) / double(total));
            }
        }
        return true;
    }

    std::optional<std::vector<std::uint8_t>> run()
    {
        status.setStatus("Gathering Level Info");
        std::vector<std::uint8_t> file(Note.begin(), Note.end());
        file.resize(StreamsOffset, 0);
        FieldWriter header(std::span<std::uint8_t>(file).subspan(HeaderOffset, HeaderSize));
        const PasswordHash hash = doc.passwordHash();
        header.text(header::Magic, 4, "LEVL");
        header.u8(header::Password, hash >> 16);
        header.u8(header::Password + 1, hash >> 8);
        header.u8(header::Password + 2, hash);
        header.u8(header::HideInList, doc.properties.hideInList ? 1 : 0);
        header.text(header::B1Filename, TextFieldSize, doc.properties.b1Filename);
        header.u16(header::Version, Version202);

        // The event map depends on nothing the writer works out: when the
        // workers compress it, they start at once, and the scan for the
        // tiles in use and the grouping run beside them.
        const EventCells& events = doc.layer(SpriteLayerIndex).events();
        const std::size_t eventBytes = events.size() * sizeof(EventWord);
        std::vector<std::uint8_t> eventStream;
        std::atomic<double> eventsDone{0};
        std::future<void> eventsCompressed; // declared last: an early return waits for it
        if (StreamCodec::usesWorkers(eventBytes, compressionLevel))
            eventsCompressed = std::async(std::launch::async, [&] {
                StreamCodec::write(eventStream, events.data(), eventBytes, compressionLevel,
                                   [&](double fraction) { eventsDone = fraction; });
            });
        std::vector<std::uint8_t> infoBytes(InfoSize, 0);
        FieldWriter info(infoBytes);
        const int animCount = doc.animTileCount();
        fillInfo(info, animCount);
        status.setStatus("Writing Tile Flip Info");
        fillTileSlotsAndAnimTiles(info, animCount);
        animOffset = chooseAnimOffset(animCount);
        info.u16(info::AnimOffset, animOffset);
        // Grouping comes before the other compression: it finds the mirrored
        // tiles for the block, and a level whose groups do not fit is refused
        // before more work is wasted on it.
        QuadDictionary dictionary;
        std::vector<std::uint16_t> map;
        if (!buildQuads(dictionary, map)) {
            prompter.message(LevelSerializer::TooManyQuadsText, PromptIcon::Stop);
            return std::nullopt;
        }
        writeMirroredUse(info);

        std::array<std::uint32_t, 8> sizes{}; // C1, U1, ..., C4, U4
        // Large streams are compressed on the workers while this thread
        // reports their progress; the others share one zlib state (setting
        // one up costs more than compressing a small stream).
        StreamCodec::Deflater deflater(compressionLevel);
        auto stream = [&](int n, const char* text, const void* data, std::size_t length) {
            status.setStatus(text);
            const CompressionProgress progress = [&](double fraction) { status.setProgress(text, fraction); };
            sizes[2 * n] = static_cast<std::uint32_t>(deflater.compress(file, data, length, progress));
            sizes[2 * n + 1] = static_cast<std::uint32_t>(length);
        };
        stream(0, "Compressing Level Header", infoBytes.data(), infoBytes.size());
        if (eventsCompressed.valid()) {
            const char* text = "Compressing Event Map";
            status.setStatus(text);
            while (eventsCompressed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                status.setProgress(text, eventsDone);
            eventsCompressed.get(); // a failure is thrown here
            file.insert(file.end(), eventStream.begin(), eventStream.end());
            sizes[2] = static_cast<std::uint32_t>(eventStream.size());
            sizes[3] = static_cast<std::uint32_t>(eventBytes);
        } else {
            stream(1, "Compressing Event Map", events.data(), eventBytes);
        }
        stream(2, "Compressing Layer Data", dictionary.words().data(), dictionary.words().size() * sizeof(std::uint16_t));
        stream(3, "Compressing Layer Data", map.data(), map.size() * sizeof(std::uint16_t));

        FieldWriter finalHeader(std::span<std::uint8_t>(file).subspan(HeaderOffset, HeaderSize));
        finalHeader.u32(header::FileSize, static_cast<std::uint32_t>(file.size()));
        finalHeader.u32(header::Crc, StreamCodec::tailCrc(file));
        for (int k = 0; k < 8; ++k)
            finalHeader.u32(header::Streams + 4 * k, sizes[k]);
        return file;
    }
};

} // namespace

std::optional<std::vector<std::uint8_t>> LevelSerializer::write(LevelDocument& doc, int compressionLevel)
{
    Writer writer(doc, compressionLevel);
    std::optional<std::vector<std::uint8_t>> bytes = writer.run();
    doc.status().setStatus("");
    return bytes;
}

} // namespace tsl
