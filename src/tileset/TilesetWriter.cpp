/*
 * Builds the bytes of a TILE file from the compile work. Writer::run fills the info block's
 * per-tile tables in a fixed order: distinct images, then transparency records, then normal and
 * mirrored masks, then range flags, then the palette remap, which rewrites the stored image bytes.
 * assemble then writes the note and header, appends the four compressed streams, and writes the
 * file size and CRC last, because both depend on those streams. Each pass reports progress and
 * pumps messages through CompileFeedback.
 */
#include "tileset/TilesetWriter.h"

#include "codec/StreamCodec.h"
#include "tileset/CompilerProgress.h"
#include "tileset/TilesetFormat.h"
#include "tileset/TransparencyRecord.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsl {

namespace {

// Progress is repainted every 32 tiles; messages are pumped after every tile.
constexpr std::uint32_t ProgressEvery = 32;

// The key under which distinct blocks are looked up. Equal keys are always
// confirmed byte by byte, so any hash finds the same first identical block;
// four independent multiply lanes make it several times cheaper than a CRC-32
// over the megabyte of tile images.
std::uint64_t blockKey(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ull;
    // Two lanes are seeded from the size, so blocks of different lengths with a common start begin
    // from different states.
    std::uint64_t lane[4] = {size, K, ~std::uint64_t(size), K >> 1};
    std::size_t i = 0;
    // Whole 32-byte chunks feed one 8-byte word to each lane. memcpy reads the words with no
    // alignment requirement. Bytes past the last whole chunk are folded into lane 0 alone.
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * K;
            lane[k] ^= lane[k] >> 29;
        }
    for (; i < size; ++i)
        lane[0] = (lane[0] ^ data[i]) * K;
    std::uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    return h ^ (h >> 31);
}

// A pass's progress grows with the square of its share done: 50 of 100 reports 0.25. A total of
// zero reports 0 instead of dividing by zero.
double squaredShare(double done, double total)
{
    return total == 0 ? 0 : (done * done) / (total * total);
}

// Keeps one copy of each distinct block: finds an earlier identical block by
// its key first, bytes second. Stored blocks are all different, so the one found
// is the first identical one.
class DistinctBlocks {
public:
    explicit DistinctBlocks(std::vector<std::uint8_t>& stream) : stream_(stream) {}

    // The offset of an identical block already stored, or -1.
    std::int64_t find(const std::uint8_t* block, std::size_t size, std::uint64_t key) const
    {
        // Several blocks can share a key. Each candidate is confirmed by size and bytes, so a key
        // collision never merges different blocks.
        auto [first, last] = byKey_.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (it->second.size == size && std::memcmp(stream_.data() + it->second.offset, block, size) == 0)
                return std::int64_t(it->second.offset);
        return -1;
    }
    void remember(std::size_t offset, std::size_t size, std::uint64_t key)
    {
        byKey_.emplace(key, Stored{offset, size});
    }

private:
    struct Stored {
        // Offsets rather than pointers are kept, because stream_ reallocates as blocks are
        // appended.
        std::size_t offset;
        std::size_t size;
    };
    std::vector<std::uint8_t>& stream_;
    std::unordered_multimap<std::uint64_t, Stored> byKey_;
};

// Whether every pixel has an index from 16 to 239 (the tile's range flag).
bool inGameRange(const TileImage& image)
{
#if defined(__SSE2__)
    // Sixteen pixels at a time: an index is in range when clamping it to
    // 16..239 leaves it unchanged.
    const __m128i low = _mm_set1_epi8(16), high = _mm_set1_epi8(char(239));
    // Starts with every lane marked in range. Each chunk ANDs in its comparison, so one
    // out-of-range byte clears its lane for good. The loop reads whole 16-byte chunks.
    __m128i inRange = _mm_set1_epi8(-1);
    for (std::size_t i = 0; i < image.size(); i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image.data() + i));
        inRange = _mm_and_si128(inRange, _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(v, low), high), v));
    }
    return _mm_movemask_epi8(inRange) == 0xFFFF;
