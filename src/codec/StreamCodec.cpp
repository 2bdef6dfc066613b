#include "codec/StreamCodec.h"

#include "codec/DeflateState.h"
#include "codec/PieceDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace tsl {

namespace {
std::atomic<bool> workersAllowedFlag{true};
} // namespace

void StreamCodec::setWorkersAllowed(bool allowed)
{
    workersAllowedFlag = allowed;
}

bool StreamCodec::workersAllowed()
{
    return workersAllowedFlag;
}

bool StreamCodec::usesWorkers(std::size_t length, int compressionLevel)
{
    return length >= ParallelMinimum && piecesMatchSerialAt(compressionLevel) && workersAllowed()
           && std::thread::hardware_concurrency() > 1;
}

std::size_t StreamCodec::write(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                               int compressionLevel, const CompressionProgress& progress)
{
    if (usesWorkers(length, compressionLevel))
        return deflatePiecesOnWorkers(out, data, length, compressionLevel, CompressionWorkers::shared(), progress);
    return writeSerial(out, data, length, compressionLevel, progress);
}

std::size_t StreamCodec::writeSerial(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                                     int compressionLevel, const CompressionProgress& progress)
{
    return Deflater(compressionLevel).write(out, data, length, progress);
}

struct StreamCodec::Deflater::State {
    explicit State(int level) : deflate(level, DeflateState::Kind::ZlibStream) {}
    DeflateState deflate;
};

StreamCodec::Deflater::Deflater(int compressionLevel) : state_(new State(compressionLevel)) {}

StreamCodec::Deflater::~Deflater()
{
    delete state_;
}

std::size_t StreamCodec::Deflater::compress(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                                           const CompressionProgress& progress)
{
    const int level = state_->deflate.compressionLevel();
    if (usesWorkers(length, level))
        return deflatePiecesOnWorkers(out, data, length, level, CompressionWorkers::shared(), progress);
    return write(out, data, length, progress);
}

std::size_t StreamCodec::Deflater::write(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                                        const CompressionProgress& progress)
{
    z_stream& z = state_->deflate.z();
    // A stream another write left unfinished (it threw) starts over too.
    if (deflateReset(&z) != Z_OK)
        throw std::runtime_error("zlib: deflateReset failed");

    // One piece never compresses to more than this, so every deflate call
    // below finishes its flush in one go (a flush split over two calls would
    // add an empty block and change the bytes).
    std::array<std::uint8_t, 4 * PieceSize> buffer;
    static_assert(4 * PieceSize > PieceSize + PieceSize / 16 + 64);

    const auto* input = static_cast<const Bytef*>(data);
    const std::size_t start = out.size();
    std::size_t done = 0;
    do {
        const std::size_t piece = std::min(PieceSize, length - done);
        z.next_in = const_cast<Bytef*>(input + done);
        z.avail_in = static_cast<uInt>(piece);
        done += piece;
        const bool last = done == length;
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        if ((last ? result != Z_STREAM_END : result != Z_OK) || z.avail_in != 0 || z.avail_out == 0)
            throw std::runtime_error("zlib: deflate failed");
        out.insert(out.end(), buffer.data(), z.next_out);
        if (progress)
            progress(length == 0 ? 1.0 : double(done) / double(length));
    } while (done < length);
    return out.size() - start;
}

namespace {

// The two-byte zlib header: deflate, a window zlib can use, no preset
// dictionary, and the check bits right.
bool validZlibHeader(std::span<const std::uint8_t> stream)
{
    if (stream.size() < 2)
        return false;
    const unsigned cmf = stream[0], flg = stream[1];
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && (flg & 0x20) == 0;
}

constexpr std::size_t ZlibHeaderSize = 2;
constexpr std::size_t ZlibTrailerSize = 4;

} // namespace

struct StreamCodec::Inflater::State {
    z_stream z{};
    bool ready = false;  // inflateInit succeeded
    bool ended = false;  // the stream's end (and checksum) has been reached
    bool failed = false;
};

StreamCodec::Inflater::Inflater(std::span<const std::uint8_t> compressed) : state_(new State)
{
    // The body is inflated raw: the header is checked here, and the adler-32
    // trailer is left unchecked because the level and tileset files verify a
    // CRC-32 over every stream byte before anything is inflated, and adler-32
    // would cost a quarter of the inflating time to say the same again.
    if (!validZlibHeader(compressed) || compressed.size() > 0xFFFFFFFFu) {
        state_->failed = true;
        return;
    }
    state_->z.next_in = const_cast<Bytef*>(compressed.data() + ZlibHeaderSize);
    state_->z.avail_in = static_cast<uInt>(compressed.size() - ZlibHeaderSize);
    state_->ready = inflateInit2(&state_->z, -15) == Z_OK;
    state_->failed = !state_->ready;
}

StreamCodec::Inflater::~Inflater()
{
    if (state_->ready)
        inflateEnd(&state_->z);
    delete state_;
}

bool StreamCodec::Inflater::read(void* destination, std::size_t length)
{
    State& s = *state_;
    if (length == 0)
        return !s.failed;
    if (s.failed || s.ended || length > 0xFFFFFFFFu)
        return false;
    s.z.next_out = static_cast<Bytef*>(destination);
    s.z.avail_out = static_cast<uInt>(length);
    while (s.z.avail_out > 0) {
        const int result = inflate(&s.z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            s.ended = true;
            s.failed = s.z.avail_in < ZlibTrailerSize;
            break;
        }
        if (result != Z_OK) { // damaged, or out of input before the end
            s.failed = true;
            return false;
        }
    }
    if (s.z.avail_out > 0)
        s.failed = true; // ended short
    return !s.failed;
}

bool StreamCodec::Inflater::atEnd()
{
    State& s = *state_;
    if (s.failed)
        return false;
    if (s.ended)
        return true;
    std::uint8_t extra = 0;
    s.z.next_out = &extra;
    s.z.avail_out = 1;
    const int result = inflate(&s.z, Z_FINISH);
    s.ended = result == Z_STREAM_END && s.z.avail_out == 1 && s.z.avail_in >= ZlibTrailerSize;
    s.failed = !s.ended;
    return s.ended;
}

bool StreamCodec::read(std::span<const std::uint8_t> compressed, void* destination,
                       std::size_t uncompressedSize)
{
    Inflater inflater(compressed);
    return inflater.read(destination, uncompressedSize) && inflater.atEnd();
}

std::uint32_t StreamCodec::tailCrc(std::span<const std::uint8_t> file, std::size_t from)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    if (file.size() <= from)
        return static_cast<std::uint32_t>(crc);
    // crc32 takes at most 4 GiB - 1 per call.
    constexpr std::size_t Chunk = 1u << 30;
    for (std::size_t at = from; at < file.size(); at += Chunk) {
        const std::size_t n = std::min(Chunk, file.size() - at);
        crc = crc32(crc, file.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace tsl
