/*
 * Builds each configured tileset entry in turn: it checks the output name, reads the source
 * picture into 32 x 32 tile images, makes masks from the images and optionally from a mask
 * picture, then passes the work to buildTilesetFile and saves the file. The host receives
 * progress, message pumping and log lines, and the writer's reports come back through pump and
 * progress. work_ holds one entry's state and is cleared before and after each entry. A
 * CompileAborted, caught in build, ends the whole build; memory and file failures fail only the
 * current entry.
 */
#include "tileset/TilesetCompiler.h"

#include "image/ImageReader.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "tileset/TilesetWriter.h"
#include "tileset/TransparencyRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

namespace tsl {

namespace {

constexpr int SourceWidth = 320;
// 320 / 32 gives 10 tiles per source row.
constexpr int TilesPerRow = SourceWidth / TileSize;

template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    // The first snprintf only measures; the second writes size + 1 bytes because std::string
    // already keeps room for the terminator.
    int size = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

// The mask of a 32 x 32 block: a pixel is solid when its index is 2 or above.
TileMask solidPixels(const std::uint8_t* block, std::size_t stride)
{
    // The stride is 320 for a block of a source picture and 32 for a tile image, so readSource and
    // autoMask share this.
    TileMask mask;
    for (int y = 0; y < TileSize; ++y)
        mask[y] = opaqueBits(block + std::size_t(y) * stride);
    return mask;
}

// The reader for a source picture, with every failure told to `errors`
// (including a name the compiler has no reader for).
std::unique_ptr<ImageReader> openSourcePicture(const std::string& path, std::ostream& errors)
{
    std::unique_ptr<ImageReader> reader = makeImageReader(path, errors);
    // A null reader means no reader matched the name; open reports its own failures to `errors`,
    // so only this case gets a message here.
    if (!reader) {
        errors << "\"" << path << "\" is not a PCX, BMP, LBM, ANM, FLI, FLC or PNG picture\n";
        return nullptr;
    }
    if (!reader->open(path, true))
        return nullptr;
    return reader;
}

// The first line a reader wrote, as the reason of a log line ("" for none).
std::string firstLine(const std::ostringstream& errors)
{
    const std::string text = errors.str();
    // With no newline, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\n'));
}

std::string withReason(std::string line, const std::ostringstream& errors)
{
    const std::string reason = firstLine(errors);
    // For example: Error! Can't open file "x.pcx" followed by ": " and the reader's first line.
    return reason.empty() ? line : line + ": " + reason;
}

} // namespace

// Sources are read from the program folder's Tiles/ folder and outputs are written to the program
// folder itself; openImage_ is the function that opens a source.
TilesetCompiler::TilesetCompiler(std::vector<TilesetEntry> entries, CompilerHost& host)
    : entries_(std::move(entries)), host_(host), sourceFolder_(programFolder() + "Tiles/"),
      outputFolder_(programFolder()),
      openImage_(openSourcePicture)
{
}

TilesetCompiler::~TilesetCompiler() = default;

void TilesetCompiler::pump()
{
    host_.pumpMessages();
}

void TilesetCompiler::progress(int step, double fraction)
{
    setProgress(step, fraction);
}

void TilesetCompiler::setProgress(int step, double fraction)
{
    progress_.step = step;
    progress_.fraction = fraction;
    host_.progressChanged(progress_);
}

void TilesetCompiler::log(const std::string& line)
{
    logText_ += line;
    // logText_ keeps the whole log, and the host gets both the new line and the whole text.
    logText_ += "\r\r\n";
    host_.logLineAdded(line, logText_);
}

bool TilesetCompiler::build()
{
    progress_.entryCount = static_cast<unsigned>(entries_.size());
    try {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            progress_.entryIndex = static_cast<unsigned>(i);
            progress_.description = entries_[i].description;
            // buildEntry catches only std::bad_alloc; a CompileAborted passes on to the catch
            // below.
            buildEntry(entries_[i]);
            pump();
            // After each entry the tileset bar is set to Finishing at 0 before the work is freed.
            setProgress(CompilerProgress::Finishing, 0);
            work_.clear();
        }
        pump();
        setProgress(CompilerProgress::Done, 0);
        log(format("Done - %u successfull build(s), %u error(s)", successCount_, errorCount_));
    } catch (const CompileAborted&) {
        work_.clear();
        return false;
    }
    return true;
}

