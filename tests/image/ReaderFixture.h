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
    std::unique_ptr<ImageReader> reader; // null when open failed
    std::string errors;                  // what went to the error stream
};

inline OpenedImage openAs(const std::string& name, const Bytes& bytes)
{
    std::ostringstream errors;
    std::unique_ptr<ImageReader> reader = makeImageReader(name, errors);
    if (!reader) {
        ADD_FAILURE() << "no reader for " << name;
        return {};
    }
    bool opened = reader->openBytes(name, bytes);
    return {opened ? std::move(reader) : nullptr, errors.str()};
}

inline std::string corruptText(const std::string& format, const std::string& name)
{
    return "The " + format + " file \"" + name + "\" is corrupt\n";
}

inline std::string unsupportedText(const std::string& format, const std::string& name)
{
    return "The " + format + " file format of " + name + " is not supported.\n";
}

// The reader's picture equals the source picture pixel by pixel.
inline void expectPicture(const ImageReader& reader, const Bytes& pixels, int width, int height)
{
    ASSERT_EQ(reader.width, width);
    ASSERT_EQ(reader.height, height);
    ASSERT_EQ(reader.pixels.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(reader.pixels[i], pixels[i]) << "pixel " << i % width << "," << i / width;
}

inline void expectPicture(const ImageReader& reader, const Picture& picture)
{
    expectPicture(reader, picture.pixels, picture.width, picture.height);
    EXPECT_EQ(reader.palette, picture.palette);
}

} // namespace tsl::test
