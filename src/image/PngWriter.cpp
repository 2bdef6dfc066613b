#include "image/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <string>

namespace tsl {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng ends a failed call with a longjmp to the setjmp of the writing
// function; the message is kept for the exception thrown from there.
void failWrite(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The libpng write structures, freed however the write ends.
class PngWriteSession {
public:
    explicit PngWriteSession(std::vector<std::uint8_t>& out)
    {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, failWrite, ignoreWarning);
        if (!png_)
            throw std::runtime_error("PNG writer: out of memory");
        info_ = png_create_info_struct(png_);
        if (!info_) {
            png_destroy_write_struct(&png_, nullptr);
            throw std::runtime_error("PNG writer: out of memory");
        }
        png_set_write_fn(png_, &out, appendBytes, noFlush);
    }
    ~PngWriteSession() { png_destroy_write_struct(&png_, &info_); }
    PngWriteSession(const PngWriteSession&) = delete;
    PngWriteSession& operator=(const PngWriteSession&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    [[noreturn]] void fail() const { throw std::runtime_error("PNG writer: " + error_); }

private:
    std::string error_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

} // namespace

std::vector<std::uint8_t> writeIndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                          std::span<const std::uint8_t, 256 * 4> palette)
{
    if (width <= 0 || height <= 0 || indices.size() < std::size_t(width) * std::size_t(height))
        throw std::invalid_argument("PNG writer: picture size and pixels disagree");
    std::vector<std::uint8_t> out;
    PngWriteSession session(out);
    // Nothing between here and the libpng calls below owns memory that a
    // longjmp back here could leak.
    if (setjmp(png_jmpbuf(session.png())))
        session.fail();
    png_set_IHDR(session.png(), session.info(), png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2]};
    png_set_PLTE(session.png(), session.info(), colours, 256);
    png_byte alpha[1] = {0}; // entries past the table are opaque
    png_set_tRNS(session.png(), session.info(), alpha, 1, nullptr);
    png_write_info(session.png(), session.info());
    for (int y = 0; y < height; ++y)
        png_write_row(session.png(), const_cast<png_bytep>(indices.data() + std::size_t(y) * std::size_t(width)));
    png_write_end(session.png(), nullptr);
    return out;
}

std::vector<std::uint8_t> writeRgbaPng(int width, int height, const RgbaRowSource& rows)
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("PNG writer: empty picture");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    PngWriteSession session(out);
    if (setjmp(png_jmpbuf(session.png())))
        session.fail();
    png_set_IHDR(session.png(), session.info(), png_uint_32(width), png_uint_32(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A whole layer at 4 pixels is 16 million pixels: the default level and
    // filter search would take most of the render's time.
    const bool large = std::int64_t(width) * height > (std::int64_t{1} << 22);
    png_set_compression_level(session.png(), large ? 1 : 6);
    if (large)
        png_set_filter(session.png(), PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(session.png(), session.info());
    for (int y = 0; y < height; ++y) {
        rows(y, row.data());
        png_write_row(session.png(), row.data());
    }
    png_write_end(session.png(), nullptr);
    return out;
}

} // namespace tsl
