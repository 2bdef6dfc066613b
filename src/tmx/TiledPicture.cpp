/*
 * Decodes a PNG held in memory into 8-bit RGBA pixels with libpng's simplified API. It refuses
 * pictures with a zero side, a side over 16384 pixels or more than 4096 x 4096 pixels before any
 * pixel buffer is allocated. On failure it returns nothing and sets `problem` to a phrase starting
 * with "is", for the caller to put after the file's name.
 */
#include "tmx/TiledPicture.h"

#include <png.h>

#include <cstdint>

namespace tsl::tmx {

namespace {
constexpr png_uint_32 MaxPictureSide = 16384;
// 64 MiB of pixels: a tileset of 16,384 tiles; more is no tileset a level can use.
constexpr std::uint64_t MaxPicturePixels = std::uint64_t(4096) * 4096;
}

std::optional<RgbaPicture> decodeTiledPicture(std::span<const std::uint8_t> png, std::string& problem)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        problem = std::string("is not a readable PNG picture (") + image.message + ")";
        return std::nullopt;
    }
    // The product is taken in 64 bits so two large sides cannot overflow: 16384 x 16384 passes the
    // side test but fails the pixel limit.
    if (image.width == 0 || image.height == 0 || image.width > MaxPictureSide || image.height > MaxPictureSide ||
        std::uint64_t(image.width) * image.height > MaxPicturePixels) {
        png_image_free(&image);
        problem = "is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                  " pixels; a tileset picture is at most 16384 pixels wide and high and holds at most 16,777,216 pixels";
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        problem = std::string("is a damaged PNG picture (") + image.message + ")";
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

} // namespace tsl::tmx
