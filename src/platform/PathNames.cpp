/*
 * Builds path spellings with std::filesystem. It gives the working folder with a trailing '/',
 * joins and lexically normalizes relative paths, and resolves links on the existing part of a
 * path.
 */
#include "platform/PathNames.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tsl {

std::string currentFolder()
{
    std::error_code error;
    std::string folder = fs::current_path(error).string();
    // On error current_path yields an empty path, so the result is then "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string absolutePath(const std::string& path, const std::string& folder)
{
    if (path.empty())
        return path;
    const fs::path given(path);
    return (given.is_absolute() ? given : fs::path(folder) / given).lexically_normal().string();
}

std::string canonicalPath(const std::string& path)
{
    if (path.empty())
        return path;
    const std::string absolute = absolutePath(path, currentFolder());
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute : resolved.string();
}

} // namespace tsl
