#include "tileset/TilesetReader.h"

#include "codec/StreamCodec.h"
#include "platform/FileError.h"
#include "platform/ByteView.h"
#include "platform/Files.h"
#include "tileset/TilesetFormat.h"

#include <algorithm>
#include <new>
#include <cstring>
#include <vector>

namespace tsl {

namespace {

using namespace tileset_failure;

// The inflated streams of a file that passed every check.
struct InflatedStreams {
    std::vector<std::uint8_t> info;   // exactly tileset_info::Size bytes
    std::vector<std::uint8_t> images;
    std::vector<std::uint8_t> masks;
};

// Inflates each stream at its place in the file; returns a failure text or "".
std::string inflateStreams(std::span<const std::uint8_t> file, ByteView header, InflatedStreams& out)
{
    // Stream 1 always inflates into a block of fixed size; the header's
    // unpacked size for it is not consulted.
    const std::size_t maxUnpacked[TilesetStreamCount] = {
        tileset_info::Size, MaxImageStreamBytes, MaxTransparencyStreamBytes, MaxMaskStreamBytes};
    std::vector<std::uint8_t> transparency; // must be inflated to reach stream 4; unused after
    std::vector<std::uint8_t>* targets[TilesetStreamCount] = {&out.info, &out.images,
                                                              &transparency, &out.masks};
    std::uint64_t position = TilesetStreamsOffset;
    for (std::size_t s = 0; s < TilesetStreamCount; ++s) {
        std::uint64_t packed = header.readU32(tileset_header::packedSize(s));
        std::uint64_t unpacked = s == 0 ? tileset_info::Size : header.readU32(tileset_header::unpackedSize(s));
        if (packed > file.size() - position || unpacked > maxUnpacked[s])
            return DataCorrupt;
        targets[s]->resize(static_cast<std::size_t>(unpacked));
        if (!StreamCodec::read(file.subspan(static_cast<std::size_t>(position),
                                            static_cast<std::size_t>(packed)),
                               targets[s]->data(), targets[s]->size()))
            return DataCorrupt;
        position += packed;
    }
    return {};
}

// Checks the count and every offset a tile in use will read through.
std::string checkTileTable(const InflatedStreams& streams)
{
    const ByteView info(streams.info);
    std::uint32_t count = info.readU32(tileset_info::TileCount);
    if (count > TileSlotCount)
        return CountOutOfRange;
    // Slot 0 is never filled, so its offsets are never followed.
    for (std::uint32_t i = 1; i < count; ++i) {
        std::uint64_t image = info.readU32(tileset_info::ImageOffsets + 4 * i);
        std::uint64_t mask = info.readU32(tileset_info::MaskOffsets + 4 * i);
        if (image + TileImageBytes > streams.images.size()
            || mask + TileMaskBytes > streams.masks.size())
            return OffsetsOutOfRange;
    }
    return {};
}

void fillSlots(Tileset& tileset, const InflatedStreams& streams)
{
    // checkTileTable has vouched for every offset read here.
    const ByteView info(streams.info);
    const ByteView masks(streams.masks);
    std::uint32_t count = info.readU32(tileset_info::TileCount);
    const auto palette = info.slice(tileset_info::Palette, tileset.palette.size());
    std::copy(palette.begin(), palette.end(), tileset.palette.begin());
    for (std::uint32_t i = 0; i < count; ++i) {
        TileRecord& record = tileset.slots[i];
        if (!record.present())
            continue;
        const std::uint8_t* image = streams.images.data() + info.readU32(tileset_info::ImageOffsets + 4 * i);
        const ByteView mask(masks.slice(info.readU32(tileset_info::MaskOffsets + 4 * i), TileMaskBytes));
        std::memcpy(record.image.data(), image, TileImageBytes);
        for (int y = 0; y < TileSize; ++y)
            record.mask[y] = mask.le32(4 * y);
        record.computeOpaqueRows();
    }
    for (std::uint32_t i = count; i < tileset.filledSlots; ++i)
        tileset.slots[i].reset(false); // tile type and event belong to the level
    tileset.filledSlots = count;
    tileset.tileCount = count;
}

} // namespace

std::string readTileset(Tileset& tileset, std::span<const std::uint8_t> file)
{
    tileset.tileCount = 0;
    if (file.size() < TilesetStreamsOffset)
        return HeaderCorrupt;
    const auto& note = fileNote();
    if (!std::equal(note.begin(), note.end(), file.begin()))
        return HeaderCorrupt;
    const ByteView header(file.subspan(FileNoteSize, TilesetHeaderSize));
    const auto magic = header.slice(tileset_header::Magic, tileset_header::MagicSize);
    if (!std::equal(TilesetMagic.begin(), TilesetMagic.end(), magic.begin()))
        return HeaderCorrupt;
    if (header.readU32(tileset_header::FileSize) != file.size())
        return FileSizeIncorrect;
    if (header.readU32(tileset_header::Crc) != StreamCodec::tailCrc(file, TilesetStreamsOffset))
        return CrcError;

    tileset.description = header.readText(tileset_header::Description, tileset_header::DescriptionSize);

    InflatedStreams streams;
    std::string failure = inflateStreams(file, header, streams);
    if (failure.empty())
        failure = checkTileTable(streams);
    if (!failure.empty())
        return failure;
    fillSlots(tileset, streams);
    return {};
}

std::string levelTilesetFolder(const std::string& levelPath, const std::string& programFolder,
                               const std::string& fileName)
{
    const std::size_t slash = levelPath.rfind('/');
    const std::string levelFolder = slash == std::string::npos ? std::string("./") : levelPath.substr(0, slash + 1);
    if (!levelPath.empty() && !fileName.empty() && fileExists(resolveFileIgnoringCase(levelFolder, fileName)))
        return levelFolder;
    return programFolder;
}

bool loadTileset(Tileset& tileset, const std::string& folder, const std::string& fileName,
                 Prompter& prompter)
{
    if (fileName.empty()) {
        // A level saved before any tileset was chosen names none: there is
        // nothing to load and nothing to complain about.
        tileset.tileCount = 0;
        return false;
    }
    std::string path = resolveFileIgnoringCase(folder, fileName);
    try {
        // No TILE file is longer than MaxTilesetFileSize: a longer one is
        // refused (File too large) before its bytes are held.
        const std::vector<std::uint8_t> bytes = readFileBytes(path, MaxTilesetFileSize);
        std::string failure = readTileset(tileset, bytes);
        if (failure.empty())
            return true;
        prompter.message("Couldn't load tilset " + path + "\n\n" + failure, PromptIcon::Stop);
    } catch (const FileError& error) {
        tileset.tileCount = 0;
        prompter.message("Couldn't load tileset " + error.fileName() + " ("
                             + fileErrorReason(error.cause()) + ")",
                         PromptIcon::Stop);
    } catch (const std::bad_alloc&) {
        tileset.tileCount = 0;
        prompter.message("Couldn't load tileset " + path + " (not enough memory)", PromptIcon::Stop);
    }
    return false;
}

} // namespace tsl
