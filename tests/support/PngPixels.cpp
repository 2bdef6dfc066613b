/*
 * Reads a PNG through libpng's simplified API, asking it to convert to 8-bit RGBA; on any failure
 * the returned picture keeps zero size and empty rgba.
 */
#include "support/PngPixels.h"

#include <png.h>

#include <cstring>

namespace tsl::test {

RgbaPicture readPng(const std::string& path)
{
    RgbaPicture picture;
    png_image image;
    // The simplified API needs the struct zeroed and its version set before begin_read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(pixels);
    return picture;
}

} // namespace tsl::test
