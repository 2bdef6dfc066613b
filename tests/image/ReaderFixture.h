#pragma once
// Opens bytes made by a test through the reader that the name's extension
// chooses, capturing the error stream.
#include "image/ImageReader.h"
#include "support/ImageEncoders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace tsl::test {

struct OpenedImage {
    std::unique_ptr<std::ostringstream> stream = std::make_unique<std::ostringstream>(); // outlives the reader
    std::unique_ptr<ImageReader> reader; // null when open failed

    // What went to the error stream so far.
    std::string errors() const { return stream->str(); }
};

inline OpenedImage openAs(const std::string& name, const Bytes& bytes)
{
    OpenedImage opened;
    opened.reader = makeImageReader(name, *opened.stream);
    if (!opened.reader) {
        ADD_FAILURE() << "no reader for " << name;
        return opened;
    }
    if (!opened.reader->openBytes(name, bytes))
        opened.reader.reset();
    return opened;
}

inline std::string corruptText(const std::string& format, const std::string& name)
{
    return "The " + format + " file \"" + name + "\" is corrupt\n";
}

inline std::string unsupportedText(const std::string& format, const std::string& name)
{
    return "The " + format + " file format of " + name + " is not supported.\n";
}

// Opens a bad file under `name` and expects it refused with the one line
// that says why: corrupt, or a format the reader does not support.
inline void expectRefused(const std::string& format, const std::string& name, const Bytes& file, bool corrupt,
                          const std::string& what)
{
    OpenedImage opened = openAs(name, file);
    EXPECT_EQ(opened.reader, nullptr) << what;
    EXPECT_EQ(opened.errors(), corrupt ? corruptText(format, name) : unsupportedText(format, name)) << what;
}

// The reader's picture equals the source picture pixel by pixel.
inline void expectPicture(const ImageReader& reader, const Bytes& pixels, int width, int height)
{
    ASSERT_EQ(reader.width, width);
    ASSERT_EQ(reader.height, height);
    ASSERT_EQ(reader.pixels.size(), pixels.size());
    if (std::equal(pixels.begin(), pixels.end(), reader.pixels.begin()))
        return;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(reader.pixels[i], pixels[i]) << "pixel " << i % width << "," << i / width;
}

inline void expectPicture(const ImageReader& reader, const Picture& picture)
{
    expectPicture(reader, picture.pixels, picture.width, picture.height);
    EXPECT_EQ(reader.palette, picture.palette);
}

// The reader's pixels as plain bytes, for comparisons.
inline Bytes pixelsOf(const ImageReader& reader)
{
    return Bytes(reader.pixels.begin(), reader.pixels.end());
}

} // namespace tsl::test
