#pragma once
// Runs written 32 bytes at a time by the run-length decoders: a run up to 32
// pixels long is one fixed-size store with no branch on its length, and the
// bytes it writes past the run are overwritten or cleared by the decoder.
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace tsl {

// 64 copies of each byte value, so a fill is a load and a store.
struct FillPatterns {
    alignas(64) std::uint8_t rows[256][64];
    FillPatterns()
    {
        for (int value = 0; value < 256; ++value)
            std::memset(rows[value], value, 64);
    }
};

inline const FillPatterns& fillPatterns()
{
    static const FillPatterns patterns;
    return patterns;
}

// Copies 32 bytes from `in` to `out` in two 16-byte moves.
inline void copy32(std::uint8_t* out, const std::uint8_t* in)
{
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high);
}

// Writes 32 copies of `value` from `out`.
inline void fill32(std::uint8_t* out, const FillPatterns& patterns, std::uint8_t value)
{
    const __m128i fill = _mm_load_si128(reinterpret_cast<const __m128i*>(patterns.rows[value]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), fill);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), fill);
}

// The two ways a bulk loop writes its 32 bytes, chosen by the loop's build.
// Two 16-byte moves, which every x86-64 processor has:
struct SseFill {
    static void fill32(std::uint8_t* out, const FillPatterns& patterns, std::uint8_t value)
    {
        tsl::fill32(out, patterns, value);
    }
    static void copy32(std::uint8_t* out, const std::uint8_t* in) { tsl::copy32(out, in); }
};

// One 32-byte move, in loops built for processors that have them (and only
// used there: elsewhere the compiler would split it clumsily).
struct WideFill {
    using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
    static void fill32(std::uint8_t* out, const FillPatterns& patterns, std::uint8_t value)
    {
        copy32(out, patterns.rows[value]);
    }
    static void copy32(std::uint8_t* out, const std::uint8_t* in)
    {
        Bytes32 bytes;
        std::memcpy(&bytes, in, sizeof bytes);
        std::memcpy(out, &bytes, sizeof bytes);
    }
};

// The decoders' bulk loops are built twice, plainly and for processors with
// 32-byte stores; this tells which one to run.
inline bool processorHasAvx2()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

} // namespace tsl
