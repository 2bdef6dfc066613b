/*
 * Maps an errno value to one of the file error causes, maps a cause to a readable reason, and
 * builds the FileError exception, whose message joins the file name and that reason.
 * throwFileError chains these steps: it turns an error number, or the current errno when given
 * zero, into a cause and throws.
 */
#include "platform/FileError.h"

#include <cerrno>

namespace tsl {

// The message is fixed here as "name: reason", so the cause and the bare name are also kept in
// cause_ and fileName_.
FileError::FileError(int cause, std::string fileName)
    : std::runtime_error(fileName + ": " + fileErrorReason(cause)), cause_(cause),
      fileName_(std::move(fileName))
{
}

// Any value not listed below, an unmapped number included, gets "Unknown error" instead of
// failing.
const char* fileErrorReason(int cause)
{
    switch (cause) {
    case FileErrorNone: return "No error";
    case FileErrorGeneric: return "Generic file error";
    case FileErrorNotFound: return "File not found";
    case FileErrorBadPath: return "Bad path";
    case FileErrorTooManyOpenFiles: return "Too many open files";
    case FileErrorAccessDenied: return "Access denied";
    case FileErrorDirectoryFull: return "Directory full (no more free entries)";
    case FileErrorBadSeek: return "Bad seek";
    case FileErrorHardIO: return "Hardware error";
    case FileErrorSharingViolation: return "Sharing violation";
    case FileErrorDiskFull: return "Disk full";
    case FileErrorNotRegularFile: return "Not a regular file";
    case FileErrorTooLarge: return "File too large";
    case FileErrorIsFolder: return "Is a folder, not a file";
    case FileErrorLinkLoop: return "Too many symbolic links (a link loop)";
    case FileErrorOutOfMemory: return "Out of memory";
    case FileErrorNameTooLong: return "File name too long";
    // No errno maps to these two, so they arrive only as causes passed straight to FileError.
    case FileErrorOutputIsInput: return "Is also an input of this command; writing it would destroy that input";
    case FileErrorOutputsCollide: return "Two outputs of this command would be the same file";
    default: return "Unknown error";
    }
}

// Several errno values share one cause: EACCES, EPERM and EROFS all read as access denied, and any
// errno not listed becomes the generic cause.
int fileErrorCauseFromErrno(int err)
{
    switch (err) {
    case 0: return FileErrorNone;
    case ENOENT: return FileErrorNotFound;
    case ENOTDIR: return FileErrorBadPath;
    case EMFILE: return FileErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return FileErrorAccessDenied;
    case ENOSPC: return FileErrorDiskFull;
    case EIO: return FileErrorHardIO;
    case EFBIG: return FileErrorTooLarge;
    case EISDIR: return FileErrorIsFolder;
    case ELOOP: return FileErrorLinkLoop;
    case ENOMEM: return FileErrorOutOfMemory;
    case ENAMETOOLONG: return FileErrorNameTooLong;
    default: return FileErrorGeneric;
    }
}

void throwFileError(const std::string& fileName, int err)
{
    // With zero the caller has no number of its own, so errno is read first. For example,
    // throwFileError("a.lvl", ENOENT) throws with the message "a.lvl: File not found".
    if (err == 0)
        err = errno;
    throw FileError(fileErrorCauseFromErrno(err), fileName);
}

} // namespace tsl
