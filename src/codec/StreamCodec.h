#pragma once
// The zlib side of the level and tileset files: one block compressed (at
// level 9 for saved files) in 16,384-byte pieces, inflation of one stream into a buffer of
// known size, and the CRC-32 of a file's tail.
#include "codec/CompressionProgress.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tsl {

class StreamCodec {
public:
    // Input piece between two Z_SYNC_FLUSH calls; changes the bytes written.
    static constexpr std::size_t PieceSize = 16384;
    // Level and tileset files check everything after their 262-byte head.
    static constexpr std::size_t TailOffset = 262;

    // The most bytes a stream of `length` bytes takes compressed, by this
    // writer or an ordinary zlib one: incompressible data goes into stored
    // blocks (5 bytes a block) plus a flush marker after each piece, well
    // under 1/256 of the data, and the zlib header and checksum. For the
    // length limits of the file formats, not for sizing buffers.
    static constexpr std::uint64_t largestCompressedSize(std::uint64_t length)
    {
        return length + length / 256 + 1024;
    }

    // The level of the saved files; recovery files trade size for speed.
    static constexpr int FileCompressionLevel = 9;

    // Streams at least this long are compressed on every core (at the levels
    // where that gives the same bytes); below it the workers cost more than
    // they save.
    static constexpr std::size_t ParallelMinimum = 4 * PieceSize;

    // Appends the compressed form of data to out at a zlib level (1 to 9);
    // returns the compressed size. Large streams are compressed on
    // CompressionWorkers::shared(), byte for byte as writeSerial would.
    static std::size_t write(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                             int compressionLevel = FileCompressionLevel, const CompressionProgress& progress = {});
    // Whether write compresses a stream of this length on the workers.
    static bool usesWorkers(std::size_t length, int compressionLevel);

    // Whether write may use the workers (it does by default); benchmarks
    // turn it off to measure the one-core path. The bytes are the same.
    static void setWorkersAllowed(bool allowed);
    static bool workersAllowed();

    // The same stream on the calling thread alone, piece after piece.
    static std::size_t writeSerial(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                                   int compressionLevel = FileCompressionLevel,
                                   const CompressionProgress& progress = {});

    // Compresses several streams one after another on the calling thread,
    // each exactly as writeSerial() would, with one zlib state: setting one up takes a quarter of a
    // megabyte, which costs more than compressing a small stream.
    class Deflater {
    public:
        explicit Deflater(int compressionLevel = FileCompressionLevel);
        ~Deflater();
        Deflater(const Deflater&) = delete;
        Deflater& operator=(const Deflater&) = delete;

        // Appends one complete stream of data to out; returns its size.
        std::size_t write(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                          const CompressionProgress& progress = {});
        // As StreamCodec::write: a stream long enough for the workers goes
        // to them, a shorter one through this zlib state.
        std::size_t compress(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                             const CompressionProgress& progress = {});

    private:
        struct State;
        State* state_;
    };

    // Inflates one complete zlib stream into destination. Returns false when
    // the stream is damaged or does not inflate to exactly uncompressedSize
    // bytes. The stream's adler-32 is not verified: the level and tileset
    // files check their CRC-32 over all stream bytes before inflating, and a
    // caller without such a check must make its own.
    static bool read(std::span<const std::uint8_t> compressed, void* destination,
                     std::size_t uncompressedSize);

    // Inflates one stream piece by piece, for data that is used as it
    // arrives instead of being held whole in memory.
    class Inflater {
    public:
        explicit Inflater(std::span<const std::uint8_t> compressed);
        ~Inflater();
        Inflater(const Inflater&) = delete;
        Inflater& operator=(const Inflater&) = delete;

        // The next `length` bytes; false when the stream is damaged or ends first.
        bool read(void* destination, std::size_t length);
        // True when the stream ends exactly where the reads stopped.
        bool atEnd();

    private:
        struct State;
        State* state_;
    };

    // CRC-32 (start value 0) of the bytes from offset `from` to the end; 0 of
    // nothing when the file is shorter.
    static std::uint32_t tailCrc(std::span<const std::uint8_t> file, std::size_t from = TailOffset);
};

} // namespace tsl