#else
    return std::all_of(image.begin(), image.end(), [](std::uint8_t i) { return i >= 16 && i <= 239; });
#endif
}

// Holds the info block and the three streams while they are built. Each pass writes its own table
// of the info block, and run calls them once each, in order.
class Writer {
public:
    Writer(CompileWork& work, CompileFeedback& feedback, int compressionLevel)
        : work_(work), feedback_(feedback), deflater_(compressionLevel), n_(work.tileCount),
          info_(tileset_info::Size, 0)
    {
    }

    // addImages tallies the colour usage that remap reads. remap rewrites only images_, so the
    // transparency records and range flags come from the unremapped source indexes.
    std::vector<std::uint8_t> run(const std::string& description, bool remapFixed)
    {
        writeLe32(info_.data() + tileset_info::TileCount, n_);
        addImages();
        addTransparencyRecords();
        addMasks();
        setRangeFlags();
        remap(remapFixed);
        return assemble(description);
    }

private:
    // The per-tile tables hold 4-byte entries: tile 3 of a table sits 12 bytes past its field.
    std::uint8_t* infoAt(std::size_t field, std::uint32_t tile) { return info_.data() + field + 4 * tile; }

    void tileDone(int step, std::uint32_t t, double fraction)
    {
        feedback_.pump();
        // Progress is reported at t = 0, 32, 64 and so on; pumping happens every tile.
        if (t % ProgressEvery == 0)
            feedback_.progress(step, fraction);
    }

    void addImages()
    {
        images_.reserve(std::size_t(n_) * TileImageBytes);
        DistinctBlocks distinct(images_);
        for (std::uint32_t t = 0; t < n_; ++t) {
            const std::uint8_t* image = work_.images[t].data();
            std::uint64_t key = blockKey(image, TileImageBytes);
            std::int64_t same = distinct.find(image, TileImageBytes, key);
            // A repeated image points at its first copy and is not stored again. Only newly stored
            // images reach countColours, so each distinct image is counted once in the colour
            // usage.
            if (same >= 0) {
                writeLe32(infoAt(tileset_info::ImageOffsets, t), std::uint32_t(same));
            } else {
                std::size_t offset = images_.size();
                writeLe32(infoAt(tileset_info::ImageOffsets, t), std::uint32_t(offset));
                images_.insert(images_.end(), image, image + TileImageBytes);
                distinct.remember(offset, TileImageBytes, key);
                countColours(work_.images[t]);
            }
            tileDone(CompilerProgress::DuplicateImages, t, squaredShare(t, n_));
        }
        addTalliesToUsage();
    }

    void addTransparencyRecords()
    {
        transparency_.reserve(std::size_t(n_) * MaxTransparencyRecordBytes);
        DistinctBlocks distinct(transparency_);
        for (std::uint32_t t = 0; t < n_; ++t) {
            std::size_t start = transparency_.size();
            // The record is appended before the lookup, so it can be compared in place. When it is
            // a duplicate, it is trimmed off again.
            std::size_t length = appendTransparencyRecord(work_.images[t].data(), transparency_);
            std::uint64_t key = blockKey(transparency_.data() + start, length);
            std::int64_t same = distinct.find(transparency_.data() + start, length, key);
            if (same >= 0) {
                writeLe32(infoAt(tileset_info::TransparencyOffsets, t), std::uint32_t(same));
                transparency_.resize(start); // the next record takes its place
            } else {
                writeLe32(infoAt(tileset_info::TransparencyOffsets, t), std::uint32_t(start));
                distinct.remember(start, length, key);
            }
            tileDone(CompilerProgress::TransparencyRecords, t, squaredShare(t, n_));
        }
    }

