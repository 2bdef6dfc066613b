/*
 * Finds the editor's per-user data folder from XDG_DATA_HOME or HOME, and wraps the POSIX calls
 * the editor needs on folders and files: making a path of folders, listing a folder, and removing
 * and renaming files. The two folder functions return paths that end in a slash.
 */
#include "platform/UserDataFolder.h"

#include "platform/FileError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tsl {

namespace {
// Drops every trailing '/' but keeps a lone "/", so the root stays a path; "/home/a//" becomes
// "/home/a".
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

std::string userFolderFromEnvironment()
{
    std::string base;
    // XDG_DATA_HOME counts only when absolute; a relative or empty value falls through to HOME,
    // and with neither set the folder goes under /tmp.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0])
        base = withoutTrailingSlashes(home) + "/.local/share";
    else
        base = "/tmp";
    // The base is stripped again because an XDG_DATA_HOME such as "/data/" may end in a slash.
    return withoutTrailingSlashes(base) + "/Kestrelworks/Tessellate/";
}

std::string recoveryFolderFromEnvironment()
{
    return userFolderFromEnvironment() + "recovery/";
}

void makeFolders(const std::string& folder)
{
    // Makes each prefix that ends before a '/' after the first character, then the whole path: for
    // "/a/b/" it makes "/a", "/a/b", then "/a/b/". EEXIST is accepted, so existing parents pass.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // An empty path makes nothing here and then fails the stat below.
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileError(errno == EACCES ? FileErrorAccessDenied : FileErrorBadPath, part);
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    // mkdir also reports EEXIST when a non-folder has the name, so the stat confirms that a folder
    // is really there.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw FileError(FileErrorBadPath, folder);
}

std::vector<std::string> entryNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    // Names come in readdir's order, unsorted.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::vector<std::string> fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (std::string& name : entryNamesIn(folder)) {
        struct stat info {};
        // stat follows links, so a link to a regular file counts; an entry that cannot be stat'ed
        // is left out.
        if (::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.push_back(std::move(name));
    }
    return names;
}

bool removeFile(const std::string& path)
{
    // A missing file counts as removed, so a second call still returns true.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool renameFile(const std::string& from, const std::string& to)
{
    // POSIX rename replaces an existing `to` in one step.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace tsl