void TilesetCompiler::buildEntry(const TilesetEntry& entry)
{
    try {
        buildEntryWork(entry);
    } catch (const std::bad_alloc&) {
        // The work is freed before logging, so the log line has memory to use.
        work_.clear();
        log(format("Error! Not enough memory to build '%s'", entry.description.c_str()));
        ++errorCount_;
    }
}

void TilesetCompiler::buildEntryWork(const TilesetEntry& entry)
{
    work_.clear();
    // A tileset named like one of its own source pictures would replace it;
    // one named like the configuration beside the tilesets would replace the
    // list it came from.
    const std::string output = outputFolder_ + entry.fileName;
    std::vector<std::string> sources{sourceFolder_ + entry.sourceImage};
    if (!entry.sourceMasks.empty())
        sources.push_back(sourceFolder_ + entry.sourceMasks);
    // The configuration file is guarded only when there is an output folder.
    if (!outputFolder_.empty())
        sources.push_back(outputFolder_ + "QMP.ini");
    try {
        checkOutputFile(output, sources);
    } catch (const FileError& error) {
        log(format("Error! File error on file %s (", output.c_str()) + fileErrorReason(error.cause()) + ")");
        ++errorCount_;
        return;
    }
    // The image pass must come first: it sets tileCount, which autoMask and the mask pass depend
    // on, and a mask picture then replaces the automatic masks.
    bool ok = readSource(entry, false);
    if (ok) {
        autoMask();
        if (!entry.sourceMasks.empty())
            ok = readSource(entry, true);
    }
    if (!ok)
        return;
    std::uint32_t size = writeTileset(entry);
    // The remap warning is logged even when the write failed.
    if (work_.unremappedCount != 0)
        log(format("Warning! Could not remap %u colors to palette entries (too much colors in palette)",
                   work_.unremappedCount));
    if (size != 0) {
        log(format("OK: '%s', %u Tiles (%u Kb)", entry.description.c_str(), work_.tileCount, size / 1024));
        ++successCount_;
    }
}

