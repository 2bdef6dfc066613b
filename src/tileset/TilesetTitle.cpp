/*
 * Reads only the fixed-size note and header at the start of a TILE file with POSIX calls, and
 * takes the description out of the header. No stream is inflated, so files can be listed cheaply.
 */
#include "tileset/TilesetTitle.h"

#include "tileset/TilesetFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tsl {

namespace {

constexpr std::size_t HeaderOffset = FileNoteSize;
constexpr std::size_t BlocksSize = TilesetStreamsOffset;
constexpr std::size_t DescriptionOffset = HeaderOffset + tileset_header::Description;
constexpr std::size_t DescriptionSize = tileset_header::DescriptionSize;

// Reads exactly size bytes from the start of the file, or fails.
bool readStart(const std::string& path, std::uint8_t* buffer, std::size_t size)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // A directory or any other non-regular file fails here, before anything is read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::size_t got = 0;
    while (ok && got < size) {
        ssize_t n = ::read(fd, buffer + got, size - got);
        // A read interrupted by a signal is retried. A result of zero means the file ended before
        // size bytes arrived, which counts as failure like an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

} // namespace

std::optional<std::string> readTilesetTitle(const std::string& folder, const std::string& fileName)
{
    // The buffer holds the note and header together, so the magic sits at HeaderOffset within it.
    std::array<std::uint8_t, BlocksSize> blocks{};
    if (!readStart(folder + fileName, blocks.data(), blocks.size()))
        return std::nullopt;
    bool noteMatches = std::equal(fileNote().begin(), fileNote().end(), blocks.begin());
    bool magicMatches = std::equal(TilesetMagic.begin(), TilesetMagic.end(), blocks.begin() + HeaderOffset);
    // Either match is enough; only a file whose note and magic both differ is refused.
    if (!noteMatches && !magicMatches)
        return std::nullopt;
    const std::uint8_t* description = blocks.data() + DescriptionOffset;
    // The description ends at its first zero byte or, when there is none, after DescriptionSize
    // bytes.
    std::size_t length = std::find(description, description + DescriptionSize, 0) - description;
    return std::string(reinterpret_cast<const char*>(description), length);
}

} // namespace tsl
