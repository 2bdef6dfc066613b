#pragma once
// The file layer: whole-file reads, safe saves, the program folder and the
// case-insensitive lookup of file names stored in levels and configuration.
#include "platform/ProcessIdentity.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tsl {

// For files whose format sets no length.
constexpr std::uint64_t NoFileSizeLimit = ~std::uint64_t{0};

// A regular file open for reading. Only regular files are read: a folder,
// FIFO, socket or device is refused (FileErrorNotRegularFile) without
// waiting on it or reading a byte, so a FIFO cannot keep a reader forever.
// Throws FileError.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The length when the file was opened.
    std::uint64_t length() const { return length_; }
    // Up to `count` bytes from the start (fewer when the file is shorter).
    std::vector<std::uint8_t> head(std::size_t count);
    // The whole file. A file longer than maxBytes (also one that grows while
    // it is read) is refused with FileErrorTooLarge before its bytes are held.
    std::vector<std::uint8_t> readAll(std::uint64_t maxBytes);

private:
    // Reads up to count bytes at offset; fewer only at the end of the file.
    std::size_t readAt(std::uint64_t offset, std::uint8_t* into, std::size_t count);

    std::string path_;
    int fd_ = -1;
    std::uint64_t length_ = 0;
};

// Reads a whole regular file of at most maxBytes bytes (see InputFile).
std::vector<std::uint8_t> readFileBytes(const std::string& path, std::uint64_t maxBytes = NoFileSizeLimit);

// Writes a file the user owns so that a failed or interrupted save never
// damages the file that was there: the bytes go to a temporary file in the
// same folder (".tsl-<pid>-<start>-XXXXXX", named after the writing process
// so a later save can tell whose it is), are flushed with the permissions of
// the file they replace, and the temporary replaces the target only when
// complete; then the folder is flushed so the new name survives a crash. A
// path that is a symbolic link (or a chain of them) writes the file the link
// ends at and leaves the link as it is. An existing target that is not a
// regular file (a folder, FIFO, socket or device) is refused and left as it
// was. Temporaries that earlier processes of this program left in the folder
// (killed in the middle of a save) are removed first. Throws FileError (the
// target untouched, the temporary removed).
void writeFileSafely(const std::string& path, const std::uint8_t* data, std::size_t size);
inline void writeFileSafely(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    writeFileSafely(path, bytes.data(), bytes.size());
}

// Looks at the complete, flushed temporary before it replaces the target (a
// writer reading its file back the way its readers will); throwing from it
// abandons the save with the target untouched.
using SafeWriteCheck = std::function<void(const std::string& temporaryPath)>;
void writeFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, const SafeWriteCheck& check);

// One file of a multi-file save.
struct FileToWrite {
    std::string path;
    std::span<const std::uint8_t> bytes;
};

// Writes several files that belong together (a map, its tileset and their
// picture) all or nothing: every one is written and flushed to its temporary
// first, and the targets are replaced only when all are complete, so a full
// disk or an error in the last leaves every target as it was. Two paths that
// name one file are refused (FileErrorOutputsCollide). Throws FileError.
void writeFilesSafely(std::span<const FileToWrite> files);

// Refuses (throws FileError) an output a command must not write: an existing
// file that is not a regular one after links (FileErrorNotRegularFile,
// FileErrorIsFolder), or one that is the same file as one of the inputs
// (FileErrorOutputIsInput; compared by device and inode, so another
// spelling or a link to an input is caught too).
void checkOutputFile(const std::string& output, std::span<const std::string> inputs = {});

// Whether two paths name the same file: device and inode when both exist,
// otherwise their absolute spellings with links resolved.
bool isSameFile(const std::string& a, const std::string& b);

// Whether a file name is one a save of this program left behind
// (".tsl-<pid>-<start>-XXXXXX"); gives the writing process when it is.
bool isSafeWriteTemporary(const std::string& name, ProcessIdentity* writer = nullptr);

// Test hook: when set, writeFileSafely calls it after writing the temporary
// and before renaming; throwing from it simulates a save failing midway.
void setSafeWriteFaultHook(std::function<void(const std::string& tempPath)> hook);

// Test hook: told of each step of writeFileSafely as it completes.
enum class SafeWriteStep { TemporaryWritten, Replaced, FolderSynced };
void setSafeWriteStepHook(std::function<void(SafeWriteStep)> hook);

// The file a chain of symbolic links starting at path ends at (path itself
// when it is no link); the end may not exist yet. Throws FileError for a
// link that cannot be read or a chain of more than 40 links.
std::string finalLinkTarget(const std::string& path);

// How a path stands for a save by this user, so a path that came from a
// file (a recovery note) can be shown for what it is before anything is
// written there.
enum class SaveTargetKind {
    Ordinary,          // a regular file this user may replace
    NewFile,           // nothing there yet, in a folder this user may write
    NotAbsolute,       // not a full path: its meaning depends on the current folder
    Link,              // a symbolic link: a save writes the file it ends at
    NotAFile,          // a folder, FIFO, device or socket
    NotWritable,       // a file this user may not replace
    FolderMissing,     // its folder does not exist
    FolderNotWritable, // its folder does not let this user make files
};
SaveTargetKind saveTargetKind(const std::string& path);

bool fileExists(const std::string& path);      // a file, not a folder
bool folderExists(const std::string& path);
bool isReadOnly(const std::string& path);      // exists and cannot be written
// Makes a read-only file writable; returns an empty string or the system's error text.
std::string makeWritable(const std::string& path);

// The folder that holds QMP.ini, the tilesets and the help, with a trailing
// '/': the executable's own, or for an installed package the user's own
// folder filled from the installed files (ProgramFolder.h).
std::string programFolder();

// folder + name when that file exists; otherwise the first entry of folder
// whose name matches ignoring ASCII case; otherwise folder + name.
// Backslashes in name are taken as separators.
std::string resolveFileIgnoringCase(const std::string& folder, const std::string& name);

// The last component of a path (after the last '/' or '\').
std::string fileNameOf(const std::string& path);

} // namespace tsl
