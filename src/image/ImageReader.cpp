/*
 * Implements the shared reader base. open reads the whole file, up to maxFileBytes, into fileData_
 * and hands it to the format's parseFile; openBytes does the same with bytes already in memory.
 * Every failure becomes one line on the error stream, written through corrupt, notSupported or
 * writeLine. allocatePixels checks width and height before it sizes pixels. makeImageReader picks
 * the reader by extension, and openImage makes that reader and opens it.
 */
#include "image/ImageReader.h"

#include "image/AnmImageReader.h"
#include "image/BmpImageReader.h"
#include "image/FlicImageReader.h"
#include "image/IlbmImageReader.h"
#include "image/PcxImageReader.h"
#include "image/PngImageReader.h"
#include "platform/FileError.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace tsl {

ImageReader::ImageReader(std::string name, std::ostream& errors)
    : formatName(std::move(name)), errors_(errors)
{
}

ImageReader::~ImageReader() = default;

void ImageReader::start(const std::string& filePath)
{
    path = filePath;
    // Set before any parsing, so every later message names the file, e.g. "ZSoft PCX file
    // \"a.pcx\"".
    description = formatName + " file \"" + path + "\"";
}

bool ImageReader::open(const std::string& filePath, bool reportOpenFailure)
{
    start(filePath);
    try {
        fileData_ = readFileBytes(path, maxFileBytes);
    } catch (const FileError& error) {
        // A file that can't be read always ends the open with false, but its reason is written
        // only when reportOpenFailure is set.
        if (reportOpenFailure)
            writeLine("The " + formatName + " file \"" + path + "\" couldn't be opened - "
                      + fileErrorReason(error.cause()));
        return false;
    }
    try {
        // An allocation failure anywhere in a format's parsing becomes one message and false
        // instead of an escaping exception.
        return parseFile();
    } catch (const std::bad_alloc&) {
        writeLine("The " + description + " needs more memory than there is");
        return false;
    }
}

bool ImageReader::openBytes(const std::string& filePath, std::vector<std::uint8_t> bytes)
{
    start(filePath);
    fileData_ = std::move(bytes);
    return parseFile();
}

bool ImageReader::parseFile()
{
    return false;
}

void ImageReader::nextFrame()
{
}

int ImageReader::frameCount() const
{
    return frameCountField_;
}

bool ImageReader::corrupt()
{
    writeLine("The " + description + " is corrupt");
    return false;
}

bool ImageReader::notSupported()
{
    writeLine("The " + formatName + " file format of " + path + " is not supported.");
    return false;
}

bool ImageReader::checkPictureSize()
{
    // Sides are checked before the product is taken, and the product is formed in 64 bits: 65535 ×
    // 65535 neither overflows nor passes, since it exceeds 2^24, and is refused as not supported.
    if (width <= 0 || height <= 0)
        return corrupt();
    if (std::int64_t{width} * height > maxPixels)
        return notSupported();
    return true;
}

bool ImageReader::allocatePixels(Clear clear)
{
    if (!checkPictureSize())
        return false;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (clear == Clear::Yes) {
        pixels.assign(size, 0);
    } else {
        // Without Clear::Yes the pixels are only resized; when marking is on they all start as
        // UnwrittenPixel so that a pixel the decoder misses stays visible.
        pixels.resize(size);
        if (markUnwrittenPixels_)
            std::fill(pixels.begin(), pixels.end(), UnwrittenPixel);
    }
    return true;
}

void ImageReader::writeLine(const std::string& text)
{
    // Each message is one line on the error stream, even for a path that
    // holds a line break.
    std::string line = text;
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    errors_ << line << '\n';
    errors_.flush();
}

std::unique_ptr<ImageReader> makeImageReader(const std::string& path, std::ostream& errors)
{
    if (path.size() < 4)
        return nullptr;
    // The last four characters, lowered, so "TILES.FLC" gives ".flc"; paths shorter than four
    // characters were already refused.
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".anm")
        return std::make_unique<AnmImageReader>(errors);
    if (extension == ".bmp")
        return std::make_unique<BmpImageReader>(errors);
    if (extension == ".lbm")
        return std::make_unique<IlbmImageReader>(errors);
    if (extension == ".pcx")
        return std::make_unique<PcxImageReader>(errors);
    if (extension == ".png")
        return std::make_unique<PngImageReader>(errors);
    if (extension == ".fli" || extension == ".flc")
        return std::make_unique<FlicImageReader>(errors);
    return nullptr;
}

std::unique_ptr<ImageReader> openImage(const std::string& path, bool reportOpenFailure, std::ostream& errors)
{
    std::unique_ptr<ImageReader> reader = makeImageReader(path, errors);
    // An unknown extension gives nullptr here with no message; a failed open has already written
    // its own.
    if (!reader || !reader->open(path, reportOpenFailure))
        return nullptr;
    return reader;
}

} // namespace tsl
