/*
 * Keeps recovery copies of a modified level. tick collects a finished write, then either deletes
 * the recovery files when the level is unmodified, or starts a write once the interval has passed
 * or enough undoable changes have piled up. startWrite copies the level into snapshot_ on the
 * calling thread and hands it to writeSnapshot on a worker, which writes the level file and then
 * the note. Every step that touches snapshot_ or the recovery files first collects the running
 * write with collectFinishedWrite(true).
 */
#include "level/Autosaver.h"

#include "level/LevelSerializer.h"
#include "level/LevelSnapshot.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/UserDataFolder.h"

#include <chrono>

namespace tsl {

Autosaver::Autosaver(LevelDocument& document, RecoveryFolder folder, const Clock& clock, ProcessIdentity self)
    : document_(document), folder_(std::move(folder)), clock_(clock), self_(self),
      snapshot_(std::make_unique<LevelDocument>(silent_, noStatus_))
{
    // Defaults to seconds since the epoch from the system clock; it is public so it can be
    // replaced.
    wallClock = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Starting level with the document means nothing is written until it changes.
    copiedChangeCount_ = document_.changeCount();
    copiedRecordCount_ = document_.undoStack().recordCount();
}

Autosaver::~Autosaver()
{
    // The worker uses snapshot_ and folder_ through this, so it must end before they are
    // destroyed.
    if (write_.valid())
        write_.wait();
}

bool Autosaver::writeInProgress() const
{
    // A zero wait polls without blocking.
    return write_.valid() && write_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void Autosaver::collectFinishedWrite(bool wait)
{
    if (!write_.valid() || (!wait && writeInProgress()))
        return;
    // get() blocks until the worker ends and leaves the future invalid, so each result is taken
    // once.
    const std::string failure = write_.get();
    if (failure.empty()) {
        ++writesCompleted_;
    } else {
        // Not counted as copied: the next tick starts a new interval and tries again.
        copiedChangeCount_ = ~std::uint64_t{0};
        if (onWriteFailed)
            onWriteFailed(failure);
    }
}

void Autosaver::waitForWrite()
{
    collectFinishedWrite(true);
}

void Autosaver::tick()
{
    collectFinishedWrite(false);
    if (!document_.isModified()) {
        if (filesExist_)
            discardRecoveryFiles();
        unsavedSince_.reset();
        // The counters follow the unmodified level, so only changes made after this point count
        // toward the next copy.
        copiedChangeCount_ = document_.changeCount();
        copiedRecordCount_ = document_.undoStack().recordCount();
        return;
    }
    if (intervalMs_ == 0 || document_.changeCount() == copiedChangeCount_)
        return;
    const std::uint32_t now = clock_.tickCount();
    // The first tick that sees an unsaved change starts the interval.
    if (!unsavedSince_)
        unsavedSince_ = now;
    // Unsigned subtraction stays right across a wrap of tickCount: from 0xFFFFF000 to 0x00001000
    // gives 0x2000, that is 8192 ms.
    const bool timeIsUp = static_cast<std::uint32_t>(now - *unsavedSince_) >= intervalMs_;
    const bool manyChanges = document_.undoStack().recordCount() - copiedRecordCount_ >= ChangesPerCopy;
    // While a write runs, unsavedSince_ is kept, so a later tick starts the write once the worker
    // is done.
    if ((timeIsUp || manyChanges) && !writeInProgress())
        startWrite();
}

void Autosaver::startWrite()
{
    // Collects a write that has ended but was not taken yet, so the worker is done with snapshot_
    // before it is overwritten.
    collectFinishedWrite(true);
    copyLevelData(document_, *snapshot_);
    copiedChangeCount_ = document_.changeCount();
    copiedRecordCount_ = document_.undoStack().recordCount();
    unsavedSince_.reset();
    filesExist_ = true;
    // The path and the time are read on this thread and passed by value.
    write_ = std::async(std::launch::async, &Autosaver::writeSnapshot, this, document_.pathName(), wallClock());
}

std::string Autosaver::writeSnapshot(std::string originalPath, std::int64_t savedAt)
{
    try {
        const std::optional<std::vector<std::uint8_t>> bytes = LevelSerializer::write(*snapshot_, CompressionLevel);
        if (!bytes)
            return "the level cannot be stored in a level file";
        makeFolders(folder_.path());
        // The level file is written before its note.
        writeFileSafely(levelPath(), *bytes);
        const std::string note = formatRecoveryNote({std::move(originalPath), savedAt, self_});
        writeFileSafely(notePath(), reinterpret_cast<const std::uint8_t*>(note.data()), note.size());
        return {};
    } catch (const FileError& error) {
        // A FileError gives its reason and the file name; any other exception gives its message.
        return std::string(fileErrorReason(error.cause())) + " (" + error.fileName() + ")";
    } catch (const std::exception& error) {
        return error.what();
    }
}

void Autosaver::discardRecoveryFiles()
{
    // Waiting first keeps a running write from recreating the files after they are removed.
    collectFinishedWrite(true);
    removeFile(levelPath());
    removeFile(notePath());
    filesExist_ = false;
}

bool Autosaver::adopt(const RecoveryEntry& entry)
{
    collectFinishedWrite(true);
    if (!folder_.adopt(entry, self_))
        return false;
    filesExist_ = true;
    // The adopted copy holds the level as recovered.
    copiedChangeCount_ = document_.changeCount();
    copiedRecordCount_ = document_.undoStack().recordCount();
    unsavedSince_.reset();
    return true;
}

} // namespace tsl
