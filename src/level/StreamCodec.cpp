/*
 * Wraps zlib for the level's compressed streams. write deflates a buffer at level 9 and appends
 * the result to a byte vector. read inflates a whole stream in one call and insists on the exact
 * expected size. Inflater hands a stream out in successive reads of given lengths, keeping its
 * z_stream in a private State that every read advances. atEnd is for use after the last read, to
 * confirm that the stream ends exactly there. tailCrc computes a CRC-32 from an offset to the end
 * of a file.
 */
#include "level/StreamCodec.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace tsl {

std::size_t StreamCodec::write(std::vector<std::uint8_t>& out, const void* data, std::size_t length)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        throw std::runtime_error("zlib: deflateInit failed");

    // Sync flushes add a few bytes per piece on top of deflate's own bound.
    const std::size_t pieces = length / PieceSize + 1;
    // Output room is the larger of about 103% of the input plus 1 KiB and deflate's bound plus 16
    // bytes per piece; for 100000 bytes the first gives 104024. The loop never checks avail_out,
    // so this figure must cover the whole result.
    const std::size_t capacity = std::max<std::size_t>(length * 103 / 100 + 1024,
                                                       deflateBound(&z, static_cast<uLong>(length)) + pieces * 16);
    const std::size_t start = out.size();
    out.resize(start + capacity);

    const auto* input = static_cast<const Bytef*>(data);
    z.next_out = out.data() + start;
    z.avail_out = static_cast<uInt>(capacity);
    std::size_t done = 0;
    int result = Z_OK;
    // Input goes in PieceSize at a time, with a sync flush after each piece. An empty input still
    // passes once and finishes with Z_FINISH, giving a valid empty stream.
    do {
        const std::size_t piece = std::min(PieceSize, length - done);
        z.next_in = const_cast<Bytef*>(input + done);
        z.avail_in = static_cast<uInt>(piece);
        done += piece;
        const bool last = done == length;
        result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // With Z_FINISH only Z_STREAM_END means all output fit; on a sync flush anything but Z_OK
        // is an error. Either way the stream is ended before throwing.
        if (last ? result != Z_STREAM_END : result != Z_OK) {
            deflateEnd(&z);
            throw std::runtime_error("zlib: deflate failed");
        }
    } while (done < length);

    const std::size_t written = z.total_out;
    deflateEnd(&z);
    // The spare capacity is cut off again; bytes before start are left as they were.
    out.resize(start + written);
    return written;
}

bool StreamCodec::read(std::span<const std::uint8_t> compressed, void* destination,
                       std::size_t uncompressedSize)
{
    std::uint8_t spare = 0; // zlib wants somewhere to write even for an empty result
    uLongf produced = static_cast<uLongf>(uncompressedSize);
    // The destination pointer is not used when the expected size is 0.
    Bytef* dest = uncompressedSize ? static_cast<Bytef*>(destination) : &spare;
    const int result = uncompress(dest, &produced, compressed.data(), static_cast<uLong>(compressed.size()));
    // A stream that decodes cleanly but to a different length than expected also fails.
    return result == Z_OK && produced == uncompressedSize;
}

struct StreamCodec::Inflater::State {
    z_stream z{};
    bool ready = false;  // inflateInit succeeded
    bool ended = false;  // the stream's end (and checksum) has been reached
    bool failed = false;
};

StreamCodec::Inflater::Inflater(std::span<const std::uint8_t> compressed) : state_(new State)
{
    state_->z.next_in = const_cast<Bytef*>(compressed.data());
    state_->z.avail_in = static_cast<uInt>(compressed.size());
    state_->ready = inflateInit(&state_->z) == Z_OK;
    // avail_in holds only 32 bits, so larger input fails from the start and every later read
    // returns false.
    state_->failed = !state_->ready || compressed.size() > 0xFFFFFFFFu;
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
    // A zero-length read reports only whether the stream has failed, even after its end.
    if (length == 0)
        return !s.failed;
    // Once the stream has ended, a read of any length fails but does not set failed, so atEnd
    // still reports true.
    if (s.failed || s.ended || length > 0xFFFFFFFFu)
        return false;
    s.z.next_out = static_cast<Bytef*>(destination);
    s.z.avail_out = static_cast<uInt>(length);
    while (s.z.avail_out > 0) {
        const int result = inflate(&s.z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            s.ended = true;
            break;
        }
        if (result != Z_OK) { // damaged, or out of input before the end
            s.failed = true;
            return false;
        }
    }
    // Hitting the stream end before the destination is full marks the stream failed, so later
    // reads and atEnd fail too.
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
    // Asks inflate to finish into a one-byte buffer. The stream counts as ended only if it reaches
    // Z_STREAM_END without producing that byte; any further data or a missing end marks it failed.
    std::uint8_t extra = 0;
    s.z.next_out = &extra;
    s.z.avail_out = 1;
    const int result = inflate(&s.z, Z_FINISH);
    s.ended = result == Z_STREAM_END && s.z.avail_out == 1;
    s.failed = !s.ended;
    return s.ended;
}

std::uint32_t StreamCodec::tailCrc(std::span<const std::uint8_t> file, std::size_t from)
{
    // An offset at or past the end gives the CRC of no bytes, which is 0.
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
