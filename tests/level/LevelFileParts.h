#pragma once
// Takes a level file apart into its header fields and inflated streams and
// puts it back together with correct sizes and CRC, so tests can change one
// thing inside a file and see what the reader makes of it.
#include "platform/ByteView.h"
#include "platform/FieldWriter.h"
#include "level/LevelFormat.h"
#include "codec/StreamCodec.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tsl::test {

struct LevelFileParts {
    std::vector<std::uint8_t> head;    // note + header, 262 bytes
    std::array<std::vector<std::uint8_t>, 4> streams; // inflated
    std::size_t infoOffset = 0;        // 8 for a 2.01 block

    static LevelFileParts split(const std::vector<std::uint8_t>& file)
    {
        using namespace levelfile;
        LevelFileParts parts;
        parts.head.assign(file.begin(), file.begin() + StreamsOffset);
        const ByteView view(file);
        std::size_t at = StreamsOffset;
        for (int n = 0; n < 4; ++n) {
            const std::uint32_t c = view.readU32(HeaderOffset + header::Streams + 8 * n);
            const std::uint32_t u = view.readU32(HeaderOffset + header::Streams + 8 * n + 4);
            parts.streams[n].resize(u);
            StreamCodec::read(view.slice(at, c), parts.streams[n].data(), u);
            at += c;
        }
        return parts;
    }

    std::uint16_t headerU16(std::size_t field) const
    {
        return ByteView(head).readU16(levelfile::HeaderOffset + field);
    }
    std::uint32_t headerU32(std::size_t field) const
    {
        return ByteView(head).readU32(levelfile::HeaderOffset + field);
    }
    void setHeaderU16(std::size_t field, std::uint32_t v) { FieldWriter(head).u16(levelfile::HeaderOffset + field, v); }
    void setHeaderU32(std::size_t field, std::uint32_t v) { FieldWriter(head).u32(levelfile::HeaderOffset + field, v); }
    std::uint32_t infoU32(std::size_t offset) const { return ByteView(streams[0]).readU32(offset); }
    void setInfoU8(std::size_t offset, std::uint32_t v) { FieldWriter(streams[0]).u8(offset, v); }
    void setInfoU16(std::size_t offset, std::uint32_t v) { FieldWriter(streams[0]).u16(offset, v); }
    void setInfoU32(std::size_t offset, std::uint32_t v) { FieldWriter(streams[0]).u32(offset, v); }

    // Compresses the streams, fills in C/U sizes, the file size and the CRC.
    // A non-negative declaredSize[n] overrides the U field of stream n.
    std::vector<std::uint8_t> join(std::array<long, 4> declaredSize = {-1, -1, -1, -1}) const
    {
        using namespace levelfile;
        std::vector<std::uint8_t> file = head;
        FieldWriter header(std::span<std::uint8_t>(file).subspan(HeaderOffset, HeaderSize));
        for (int n = 0; n < 4; ++n) {
            const std::size_t c = StreamCodec::write(file, streams[n].data(), streams[n].size());
            header = FieldWriter(std::span<std::uint8_t>(file).subspan(HeaderOffset, HeaderSize));
            header.u32(header::Streams + 8 * n, static_cast<std::uint32_t>(c));
            header.u32(header::Streams + 8 * n + 4,
                       declaredSize[n] >= 0 ? static_cast<std::uint32_t>(declaredSize[n])
                                            : static_cast<std::uint32_t>(streams[n].size()));
        }
        header.u32(header::FileSize, static_cast<std::uint32_t>(file.size()));
        header.u32(header::Crc, StreamCodec::tailCrc(file));
        return file;
    }
};

} // namespace tsl::test
