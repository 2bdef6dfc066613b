#pragma once
// Writers for the two source image formats the sample content is drawn in:
// ZSoft PCX and Windows BMP, 8 bits per pixel with a 256-colour palette. The
// content tools write the bundled tileset sources with them, and the image
// reader tests make their input from a known picture with the same code.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tsl::imagewrite {

using Bytes = std::vector<std::uint8_t>;

inline void putLe16(Bytes& b, std::size_t at, unsigned v) { b[at] = v & 0xFF; b[at + 1] = (v >> 8) & 0xFF; }
inline void putLe32(Bytes& b, std::size_t at, std::uint32_t v) { putLe16(b, at, v & 0xFFFF); putLe16(b, at + 2, v >> 16); }
inline void addLe16(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void addLe32(Bytes& b, std::uint32_t v) { addLe16(b, v & 0xFFFF); addLe16(b, v >> 16); }
inline void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// An 8-bit paletted picture: one palette index per pixel, top row first;
// the palette as R, G, B triples.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes pixels;
    std::array<std::uint8_t, 768> palette{};

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// ZSoft PCX version 5, one 8-bit plane, rows encoded one by one (runs of up
// to 63; bytes of 0xC0 and up always escaped), the 769-byte palette at the end.
Bytes encodePcx(const Picture& picture);

// RLE8 codes of one bitmap row: runs of three or more, literal stretches
// (absolute mode) of three or more, single pixels as runs of one.
void encodeRle8Row(Bytes& out, const std::uint8_t* row, int width);

enum class BmpKind { Uncompressed, Rle8EolOnEveryRow, Rle8NoEolOnTopRow };

// Windows DIB, 8 bits per pixel, 256-entry colour table, bottom row first.
// Rle8NoEolOnTopRow leaves out the end-of-line code before the end of bitmap,
// as some encoders do.
Bytes encodeBmp(const Picture& picture, BmpKind kind = BmpKind::Uncompressed);

// Writes the bytes to path; false (and errno set) when that fails.
bool writeBytes(const std::string& path, const Bytes& bytes);

} // namespace tsl::imagewrite
