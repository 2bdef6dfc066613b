#include "tmx/TiledPicture.h"

#include <png.h>

namespace tsl::tmx {

namespace {
constexpr png_uint_32 MaxPictureSide = 16384;
}

std::optional<RgbaPicture> decodeTiledPicture(std::span<const std::uint8_t> png, std::string& problem)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        problem = std::string("is not a readable PNG picture (") + image.message + ")";
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > MaxPictureSide || image.height > MaxPictureSide) {
        png_image_free(&image);
        problem = "is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                  " pixels; a tileset picture is at most 16384 pixels wide and high";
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
