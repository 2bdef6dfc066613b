#include "codec/PieceDeflate.h"

#include "codec/DeflateState.h"
#include "codec/StreamCodec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace tsl {
namespace {

constexpr std::size_t PieceSize = StreamCodec::PieceSize;
// All a match can reach back: zlib's window at 15 window bits.
constexpr std::size_t HistorySize = 32768;
constexpr int WindowBits = 15;

// The header deflateInit writes for a level, with no preset dictionary.
std::array<std::uint8_t, 2> zlibHeader(int compressionLevel)
{
    const unsigned levelFlags = compressionLevel < 2 ? 0 : compressionLevel < 6 ? 1 : compressionLevel == 6 ? 2 : 3;
    unsigned header = ((Z_DEFLATED + ((WindowBits - 8) << 4)) << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header)};
}

struct Job {
    const Bytef* data = nullptr;
    std::size_t length = 0;
    int level = 0;
    std::size_t pieceCount = 0;
    std::size_t piecesPerRun = 1;
    std::size_t runCount = 0;
    std::vector<std::vector<std::uint8_t>> pieces;
    std::vector<uLong> adlers;
    std::atomic<std::size_t> next{0};
    // Set when the caller gives up (its progress callback threw): the
    // workers stop at the next piece, and the caller waits for them before
    // the data they read goes away.
    std::atomic<bool> cancelled{false};

    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;
    std::size_t helpersRunning = 0;
    bool failed = false;

    std::size_t pieceLength(std::size_t i) const { return std::min(PieceSize, length - i * PieceSize); }
};

// Deflates piece i of the job in z: a raw deflate state that has just
// deflated piece i - 1, or (startsRun) one that is reset and primed here.
bool deflatePiece(z_stream& z, Job& job, std::size_t i, bool startsRun, std::vector<std::uint8_t>& out)
{
    const std::size_t start = i * PieceSize;
    const std::size_t length = job.pieceLength(i);
    const bool last = start + length == job.length;
    if (startsRun && deflateReset(&z) != Z_OK)
        return false;
    if (startsRun && start > 0) {
        const std::size_t history = std::min(start, HistorySize);
        if (deflateSetDictionary(&z, job.data + start - history, static_cast<uInt>(history)) != Z_OK)
            return false;
    }
    // A piece never compresses to more than this; the flush must finish in
    // one call, as in the serial writer. The piece is compressed into one
    // buffer a thread keeps and copied out at its size: a fresh full-size
    // buffer for each piece would zero and fault in far more memory than
    // the compressed data needs.
    thread_local std::vector<std::uint8_t> buffer(4 * PieceSize);
    z.next_in = const_cast<Bytef*>(job.data + start);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if ((last ? result != Z_STREAM_END : result != Z_OK) || z.avail_in != 0 || z.avail_out == 0)
        return false;
    out.assign(buffer.data(), z.next_out);
    return true;
}

// One worker's share: takes runs of consecutive pieces until none are
// left. Within a run one state goes on from piece to piece as the serial
// writer's does, so only a run's first piece pays for priming the history.
void deflatePieces(const std::shared_ptr<Job>& job)
{
    std::optional<DeflateState> state;
    try {
        state.emplace(job->level, DeflateState::Kind::Raw);
    } catch (...) { // no memory for it: the job fails, the caller says so
    }
    const bool ready = state.has_value();
    z_stream unused{};
    z_stream& z = ready ? state->z() : unused;
    for (std::size_t run = job->next++; run < job->runCount && !job->cancelled; run = job->next++) {
        const std::size_t first = run * job->piecesPerRun;
        const std::size_t end = std::min(first + job->piecesPerRun, job->pieceCount);
        bool ok = ready;
        for (std::size_t i = first; i < end && !job->cancelled; ++i) {
            ok = ok && deflatePiece(z, *job, i, i == first, job->pieces[i]);
            job->adlers[i] = adler32(adler32(0, Z_NULL, 0), job->data + i * PieceSize,
                                     static_cast<uInt>(job->pieceLength(i)));
            std::lock_guard lock(job->mutex);
            job->failed = job->failed || !ok;
            // Only the last piece wakes the caller: it reports progress on
            // its own clock, and a wake-up per piece would take the core
            // from the other worker.
            if (++job->done == job->pieceCount)
                job->finished.notify_all();
        }
    }
    state.reset();
    std::lock_guard lock(job->mutex);
    --job->helpersRunning;
    job->finished.notify_all();
}

void waitForPieces(Job& job, const CompressionProgress& progress)
{
    std::unique_lock lock(job.mutex);
    while (job.done < job.pieceCount) {
        if (!progress) {
            job.finished.wait(lock);
            continue;
        }
        job.finished.wait_for(lock, std::chrono::milliseconds(10));
        const double fraction = double(job.done) / double(job.pieceCount);
        lock.unlock();
        progress(fraction);
        lock.lock();
    }
}

} // namespace

std::size_t deflatePiecesOnWorkers(std::vector<std::uint8_t>& out, const void* data, std::size_t length,
                                   int compressionLevel, CompressionWorkers& workers,
                                   const CompressionProgress& progress, std::size_t piecesPerRun)
{
    auto job = std::make_shared<Job>();
    job->data = static_cast<const Bytef*>(data);
    job->length = length;
    job->level = compressionLevel;
    // An empty stream is one empty final piece, as in the serial writer.
    job->pieceCount = std::max<std::size_t>(1, (length + PieceSize - 1) / PieceSize);
    job->pieces.resize(job->pieceCount);
    job->adlers.resize(job->pieceCount);
    // Four runs a worker by default: enough to even out the workers' shares,
    // few enough that priming the history stays a small part of the work.
    const std::size_t threads = workers.threadCount();
    job->piecesPerRun = piecesPerRun > 0 ? piecesPerRun : (job->pieceCount + 8 * threads - 1) / (8 * threads);
    job->runCount = (job->pieceCount + job->piecesPerRun - 1) / job->piecesPerRun;

    const std::size_t helpers = std::min(threads, job->runCount);
    job->helpersRunning = helpers;
    for (std::size_t k = 0; k < helpers; ++k)
        workers.post([job] { deflatePieces(job); });
    try {
        waitForPieces(*job, progress);
    } catch (...) {
        job->cancelled = true;
        std::unique_lock lock(job->mutex);
        job->finished.wait(lock, [&] { return job->helpersRunning == 0; });
        throw;
    }
    if (job->failed)
        throw std::runtime_error("zlib: deflate failed");

    const std::size_t start = out.size();
    const auto header = zlibHeader(compressionLevel);
    out.insert(out.end(), header.begin(), header.end());
    uLong adler = adler32(0, Z_NULL, 0);
    for (std::size_t i = 0; i < job->pieceCount; ++i) {
        out.insert(out.end(), job->pieces[i].begin(), job->pieces[i].end());
        adler = adler32_combine(adler, job->adlers[i], static_cast<z_off_t>(job->pieceLength(i)));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    if (progress)
        progress(1.0);
    return out.size() - start;
}

} // namespace tsl
