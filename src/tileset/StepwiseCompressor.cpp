/*
 * Runs one deflate stream over a caller's buffer in PieceSize pieces: start allocates an output
 * buffer large enough for the whole stream and initialises zlib, each step feeds the next piece,
 * and finish copies out total_out bytes and releases the stream. Calls go start, then step until
 * it returns false, then finish; the destructor ends a stream left active.
 */
#include "tileset/StepwiseCompressor.h"

#include <algorithm>
#include <stdexcept>

namespace tsl {

StepwiseCompressor::~StepwiseCompressor()
{
    end();
}

void StepwiseCompressor::end()
{
    // active_ makes deflateEnd run once per deflateInit; a later call does nothing.
    if (active_)
        deflateEnd(&stream_);
    active_ = false;
}

void StepwiseCompressor::start(const std::uint8_t* data, std::size_t length, int compressionLevel)
{
    // Restarting first releases any earlier stream.
    end();
    // A stream never grows past this bound for data of this size (zlib's own
    // bound is about 0.03% plus a few bytes).
    const std::size_t capacity =
        std::max(length * 103 / 100 + 1024, std::size_t(deflateBound(nullptr, static_cast<uLong>(length))));
    output_.reset(new std::uint8_t[capacity]);
    stream_ = z_stream{};
    if (deflateInit(&stream_, compressionLevel) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    active_ = true;
    stream_.next_out = output_.get();
    stream_.avail_out = static_cast<uInt>(capacity);
    data_ = data;
    length_ = length;
    consumed_ = 0;
}

bool StepwiseCompressor::step()
{
    std::size_t piece = std::min(length_ - consumed_, PieceSize);
    // With empty input the first step has a piece of 0 and sends Z_FINISH at once.
    bool last = consumed_ + piece == length_;
    stream_.next_in = const_cast<Bytef*>(data_ + consumed_);
    stream_.avail_in = static_cast<uInt>(piece);
    int result = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    consumed_ += piece;
    return !last;
}

std::size_t StepwiseCompressor::finish(std::vector<std::uint8_t>& out)
{
    // total_out counts every byte deflate has written since deflateInit.
    std::size_t size = stream_.total_out;
    out.insert(out.end(), output_.get(), output_.get() + size);
    end();
    output_.reset();
    return size;
}

} // namespace tsl
