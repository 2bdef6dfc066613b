#include "platform/ProgramFolder.h"

#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/UserDataFolder.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tsl {

namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

constexpr const char* kLinkedHelp = "TSLHelp";

// Copies what `from` holds and `to` lacks, folders and all; nothing that is
// there is replaced. The help folder at the top is linked instead, so it
// always matches the installed program. Throws FileError.
void copyMissing(const std::string& from, const std::string& to, bool top)
{
    makeFolders(to);
    for (const std::string& name : entryNamesIn(from)) {
        const std::string source = from + name, target = to + name;
        if (top && name == kLinkedHelp) {
            if (!exists(target) && ::symlink(source.c_str(), target.c_str()) != 0)
                throwFileError(target);
        } else if (folderExists(source)) {
            copyMissing(source + "/", target + "/", false);
        } else if (!exists(target) && fileExists(source)) {
            writeFileSafely(target, readFileBytes(source));
        }
    }
}

} // namespace

std::string executableFolder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    const std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string installedDataFolder(const std::string& executableFolder)
{
    const std::string folder = executableFolder + "../share/tessellate/";
    // Without the "bin/..": the help link in the user's folder names it.
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved))
        return std::string(resolved) + "/";
    return folder;
}

std::string resolveProgramFolder(const std::string& executableFolder, const std::string& userFolder)
{
    const std::string installed = installedDataFolder(executableFolder);
    if (fileExists(executableFolder + "QMP.ini") || !fileExists(installed + "QMP.ini"))
        return executableFolder;
    try {
        copyMissing(installed, userFolder, true);
    } catch (const FileError&) {
        return installed;
    }
    return userFolder;
}

} // namespace tsl
