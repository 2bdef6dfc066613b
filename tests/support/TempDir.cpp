/*
 * Gives each test a folder of its own: mkdtemp creates a uniquely named folder under the system
 * temporary folder, and the destructor makes every entry owner-writable and then deletes the whole
 * tree.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tsl::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessellate-test-XXXXXX").string();
    // mkdtemp rewrites the six X characters in place, so it must be handed the string's own
    // writable buffer; afterwards the pattern holds the real name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern + "/";
}

TempDir::~TempDir()
{
    // Each filesystem call reports into this error_code, so nothing the destructor does can throw.
    std::error_code ignored;
    // Tests may leave read-only files or folders behind; make them removable.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tsl::test
