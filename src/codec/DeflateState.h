#pragma once
// A zlib deflate state for one compression level, writing either a zlib
// stream (header and adler-32) or raw deflate. Setting one up takes a quarter
// of a megabyte of fresh memory, more than compressing a small stream costs:
// each thread keeps the last state of each kind it finished with and hands it
// out again for the same level. Whoever takes one resets it before a stream.
#include <zlib.h>

namespace tsl {

class DeflateState {
public:
    enum class Kind { ZlibStream, Raw };

    // Throws std::runtime_error when zlib cannot set up a state.
    DeflateState(int compressionLevel, Kind kind);
    ~DeflateState();
    DeflateState(const DeflateState&) = delete;
    DeflateState& operator=(const DeflateState&) = delete;

    z_stream& z();
    int compressionLevel() const;

    struct Held;

private:
    Held* held_;
};

} // namespace tsl
