#pragma once
// The recovery folder: the level copies autosave keeps in the user's data
// folder, never beside the user's own file. Each editor process writes one
// pair of files named after itself,
//     autosave-<pid>-<start time>.qmp     an ordinary level file (password hash kept)
//     autosave-<pid>-<start time>.note    which level it is a copy of, and when
// so a second editor can tell the files of a running editor (left alone)
// from those of one that has gone (offered for recovery), even when the
// note cannot be read.
#include "platform/ProcessIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsl {

struct RecoveryNote {
    std::string originalPath;  // empty for a level that was never saved
    std::int64_t savedAt = 0;  // seconds since 1970 (UTC)
    ProcessIdentity editor;
};

std::string formatRecoveryNote(const RecoveryNote& note);
// Nothing when the text is not a recovery note.
std::optional<RecoveryNote> parseRecoveryNote(std::string_view text);

// A recovery note is a file like any other, so the original path it names
// is shown for what it is and used only once the user agrees. The remark
// said beside the path: empty for a file (or a new one) the user may write,
// else " (a symbolic link)", " (you may not write this file)", ...
std::string originalPathRemark(const std::string& originalPath);
// The question asked before a recovered level takes its original path (Yes:
// Save writes there; No: the level stays without a file name).
std::string confirmOriginalPathText(const std::string& originalPath);

// One recovery level found in the folder.
struct RecoveryEntry {
    std::string levelPath;         // the recovery level file
    std::string notePath;          // its note
    ProcessIdentity editor;        // from the file names
    std::optional<RecoveryNote> note;
    std::string levelName;         // the name stored in the level's header
    // The level file is there, whole (its check sum matches) and its note
    // reads; otherwise the entry can only be discarded.
    bool readable = false;

    // What the user is shown: the original file's name, else the level's
    // name, else "Untitled".
    std::string displayName() const;
};

class RecoveryFolder {
public:
    explicit RecoveryFolder(std::string folder); // a trailing '/' is added when missing
    const std::string& path() const { return folder_; }

    // The file names this editor process writes.
    std::string levelPathFor(const ProcessIdentity& editor) const;
    std::string notePathFor(const ProcessIdentity& editor) const;

    // The entries left by editors that are no longer running, oldest first.
    // Entries of running editors (this one included) are never listed.
    std::vector<RecoveryEntry> abandonedEntries() const;
    // Every entry, also those of running editors (for the command-line tool).
    std::vector<RecoveryEntry> allEntries() const;

    // Deletes an abandoned entry's files; refuses (false) while its editor runs.
    bool discard(const RecoveryEntry& entry) const;
    // Makes an abandoned entry this editor's own recovery files (its level was
    // recovered, so further autosaves replace it). False when its editor runs
    // or the files could not be renamed.
    bool adopt(const RecoveryEntry& entry, const ProcessIdentity& self) const;

    // Reads one entry from the path of its level or note file.
    static RecoveryEntry readEntry(const std::string& levelPath);

private:
    std::string folder_;
};

} // namespace tsl
