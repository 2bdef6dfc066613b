#pragma once
// The compiler's stepwise form of the stream compression: the same level-9
// zlib stream, 16,384-byte input pieces, Z_SYNC_FLUSH between pieces and
// Z_FINISH on the last, so it produces exactly the bytes of the one-piece
// compression, but lets the caller show progress (and notice Stop) between
// pieces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

#include "codec/StreamCodec.h"

namespace tsl {

class StepwiseCompressor {
public:
    static constexpr std::size_t PieceSize = 16384;

    StepwiseCompressor() = default;
    ~StepwiseCompressor();
    StepwiseCompressor(const StepwiseCompressor&) = delete;
    StepwiseCompressor& operator=(const StepwiseCompressor&) = delete;

    // Begins compressing data[0, length) at a zlib level (1 to 9); the data
    // must outlive the steps.
    void start(const std::uint8_t* data, std::size_t length,
               int compressionLevel = StreamCodec::FileCompressionLevel);
    // Compresses the next piece; returns whether input remains after it.
    bool step();
    // Bytes of input consumed so far.
    std::size_t consumed() const { return consumed_; }
    // Ends the stream and appends the compressed bytes to `out`; returns their count.
    std::size_t finish(std::vector<std::uint8_t>& out);

private:
    void end();

    z_stream stream_{};
    bool active_ = false;
    std::unique_ptr<std::uint8_t[]> output_; // not cleared: deflate writes what it uses
    const std::uint8_t* data_ = nullptr;
    std::size_t length_ = 0;
    std::size_t consumed_ = 0;
};

} // namespace tsl
