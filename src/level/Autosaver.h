#pragma once
// Autosave: while the level is modified, a copy goes to this editor's
// recovery files every `interval` milliseconds and after every 200 undoable
// changes. The window's thread only copies the level data (a snapshot);
// compressing (zlib level 1) and the safe write run on a worker, so the
// window never waits for the disk. When the level is no longer modified
// (saved, replaced, or the undo history is back at its file) the recovery
// files are deleted; a failed save leaves the level modified and keeps them.
#include "level/LevelDocument.h"
#include "level/RecoveryFiles.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace tsl {

class Clock;

class Autosaver {
public:
    static constexpr std::uint32_t DefaultIntervalMs = 2 * 60 * 1000;
    static constexpr std::uint64_t ChangesPerCopy = 200;
    static constexpr int CompressionLevel = 1;

    Autosaver(LevelDocument& document, RecoveryFolder folder, const Clock& clock,
              ProcessIdentity self = currentProcess());
    ~Autosaver(); // waits for a write in progress
    Autosaver(const Autosaver&) = delete;
    Autosaver& operator=(const Autosaver&) = delete;

    // 0 turns autosave off (both rules); the recovery files are kept.
    void setInterval(std::uint32_t ms) { intervalMs_ = ms; }
    std::uint32_t interval() const { return intervalMs_; }

    // Called often on the window's thread: collects a finished write, starts
    // one when due, deletes the recovery files of a level no longer modified.
    void tick();

    // Deletes this editor's recovery files (a clean close), after waiting
    // for a write in progress.
    void discardRecoveryFiles();

    // The recovered level's files become this editor's; its next copy
    // replaces them.
    bool adopt(const RecoveryEntry& entry);

    // Waits for a write in progress and takes its result (tests, shutdown).
    void waitForWrite();

    const RecoveryFolder& folder() const { return folder_; }
    std::string levelPath() const { return folder_.levelPathFor(self_); }
    std::string notePath() const { return folder_.notePathFor(self_); }
    // Copies written completely since start.
    int writesCompleted() const { return writesCompleted_; }

    // Told on the window's thread when a copy could not be written (the
    // reason); autosave goes on trying at the next occasion.
    std::function<void(const std::string&)> onWriteFailed;
    // Seconds since 1970 written in the note; tests fix it.
    std::function<std::int64_t()> wallClock;

private:
    // Messages of the writer running on the worker go nowhere: no dialog
    // may open from another thread, and a refused copy is reported through
    // onWriteFailed.
    class SilentPrompter : public Prompter {
    public:
        void message(const std::string&, PromptIcon) override {}
        PromptAnswer ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::No; }
        std::optional<std::string> askPassword() override { return std::nullopt; }
    };

    bool writeInProgress() const;
    void collectFinishedWrite(bool wait);
    void startWrite();
    // Runs on the worker: empty on success, else the reason.
    std::string writeSnapshot(std::string originalPath, std::int64_t savedAt);

    LevelDocument& document_;
    RecoveryFolder folder_;
    const Clock& clock_;
    ProcessIdentity self_;
    std::uint32_t intervalMs_ = DefaultIntervalMs;

    SilentPrompter silent_;
    NullStatusSink noStatus_;
    std::unique_ptr<LevelDocument> snapshot_; // only touched by the worker while a write runs
    std::future<std::string> write_;

    std::optional<std::uint32_t> unsavedSince_; // tick of the first change not in a copy
    std::uint64_t copiedChangeCount_ = 0;       // the document's change count in the last copy
    std::uint64_t copiedRecordCount_ = 0;       // its undoable changes then
    bool filesExist_ = false;
    int writesCompleted_ = 0;
};

} // namespace tsl
