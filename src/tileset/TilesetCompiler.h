#pragma once
// The tileset compiler: builds TILE files from the source images named by
// tileset entries. The "Building Tile Set" dialog drives it (and so does
// tessellate-cli compile): it supplies a CompilerHost that repaints the two
// progress bars, shows the log and dispatches window messages; Stop throws
// TilesetCompiler::CompileAborted from the host's pump.
//
// Each file is built in memory and saved through a temporary that replaces
// the target only when complete, so a failed or stopped build never damages
// the tileset that was there.
#include "codec/StreamCodec.h"
#include "tileset/CompileWork.h"
#include "tileset/CompilerProgress.h"
#include "tileset/TilesetEntry.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tsl {

class ImageReader;

class CompilerHost {
public:
    virtual ~CompilerHost() = default;
    // After every tile and compression step: dispatch pending messages.
    virtual void pumpMessages() {}
    // The progress changed; repaint both bars.
    virtual void progressChanged(const CompilerProgress&) {}
    // A line was added to the log (logText ends with it and CR CR LF).
    virtual void logLineAdded(const std::string& line, const std::string& logText) {}
};

class TilesetCompiler : private CompileFeedback {
public:
    struct CompileAborted {};

    // Opens a source picture; the reader writes why it failed (the open, or
    // a corrupt frame later) to `errors`, which the compiler puts in its log.
    using ImageOpener = std::function<std::unique_ptr<ImageReader>(const std::string& path, std::ostream& errors)>;

    // The entries are copied: the build works from the list as it was when it started.
    TilesetCompiler(std::vector<TilesetEntry> entries, CompilerHost& host);
    ~TilesetCompiler() override;

    // Where sources are read from and TILE files written to (with trailing
    // '/', or empty when the names are paths); by default the program's
    // "Tiles/" folder and the program folder.
    void setSourceFolder(std::string folder) { sourceFolder_ = std::move(folder); }
    void setOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }
    // Replaces openImage (tests and benchmarks feed pictures from memory).
    void setImageOpener(ImageOpener opener) { openImage_ = std::move(opener); }
    // The zlib level of the TILE files, by default the saved files' level 9;
    // a lower level writes the same tiles in more bytes, sooner (the fuzz
    // target, which would otherwise spend most of its time inside zlib).
    void setCompressionLevel(int level) { compressionLevel_ = level; }

    // Builds every entry. Returns false when Stop aborted the run (the
    // dialog's result -1); entries built before stay written.
    bool build();

    unsigned successCount() const { return successCount_; }
    unsigned errorCount() const { return errorCount_; }
    const std::string& logText() const { return logText_; }
    const CompilerProgress& progressState() const { return progress_; }

private:
    // Builds one entry; running out of memory fails that entry only.
    void buildEntry(const TilesetEntry& entry);
    void buildEntryWork(const TilesetEntry& entry);
    bool readSource(const TilesetEntry& entry, bool asMask);
    void autoMask();
    std::uint32_t writeTileset(const TilesetEntry& entry);
    void log(const std::string& line);
    void setProgress(int step, double fraction);

    // CompileFeedback
    void pump() override;
    void progress(int step, double fraction) override;

    std::vector<TilesetEntry> entries_;
    CompilerHost& host_;
    std::string sourceFolder_;
    std::string outputFolder_;
    ImageOpener openImage_;
    int compressionLevel_ = StreamCodec::FileCompressionLevel;
    CompilerProgress progress_;
    CompileWork work_;
    std::uint32_t estimatedTiles_ = 0; // for the progress of reading
    unsigned successCount_ = 0;
    unsigned errorCount_ = 0;
    std::string logText_;
};

} // namespace tsl
