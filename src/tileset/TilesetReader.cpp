#include "tileset/TilesetReader.h"

#include "level/StreamCodec.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "tileset/TilesetFormat.h"

#include <algorithm>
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
std::string inflateStreams(std::span<const std::uint8_t> file, const std::uint8_t* header,
                           InflatedStreams& out)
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
        std::uint64_t packed = readLe32(header + tileset_header::packedSize(s));
        std::uint64_t unpacked = s == 0 ? tileset_info::Size
                                        : readLe32(header + tileset_header::unpackedSize(s));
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
    const std::uint8_t* info = streams.info.data();
    std::uint32_t count = readLe32(info + tileset_info::TileCount);
    if (count > TileSlotCount)
        return CountOutOfRange;
    // Slot 0 is never filled, so its offsets are never followed.
    for (std::uint32_t i = 1; i < count; ++i) {
        std::uint64_t image = readLe32(info + tileset_info::ImageOffsets + 4 * i);
        std::uint64_t mask = readLe32(info + tileset_info::MaskOffsets + 4 * i);
        if (image + TileImageBytes > streams.images.size()
            || mask + TileMaskBytes > streams.masks.size())
            return OffsetsOutOfRange;
    }
    return {};
}

void fillSlots(Tileset& tileset, const InflatedStreams& streams)
{
    const std::uint8_t* info = streams.info.data();
    std::uint32_t count = readLe32(info + tileset_info::TileCount);
    std::memcpy(tileset.palette.data(), info + tileset_info::Palette, tileset.palette.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        TileRecord& record = tileset.slots[i];
        if (!record.present())
            continue;
        const std::uint8_t* image =
            streams.images.data() + readLe32(info + tileset_info::ImageOffsets + 4 * i);
        const std::uint8_t* mask =
            streams.masks.data() + readLe32(info + tileset_info::MaskOffsets + 4 * i);
        std::memcpy(record.image.data(), image, TileImageBytes);
        for (int y = 0; y < TileSize; ++y)
            record.mask[y] = readLe32(mask + 4 * y);
        record.computeOpaqueRows();
    }
    for (std::uint32_t i = count; i < TileSlotCount; ++i)
        tileset.slots[i].reset(false); // tile type and event belong to the level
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
    const std::uint8_t* header = file.data() + FileNoteSize;
    if (!std::equal(TilesetMagic.begin(), TilesetMagic.end(), header + tileset_header::Magic))
        return HeaderCorrupt;
    if (readLe32(header + tileset_header::FileSize) != file.size())
        return FileSizeIncorrect;
    if (readLe32(header + tileset_header::Crc) != StreamCodec::tailCrc(file, TilesetStreamsOffset))
        return CrcError;

    const char* description = reinterpret_cast<const char*>(header + tileset_header::Description);
    tileset.description.assign(
        description, strnlen(description, tileset_header::DescriptionSize));

    InflatedStreams streams;
    std::string failure = inflateStreams(file, header, streams);
    if (failure.empty())
        failure = checkTileTable(streams);
    if (!failure.empty())
        return failure;
    fillSlots(tileset, streams);
    return {};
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
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const FileError& error) {
        tileset.tileCount = 0;
        prompter.message("Couldn't load tileset " + error.fileName() + " ("
                             + fileErrorReason(error.cause()) + ")",
                         PromptIcon::Stop);
        return false;
    }
    std::string failure = readTileset(tileset, bytes);
    if (failure.empty())
        return true;
    prompter.message("Couldn't load tilset " + path + "\n\n" + failure, PromptIcon::Stop);
    return false;
}

} // namespace tsl
