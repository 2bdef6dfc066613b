#include "image/PngImageReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace tsl {

namespace {

constexpr std::size_t SignatureSize = 8;

// libpng reads through this; a read past the end is a libpng error, so a
// truncated file ends the decoding instead of reading beyond the bytes.
struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t length)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input->size - input->at)
        png_error(png, "the file ends inside the picture");
    std::memcpy(into, input->data + input->at, length);
    input->at += length;
}

struct ErrorState {
    std::string message;
};

void failRead(png_structp png, png_const_charp message)
{
    static_cast<ErrorState*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

} // namespace

PngImageReader::PngImageReader(std::ostream& errors) : ImageReader("PNG", errors) {}

bool PngImageReader::parseFile()
{
    std::string libraryMessage;
    switch (decode(libraryMessage)) {
    case Result::Read:
        return true;
    case Result::TooLarge:
        return notSupported();
    case Result::TrueColour:
        writeLine("The " + description + " holds true-colour pixels, not palette indices: save it as an 8-bit paletted PNG");
        return false;
    case Result::GreyAlpha:
        writeLine("The " + description + " holds grey pixels with an alpha channel: save it as an 8-bit paletted PNG");
        return false;
    case Result::DeepGrey:
        writeLine("The " + description + " holds 16-bit grey pixels: save it as an 8-bit paletted PNG");
        return false;
    case Result::Reported:
        return false;
    case Result::Corrupt:
        break;
    }
    return corrupt();
}

PngImageReader::Result PngImageReader::decode(std::string& libraryMessage)
{
    const ByteView data = file();
    if (data.size() < SignatureSize || png_sig_cmp(data.data(), 0, SignatureSize) != 0)
        return Result::Corrupt;
    ErrorState error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, failRead, ignoreWarning);
    if (!png)
        return Result::Corrupt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result::Corrupt;
    }
    MemoryInput input{data.data(), data.size(), 0};
    // Every object below that owns memory is a member or lives outside this
    // function, so the longjmp of a libpng error leaves nothing behind.
    volatile Result result = Result::Corrupt; // read again after a longjmp
    if (setjmp(png_jmpbuf(png))) {
        libraryMessage = error.message;
        png_destroy_read_struct(&png, &info, nullptr);
        return result;
    }
    // Ancillary chunks with a bad CRC are dropped by libpng; colour profiles
    // and the like do not matter to palette indices.
    png_set_read_fn(png, &input, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
        result = Result::TrueColour;
        png_longjmp(png, 1);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        result = Result::GreyAlpha;
        png_longjmp(png, 1);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && depth == 16) {
        result = Result::DeepGrey;
        png_longjmp(png, 1);
    }
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF || std::int64_t(w) * h > maxPixels) {
        result = Result::TooLarge;
        png_longjmp(png, 1);
    }
    width = int(w);
    height = int(h);
    bitsPerPixel = 8;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colours, &count))
            for (int i = 0; i < count && i < 256; ++i) {
                palette[std::size_t(i) * 3] = colours[i].red;
                palette[std::size_t(i) * 3 + 1] = colours[i].green;
                palette[std::size_t(i) * 3 + 2] = colours[i].blue;
            }
        if (depth < 8)
            png_set_packing(png); // one index a byte
    } else { // grey: the level is the index, its colour that grey on the full scale
        const int top = (1 << depth) - 1;
        for (int i = 0; i <= top; ++i)
            palette[std::size_t(i) * 3] = palette[std::size_t(i) * 3 + 1] = palette[std::size_t(i) * 3 + 2] =
                std::uint8_t(i * 255 / top);
        if (depth < 8)
            png_set_packing(png); // levels 0..2^depth-1 stay indices, as the file has them
    }
    // The transparency chunk only says which colours the painter hid; index
    // 0 is the transparent one for tiles, whatever the file says.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != w)
        png_longjmp(png, 1);
    if (!allocatePixels(Clear::NoDecoderWritesAll)) { // it has said why
        result = Result::Reported;
        png_longjmp(png, 1);
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, pixels.data() + std::size_t(y) * w, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Result::Read;
}

} // namespace tsl
