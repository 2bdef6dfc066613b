#pragma once
// Builds TILE files in tests, including ones no compiler would write
// (offsets out of range, wrong sizes), so the reader's checks can be shown.
#include "codec/StreamCodec.h"
#include "tileset/TilesetFormat.h"

#include <cstring>
#include <string>
#include <vector>

namespace tsl::test {

struct TilesetFileBuilder {
    std::string description = "Test tiles";
    std::vector<std::uint8_t> info = std::vector<std::uint8_t>(tileset_info::Size, 0);
    std::vector<std::uint8_t> images;       // stream 2
    std::vector<std::uint8_t> transparency; // stream 3
    std::vector<std::uint8_t> masks;        // stream 4

    void setCount(std::uint32_t n) { writeLe32(info.data() + tileset_info::TileCount, n); }
    void setPaletteEntry(int i, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        info[tileset_info::Palette + 4 * i] = r;
        info[tileset_info::Palette + 4 * i + 1] = g;
        info[tileset_info::Palette + 4 * i + 2] = b;
    }
    void setImageOffset(int tile, std::uint32_t o)
    {
        writeLe32(info.data() + tileset_info::ImageOffsets + 4 * tile, o);
    }
    void setMaskOffset(int tile, std::uint32_t o)
    {
        writeLe32(info.data() + tileset_info::MaskOffsets + 4 * tile, o);
    }
    // Appends an image filled with `index` (optionally one pixel differing) and returns its offset.
    std::uint32_t addImage(std::uint8_t index)
    {
        auto at = static_cast<std::uint32_t>(images.size());
        images.resize(images.size() + TileImageBytes, index);
        return at;
    }
    std::uint32_t addMask(std::uint32_t rowWord)
    {
        auto at = static_cast<std::uint32_t>(masks.size());
        masks.resize(masks.size() + TileMaskBytes);
        for (int y = 0; y < 32; ++y)
            writeLe32(masks.data() + at + 4 * y, rowWord + y);
        return at;
    }

    // The unpacked sizes written into the header; by default the true ones.
    long long declaredUnpacked[4] = {-1, -1, -1, -1};

    std::vector<std::uint8_t> build() const
    {
        std::vector<std::uint8_t> file(TilesetStreamsOffset, 0);
        std::memcpy(file.data(), fileNote().data(), FileNoteSize);
        std::uint8_t* header = file.data() + FileNoteSize;
        std::memcpy(header, TilesetMagic.data(), TilesetMagic.size());
        std::memcpy(header + tileset_header::Description, description.data(),
                    std::min(description.size(), tileset_header::DescriptionSize));
        header[tileset_header::Version] = 0x00;
        header[tileset_header::Version + 1] = 0x02;
        const std::vector<std::uint8_t>* streams[4] = {&info, &images, &transparency, &masks};
        for (std::size_t s = 0; s < 4; ++s) {
            std::size_t packed = StreamCodec::write(file, streams[s]->data(), streams[s]->size());
            header = file.data() + FileNoteSize;
            writeLe32(header + tileset_header::packedSize(s), static_cast<std::uint32_t>(packed));
            auto unpacked = declaredUnpacked[s] >= 0 ? std::uint32_t(declaredUnpacked[s])
                                                     : std::uint32_t(streams[s]->size());
            writeLe32(header + tileset_header::unpackedSize(s), unpacked);
        }
        seal(file);
        return file;
    }

    // Recomputes the header's size and CRC after a test changed the bytes.
    static void seal(std::vector<std::uint8_t>& file)
    {
        std::uint8_t* header = file.data() + FileNoteSize;
        writeLe32(header + tileset_header::FileSize, static_cast<std::uint32_t>(file.size()));
        writeLe32(header + tileset_header::Crc, StreamCodec::tailCrc(file, TilesetStreamsOffset));
    }
};

} // namespace tsl::test