    void addMasks()
    {
        // Normal masks of tiles 0..n-1, then their mirrored masks, in one pool.
        masks_.reserve(std::size_t(n_) * 2 * TileMaskBytes);
        // Normal and mirrored masks share one pool, so a mirrored mask can reuse any earlier
        // mask's offset, for example a tile whose mask is symmetric.
        DistinctBlocks distinct(masks_);
        std::uint32_t processed = 0;
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            for (std::uint32_t t = 0; t < n_; ++t) {
                std::uint8_t bytes[TileMaskBytes];
                for (int y = 0; y < TileSize; ++y) {
                    std::uint32_t row = work_.masks[t][y];
                    writeLe32(bytes + 4 * y, mirrored ? reverseBits(row) : row);
                }
                std::uint64_t key = blockKey(bytes, TileMaskBytes);
                std::int64_t same = distinct.find(bytes, TileMaskBytes, key);
                std::size_t offset = same >= 0 ? std::size_t(same) : masks_.size();
                if (same < 0) {
                    masks_.insert(masks_.end(), bytes, bytes + TileMaskBytes);
                    distinct.remember(offset, TileMaskBytes, key);
                }
                writeLe32(infoAt(mirrored ? tileset_info::MirroredMaskOffsets : tileset_info::MaskOffsets, t),
                          std::uint32_t(offset));
                // processed runs over both passes, so progress climbs once across all 2n masks.
                tileDone(CompilerProgress::DuplicateMasks, processed,
                         squaredShare(processed, 2.0 * n_));
                ++processed;
            }
        }
    }

    // Four interleaved tallies, so runs of one colour do not wait on each
    // other; summed into the colour usage once the images are done.
    void countColours(const TileImage& image)
    {
        // Pixel i + k goes into tally k, which assumes the image size is a multiple of 4.
        for (std::size_t i = 0; i < image.size(); i += 4)
            for (std::size_t k = 0; k < 4; ++k)
                ++tally_[k][image[i + k]];
    }
    void addTalliesToUsage()
    {
        // Adds to colourUsage without clearing it first, so any counts it already held are kept.
        for (int c = 0; c < 256; ++c)
            work_.colourUsage[c] += tally_[0][c] + tally_[1][c] + tally_[2][c] + tally_[3][c];
    }

    static std::uint32_t reverseBits(std::uint32_t v)
    {
        // Swaps adjacent bits, then pairs, nibbles, bytes and halves: 0x00000001 becomes
        // 0x80000000.
        v = (v >> 1 & 0x55555555u) | (v & 0x55555555u) << 1;
        v = (v >> 2 & 0x33333333u) | (v & 0x33333333u) << 2;
        v = (v >> 4 & 0x0F0F0F0Fu) | (v & 0x0F0F0F0Fu) << 4;
        v = (v >> 8 & 0x00FF00FFu) | (v & 0x00FF00FFu) << 8;
        return v >> 16 | v << 16;
    }

    void setRangeFlags()
    {
        for (std::uint32_t t = 0; t < n_; ++t) {
            // The range flags take one byte per tile, unlike the 4-byte offset tables.
            info_[tileset_info::RangeFlags + t] = inGameRange(work_.images[t]) ? 1 : 0;
        }
    }

    void remap(bool remapFixed)
    {
        PaletteRemapResult result = remapPalette(work_.sourcePalette, work_.colourUsage, remapFixed);
        work_.unremappedCount = result.unremappedCount;
        work_.sourcePalette = result.palette;
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                info_[tileset_info::Palette + 4 * i + c] = std::uint8_t(result.palette[i] >> (8 * c));
        // Only the stored distinct images are remapped. Every tile that shares an image therefore
        // gets the same new indexes.
        for (std::uint8_t& b : images_)
            b = result.table[b];
    }

    // The large streams report their progress (and let the window draw)
    // while the workers compress them.
    void compressWithProgress(std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& stream, int step,
                              std::size_t s)
    {
        std::size_t packed = deflater_.compress(file, stream.data(), stream.size(), [&](double fraction) {
            feedback_.progress(step, fraction);
            feedback_.pump();
        });
        // Both sizes are written after compression, because the packed size is only known then.
        // The streams sit one after another in order 0 to 3, the order in which the reader walks
        // them.
        writeLe32(file.data() + FileNoteSize + tileset_header::packedSize(s), std::uint32_t(packed));
        writeLe32(file.data() + FileNoteSize + tileset_header::unpackedSize(s), std::uint32_t(stream.size()));
    }

    std::vector<std::uint8_t> assemble(const std::string& description)
    {
        // Starts zeroed, so any header field not set below reads as zero. This includes the bytes
        // after a description shorter than DescriptionSize.
        std::vector<std::uint8_t> file(TilesetStreamsOffset, 0);
        file.reserve(TilesetStreamsOffset + images_.size() + transparency_.size() + masks_.size());
        std::memcpy(file.data(), fileNote().data(), FileNoteSize);
        std::uint8_t* header = file.data() + FileNoteSize;
        std::memcpy(header + tileset_header::Magic, TilesetMagic.data(), TilesetMagic.size());
        // A longer description is cut to DescriptionSize bytes. Then no zero follows it, and
        // readers stop at the field's end.
        std::memcpy(header + tileset_header::Description, description.data(),
                    std::min(description.size(), tileset_header::DescriptionSize));
        // The version is stored as two little-endian bytes.
        header[tileset_header::Version] = std::uint8_t(TilesetVersion);
        header[tileset_header::Version + 1] = std::uint8_t(TilesetVersion >> 8);

        // The info block goes through the shared deflater with no progress reporting, ahead of the
        // three larger streams.
        std::size_t packed = deflater_.compress(file, info_.data(), info_.size());
        writeLe32(file.data() + FileNoteSize + tileset_header::packedSize(0), std::uint32_t(packed));
        writeLe32(file.data() + FileNoteSize + tileset_header::unpackedSize(0), std::uint32_t(info_.size()));
        compressWithProgress(file, images_, CompilerProgress::CompressingImages, 1);
        compressWithProgress(file, transparency_, CompilerProgress::CompressingTransparency, 2);
        compressWithProgress(file, masks_, CompilerProgress::CompressingMasks, 3);

        feedback_.progress(CompilerProgress::Finishing, 0);
        // header is taken again because appending the streams can reallocate file and leave the
        // earlier pointer dangling.
        header = file.data() + FileNoteSize;
        writeLe32(header + tileset_header::FileSize, std::uint32_t(file.size()));
        // The CRC covers only the bytes from TilesetStreamsOffset on, so storing it inside the
        // header does not change it.
        writeLe32(header + tileset_header::Crc, StreamCodec::tailCrc(file, TilesetStreamsOffset));
        return file;
    }

    CompileWork& work_;
    CompileFeedback& feedback_;
    // One zlib state for the streams too short for the workers: setting one
    // up costs more than compressing the info block.
    StreamCodec::Deflater deflater_;
    // Fixed from work.tileCount for the whole build; every per-tile loop runs over it.
    const std::uint32_t n_;
    std::vector<std::uint8_t> info_;
    std::vector<std::uint8_t> images_;
    std::vector<std::uint8_t> transparency_;
    std::vector<std::uint8_t> masks_;
    // Four tallies of 256 colours each, all starting at zero.
    std::uint32_t tally_[4][256] = {};
};

} // namespace

std::vector<std::uint8_t> buildTilesetFile(CompileWork& work, const std::string& description,
                                           bool remapFixedColours, CompileFeedback& feedback,
                                           int compressionLevel)
{
    // A fresh Writer per file, so the streams and tallies never carry over between builds.
    return Writer(work, feedback, compressionLevel).run(description, remapFixedColours);
}

} // namespace tsl