bool TilesetCompiler::readSource(const TilesetEntry& entry, bool asMask)
{
    const std::string& name = asMask ? entry.sourceMasks : entry.sourceImage;
    const std::string path = sourceFolder_ + name;
    // fail logs the line, counts an error and returns false, so `return fail(...)` ends the read.
    auto fail = [&](const std::string& line) {
        log(line);
        ++errorCount_;
        return false;
    };

    // Declared before the reader, which keeps writing to it frame by frame.
    std::ostringstream readerErrors;
    std::unique_ptr<ImageReader> reader = openImage_(path, readerErrors);
    if (!reader)
        return fail(withReason(format("Error! Can't open file \"%s\"", path.c_str()), readerErrors));
    if (reader->width != SourceWidth)
        return fail(format("Error! Width of image file \"%s\" is %u (should be 320)", name.c_str(),
                           static_cast<unsigned>(reader->width)));

    const int frames = reader->frameCount();
    // Only the image pass sets the estimate, so the mask pass reports progress against the image's
    // count; 640 rows in 2 frames give 20 x 10 x 2 = 400 tiles.
    if (!asMask)
        estimatedTiles_ = static_cast<std::uint32_t>(reader->height / TileSize) * TilesPerRow
            * static_cast<std::uint32_t>(std::max(frames, 0));
    std::vector<TileImage> images;
    std::vector<TileMask> masks;
    if (asMask)
        masks.reserve(work_.tileCount);
    else
        images.reserve(std::min(estimatedTiles_, MaxCompiledTiles));
    std::uint32_t t = 0;
    std::uint32_t indexOnePixels = 0, firstIndexOneTile = 0;
    for (int frame = 0; frame < frames; ++frame) {
        reader->nextFrame();
        // A damaged frame would repeat the one before it: the entry fails and
        // the tileset that was there stays.
        if (reader->frameCorrupt())
            return fail(withReason(format("Error! Can't read frame %d of file \"%s\"", frame + 1, path.c_str()),
                                   readerErrors));
        // A partial row of tiles is dropped: 100 rows give 3 rows of tiles.
        const int rows = reader->height / TileSize;
        // A reader always sizes its pixels for its picture; an image that says
        // otherwise is not read past its end.
        if (reader->width != SourceWidth || rows < 0
            || reader->pixels.size() < std::size_t(rows) * TileSize * SourceWidth)
            return fail(format("Error! Can't open file \"%s\"", path.c_str()));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < TilesPerRow; ++c) {
                // Checked before each block, so the 1,025th block fails the entry.
                if (t == MaxCompiledTiles)
                    return fail(format("Error! Too much tiles in file \"%s\" (MAX=%u)", name.c_str(),
                                       MaxCompiledTiles));
                // Block at row r and column c: for r = 1 and c = 2 it starts at 1 x 32 x 320 + 64
                // = 10,304.
                const std::uint8_t* block = reader->pixels.data() + std::size_t(r) * TileSize * SourceWidth
                    + std::size_t(c) * TileSize;
                if (asMask) {
                    // The first block of a source is never used.
                    masks.push_back(t == 0 ? TileMask{} : solidPixels(block, SourceWidth));
                } else {
                    // Tile 0 stays all index 0, the empty tile.
                    TileImage& image = images.emplace_back();
                    image.fill(0);
                    if (t != 0) {
                        for (int y = 0; y < TileSize; ++y)
                            std::memcpy(image.data() + y * TileSize, block + y * SourceWidth, TileSize);
                        for (std::uint8_t& index : image) { // index 1 is transparent in sources
                            if (index == 1) {
                                index = 0;
                                // Counts the index-1 pixels and records the tile of the first one,
                                // for the warning below.
                                if (indexOnePixels++ == 0)
                                    firstIndexOneTile = t;
                            }
                        }
                    }
                }
                ++t;
                // The host is pumped after every tile, so Stop is noticed within one tile; the bar
                // moves every 32 tiles.
                pump();
                if (t % 32 == 0)
                    setProgress(asMask ? CompilerProgress::Masks : CompilerProgress::ReadingTiles,
                                estimatedTiles_ ? double(t) / estimatedTiles_ : 0);
            }
        }
    }

    // Colour 1 is as transparent as colour 0: a picture that shows it in
    // another colour than colour 0 paints pixels the game never shows.
    const bool indexOneLooksOpaque = std::memcmp(reader->palette.data(), reader->palette.data() + 3, 3) != 0;
    // The test compares the R, G and B bytes of palette entries 0 and 1.
    if (indexOnePixels != 0 && indexOneLooksOpaque)
        log(format("Warning! %u pixel(s) of colour 1 in \"%s\" (the first in tile %u) become transparent: "
                   "colours 0 and 1 are both transparent",
                   indexOnePixels, name.c_str(), firstIndexOneTile));
    // A picture with no tiles only warns, and the entry still goes on to be written.
    if (!asMask && t == 0)
        log(format("Warning! No tiles in file \"%s\" (%d pixels high, %d frame(s); a tile needs 32 rows)",
                   name.c_str(), reader->height, frames));
    if (asMask) {
        // A mismatch goes through fail, so it counts as an error and the entry is not written.
        if (t != work_.tileCount)
            return fail(format("Warning! Amount of Tiles not equal to amount of Masks (%u masks in \"%s\", %u "
                               "tiles in \"%s\")",
                               t, entry.sourceMasks.c_str(), work_.tileCount, entry.sourceImage.c_str()));
        work_.masks = std::move(masks);
    } else {
        work_.tileCount = t;
        work_.images = std::move(images);
        // The palette has 3 bytes per entry, packed as R | G << 8 | B << 16.
        for (int i = 0; i < 256; ++i)
            work_.sourcePalette[i] = std::uint32_t(reader->palette[3 * i])
                | std::uint32_t(reader->palette[3 * i + 1]) << 8
                | std::uint32_t(reader->palette[3 * i + 2]) << 16;
    }
    return true;
}

void TilesetCompiler::autoMask()
{
    // Mask 0 stays empty; with no tiles the loop never runs, so tileCount is never used as a
    // divisor.
    work_.masks.assign(work_.tileCount, TileMask{});
    for (std::uint32_t t = 0; t < work_.tileCount; ++t) {
        if (t != 0)
            work_.masks[t] = solidPixels(work_.images[t].data(), TileSize);
        pump();
        if (t % 32 == 0)
            setProgress(CompilerProgress::Masks, double(t) / work_.tileCount);
    }
}

std::uint32_t TilesetCompiler::writeTileset(const TilesetEntry& entry)
{
    const std::string path = outputFolder_ + entry.fileName;
    // The writer reports progress and pumps through this compiler's pump and progress.
    std::vector<std::uint8_t> file = buildTilesetFile(work_, entry.description, entry.remap, *this, compressionLevel_);
    try {
        writeFileSafely(path, file);
    } catch (const FileError& error) {
        log(format("Error! File error on file %s (", path.c_str()) + fileErrorReason(error.cause()) + ")");
        ++errorCount_;
        return 0;
    }
    // The size is in bytes; buildEntryWork divides it by 1,024 for the log.
    return static_cast<std::uint32_t>(file.size());
}

} // namespace tsl
