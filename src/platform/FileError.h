#pragma once
// File-system failures with the cause codes of the editor's file-error reason
// table. Thrown by the file layer; turned into a reason text where shown.
#include <stdexcept>
#include <string>

namespace tsl {

enum FileErrorCause : int {
    FileErrorNone = 0,
    FileErrorGeneric = 1,
    FileErrorNotFound = 2,
    FileErrorBadPath = 3,
    FileErrorTooManyOpenFiles = 4,
    FileErrorAccessDenied = 5,
    FileErrorInvalidFile = 6,
    FileErrorRemoveCurrentDir = 7,
    FileErrorDirectoryFull = 8,
    FileErrorBadSeek = 9,
    FileErrorHardIO = 10,
    FileErrorSharingViolation = 11,
    FileErrorLockViolation = 12,
    FileErrorDiskFull = 13,
    FileErrorEndOfFile = 14,
    // Beyond the classic table: what the file layer refuses before reading.
    FileErrorNotRegularFile = 15, // a folder, FIFO, socket or device
    FileErrorTooLarge = 16,       // longer than any file of its kind can be
    // Plain causes that the classic table lumps into "Generic file error".
    FileErrorIsFolder = 17,
    FileErrorLinkLoop = 18,
    FileErrorOutOfMemory = 19,
    FileErrorNameTooLong = 20,
    FileErrorOutputIsInput = 21, // a command's output names one of its inputs
    FileErrorOutputsCollide = 22, // two outputs of one command name one file
};

class FileError : public std::runtime_error {
public:
    FileError(int cause, std::string fileName);
    int cause() const { return cause_; }
    const std::string& fileName() const { return fileName_; }

private:
    int cause_;
    std::string fileName_;
};

// "File not found", "Access denied", ...; "Unknown error" for causes without a text.
const char* fileErrorReason(int cause);

// Maps an errno value to a cause code.
int fileErrorCauseFromErrno(int err);

// Throws FileError for errno (the current one when err is 0).
[[noreturn]] void throwFileError(const std::string& fileName, int err = 0);

} // namespace tsl
