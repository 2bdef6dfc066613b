// Fuzz target: a source picture made from the bytes, in any of the six
// formats, goes through the whole tileset build (cutting, duplicates, masks
// made from the tiles or read from a mask picture, the palette remap, writing
// into a temporary folder). A build either fails with a log line, leaving the
// tileset already in the folder as it was, or writes a tileset the reader
// accepts with the tile count the log reports.
//
// The first byte chooses the format, the second the remap and whether the
// picture is also its own mask picture; the rest is the picture file.
#include "image/ImageReader.h"
#include "platform/Files.h"
#include "tileset/TilesetCompiler.h"
#include "tileset/TilesetReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace tsl;

[[noreturn]] void finding(const std::string& what)
{
    std::fprintf(stderr, "compiler: %s\n", what.c_str());
    std::abort();
}

// One folder for the whole run, in memory when the system has such a folder:
// the compiler saves every tileset safely (flushed to disk), which a disk
// folder would make the slowest part of each input.
//
// Its name is fixed, not made up at random: the path reaches the product's
// code (the safe save's link and folder handling, the reads), and whatever
// the code compares or loops over steers libFuzzer's mutations, so a random
// name would make the fixed-seed exploration differ from run to run. A run
// locks the folder it uses; a second run at the same time takes the next
// name ("-2", ...). The safe save's own temporary name is random, but only
// the system calls see it.
const std::string& outputFolder()
{
    static const std::string* const folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                : std::filesystem::temp_directory_path();
        for (int n = 1; n < 100; ++n) {
            const std::string name =
                (base / ("tessellate-fuzz-compiler" + (n == 1 ? std::string() : "-" + std::to_string(n)))).string();
            std::error_code ignored;
            std::filesystem::create_directory(name, ignored);
            const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) { // another run's
                ::close(fd);
                continue;
            }
            // Kept open (and locked) until the process ends. What a stopped
            // run left behind goes first, and what this run wrote at its end.
            auto* path = new std::string(name + "/");
            for (const auto& entry : std::filesystem::directory_iterator(name))
                std::filesystem::remove_all(entry.path());
            std::atexit([] {
                std::error_code ignored;
                for (const auto& entry : std::filesystem::directory_iterator(outputFolder(), ignored))
                    std::filesystem::remove_all(entry.path(), ignored);
            });
            return path;
        }
        finding("no output folder");
    }();
    return *folder;
}

std::vector<std::uint8_t> fileOrNothing(const std::string& path)
{
    try {
        return readFileBytes(path);
    } catch (...) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const extensions[] = {".pcx", ".bmp", ".lbm", ".anm", ".flc", ".png"};
    if (size < 2)
        return 0;
    const std::string source = std::string("source") + extensions[data[0] % 6];
    const bool remap = data[1] & 1;
    const bool maskPicture = data[1] & 2;
    const std::vector<std::uint8_t> picture(data + 2, data + size);

    TilesetEntry entry;
    entry.remap = remap;
    entry.fileName = "fuzz.qmt";
    entry.description = "Fuzzed";
    entry.hasSources = true;
    entry.sourceImage = source;
    entry.sourceMasks = maskPicture ? source : std::string();

    const std::string output = outputFolder() + entry.fileName;
    const std::vector<std::uint8_t> before = fileOrNothing(output);

    CompilerHost host;
    TilesetCompiler compiler({entry}, host);
    compiler.setSourceFolder("");
    compiler.setOutputFolder(outputFolder());
    // zlib at level 1: the same tiles through the same compiler and writer
    // paths. At the files' level 9, zlib's search through near-repeating
    // fuzzed tiles took over half of each input's time (a user compiling
    // waits for it behind a progress bar; here it only slows the search).
    compiler.setCompressionLevel(1);
    compiler.setImageOpener([&](const std::string& path, std::ostream& errors) -> std::unique_ptr<ImageReader> {
        std::unique_ptr<ImageReader> reader = makeImageReader(path, errors);
        if (!reader || !reader->openBytes(path, picture))
            return nullptr;
        return reader;
    });
    if (!compiler.build())
        finding("the build stopped without a Stop");

    const std::string& log = compiler.logText();
    if (compiler.successCount() + compiler.errorCount() != 1)
        finding("one entry ended in " + std::to_string(compiler.successCount()) + " successes and "
                + std::to_string(compiler.errorCount()) + " errors:\n" + log);
    if (compiler.errorCount() == 1) {
        if (log.find("Error!") == std::string::npos && log.find("Warning!") == std::string::npos)
            finding("a failed build without a log line:\n" + log);
        if (fileOrNothing(output) != before)
            finding("a failed build changed the tileset that was there");
        return 0;
    }

    static auto tileset = std::make_unique<Tileset>();
    const std::string failure = readTileset(*tileset, fileOrNothing(output));
    if (!failure.empty())
        finding("the reader refused the built tileset: " + failure);
    if (log.find(", " + std::to_string(tileset->tileCount) + " Tiles (") == std::string::npos)
        finding("the log does not report the " + std::to_string(tileset->tileCount) + " tiles read back:\n" + log);
    return 0;
}
