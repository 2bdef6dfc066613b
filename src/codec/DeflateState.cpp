/*
 * Hands out zlib deflate states, keeping one spare per thread and kind for reuse. The constructor
 * takes the spare only when its level matches and otherwise allocates a new state. The destructor
 * makes its state the spare, deleting any spare kept before. A reused state is not reset here.
 */
#include "codec/DeflateState.h"

#include <memory>
#include <stdexcept>

namespace tsl {

struct DeflateState::Held {
    Held(int level, Kind kind) : compressionLevel(level), kind(kind)
    {
        constexpr int WindowBits = 15, MemoryLevel = 8; // deflateInit's
        // Negative window bits select raw deflate, with no zlib header or adler-32 trailer.
        if (deflateInit2(&z, level, Z_DEFLATED, kind == Kind::Raw ? -WindowBits : WindowBits, MemoryLevel,
                         Z_DEFAULT_STRATEGY)
            != Z_OK)
            throw std::runtime_error("zlib: deflateInit failed");
    }
    ~Held() { deflateEnd(&z); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    z_stream z{};
    const int compressionLevel;
    const Kind kind;
};

namespace {
thread_local std::unique_ptr<DeflateState::Held> spare[2]; // one per kind

std::unique_ptr<DeflateState::Held>& spareOf(DeflateState::Kind kind)
{
    return spare[kind == DeflateState::Kind::Raw ? 1 : 0];
}
} // namespace

DeflateState::DeflateState(int compressionLevel, Kind kind)
{
    std::unique_ptr<Held>& kept = spareOf(kind);
    // A spare of another level stays in place until this state replaces it on destruction.
    held_ = kept && kept->compressionLevel == compressionLevel ? kept.release() : new Held(compressionLevel, kind);
}

DeflateState::~DeflateState()
{
    spareOf(held_->kind).reset(held_);
}

z_stream& DeflateState::z()
{
    return held_->z;
}

int DeflateState::compressionLevel() const
{
    return held_->compressionLevel;
}

} // namespace tsl
