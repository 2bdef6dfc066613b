#pragma once
// Deflating a stream's 16,384-byte pieces at the same time, each run of
// pieces with its own deflate state. A run's state is primed with the 32 KiB
// before it (all the history a match may reach), and each piece ends with the
// flush the serial writer uses there, so with lazy matching (zlib levels 4 to 9) every piece
// comes out as the serial writer's bytes for that piece. The pieces joined
// behind the zlib header, with the adler-32 of the whole stream combined from
// the pieces' own, make the serial writer's stream. Even if a piece did come
// out differently, the joined stream stays valid: each piece is byte-aligned,
// ends in an empty stored block (or the final block) and only refers back to
// bytes of the stream before it.
#include "codec/CompressionProgress.h"
#include "codec/CompressionWorkers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsl {

// Whether the levels' piece-by-piece bytes equal the serial writer's (the
// levels that insert every string they pass into the match history).
constexpr bool piecesMatchSerialAt(int compressionLevel)
{
    return compressionLevel >= 4 && compressionLevel <= 9;
}

// Appends the zlib stream of data to out, compressing its pieces on the
// workers; returns the compressed size. A worker takes runs of consecutive
// pieces (piecesPerRun, or by default about four runs a worker) and primes
// the history only at a run's start. Throws std::runtime_error when zlib
// fails.
std::size_t deflatePiecesOnWorkers(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                                   int compressionLevel, CompressionWorkers& workers,
                                   const CompressionProgress& progress, std::size_t piecesPerRun = 0);

} // namespace tsl
