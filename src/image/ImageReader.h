#pragma once
// The frame shared by the readers of paletted 8-bit source pictures that the
// tileset compiler builds tilesets from (PCX, BMP, ILBM/PBM, ANM, FLI/FLC).
//
// A reader is made and opened by `openImage`; its user then calls `nextFrame`
// once before reading each frame (the first one included) and reads `width`,
// `height`, `palette` and `pixels` directly. Failures are written as one line
// to the error stream; a reader never shows a message box.
#include "platform/ByteView.h"
#include "platform/UninitializedAllocator.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tsl {

// A frame's palette indices: height rows of width bytes, top row first.
using PixelBuffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

class ImageReader {
public:
    ImageReader(std::string formatName, std::ostream& errors);
    virtual ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // Reads the file and its header; single-image formats also decode their
    // picture here. Writes one failure text and returns false on failure.
    virtual bool open(const std::string& path, bool reportOpenFailure);
    // Makes the next frame current. A frame whose data contradicts the format
    // is not applied: `pixels` and `palette` keep the frame before it, the
    // corrupt text is written and `frameCorrupt` tells the user so.
    virtual void nextFrame();
    virtual int frameCount() const;

    // Opens bytes already in memory as if they had been read from `path`
    // (the fuzz targets and benchmarks read no files).
    bool openBytes(const std::string& path, std::vector<std::uint8_t> bytes);

    // True when the latest nextFrame met a corrupt frame and left the picture as it was.
    bool frameCorrupt() const { return frameCorrupt_; }
    // Index of the latest frame asked for; -1 before the first frame of an animation.
    int currentFrame() const { return currentFrame_; }
    std::size_t fileSize() const { return fileData_.size(); }

    // Read directly by the reader's user after each nextFrame.
    std::string formatName;
    std::string path;
    std::string description; // "<format name> file \"<path>\"", used in messages
    PixelBuffer pixels; // height rows of width palette indices, top row first
    std::array<std::uint8_t, 768> palette{}; // 256 × red, green, blue
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;

    // Pictures past this many pixels are refused as not supported: a few
    // header bytes must not make a reader allocate gigabytes.
    static constexpr std::int64_t maxPixels = std::int64_t{1} << 24;
    // Files past this many bytes are not read at all. A picture at the pixel
    // limit takes at most two bytes a pixel in any of these formats (a
    // run-length worst case); as much again leaves room for the later frames
    // of an animation.
    static constexpr std::uint64_t maxFileBytes = 4 * maxPixels;

    // The tests that check decoded pixels turn this on, whatever the build
    // type: the pixels of a decoder that says it writes every one then start
    // as UnwrittenPixel, so a pixel it misses shows instead of passing as the
    // 0 of fresh memory. Off by default, where the fill would be wasted work.
    static constexpr std::uint8_t UnwrittenPixel = 0xCD;
    static void markUnwrittenPixels(bool on) { markUnwrittenPixels_ = on; }

protected:
    // Parses fileData_ after it has been read: header, and the picture of
    // single-image formats. The base knows no format and refuses.
    virtual bool parseFile();

    ByteView file() const { return {fileData_.data(), fileData_.size()}; }

    // The failure texts; each returns false so a reader can `return corrupt();`.
    bool corrupt();
    bool notSupported();
    // Sizes `pixels` for width × height when the size is sound: a
    // non-positive side is corrupt, too many pixels not supported. The
    // pixels are cleared to 0 unless the decoder says it writes every one.
    // The size rules of allocatePixels without the allocation, for a reader
    // that can tell before allocating that the file is too short for its picture.
    bool checkPictureSize();
    enum class Clear { Yes, NoDecoderWritesAll };
    bool allocatePixels(Clear clear = Clear::Yes);

    void writeLine(const std::string& text);

    std::vector<std::uint8_t> fileData_;
    int currentFrame_ = 0;
    int frameCountField_ = 1;
    bool frameCorrupt_ = false;

private:
    // Stores the path and the description built from it.
    void start(const std::string& path);

    std::ostream& errors_;
    static inline bool markUnwrittenPixels_ = false;
};

// Chooses the reader by the path's last four characters (ignoring case) and
// opens the file. Returns nothing, without a message, for an unknown
// extension; returns nothing after the reader's one-line message when the
// file cannot be read (the open failure only when `reportOpenFailure`).
std::unique_ptr<ImageReader> openImage(const std::string& path, bool reportOpenFailure,
                                       std::ostream& errors = std::cerr);

// The reader for a path's extension, not yet opened; nullptr when unknown.
std::unique_ptr<ImageReader> makeImageReader(const std::string& path, std::ostream& errors = std::cerr);

} // namespace tsl
