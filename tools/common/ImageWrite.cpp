// The PCX and BMP writers of the content tools and the image reader tests.
#include "ImageWrite.h"

#include <cstdio>

namespace tsl::imagewrite {

// ZSoft PCX version 5, one 8-bit plane, rows encoded one by one.
Bytes encodePcx(const Picture& p)
{
    // The 128-byte header starts zeroed; the bytes set give manufacturer, version, RLE encoding
    // and 8 bits per pixel, the inclusive bounds at 8 and 10 (hence width - 1), 72 dpi, one plane
    // at 65, bytes per line at 66 and palette type at 68.
    Bytes out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    putLe16(out, 8, p.width - 1);
    putLe16(out, 10, p.height - 1);
    putLe16(out, 12, 72);
    putLe16(out, 14, 72);
    out[65] = 1;
    putLe16(out, 66, p.width);
    putLe16(out, 68, 1);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width;) {
            const std::uint8_t v = p.at(x, y);
            int run = 1;
            // A run stops at 63, the most the low six bits of a 0xC0 | count byte can hold, and
            // never crosses into the next row.
            while (x + run < p.width && run < 63 && p.at(x + run, y) == v)
                ++run;
            // A lone byte below 0xC0 goes out raw; from 0xC0 up it would be read as a count, so it
            // becomes a run of one (0xC5 alone gives C1 C5).
            if (run > 1 || v >= 0xC0)
                out.push_back(static_cast<std::uint8_t>(0xC0 | run));
            out.push_back(v);
            x += run;
        }
    }
    // Marker byte 12 and then the 768 palette bytes make the 769-byte palette block.
    out.push_back(12);
    out.insert(out.end(), p.palette.begin(), p.palette.end());
    return out;
}

// RLE8 codes of one bitmap row: runs of three or more, literal stretches
// (absolute mode) of three or more, single pixels as runs of one.
void encodeRle8Row(Bytes& out, const std::uint8_t* row, int width)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        int literal = 0;
        // The literal stretch grows until three equal bytes start ahead; for row 1 2 3 3 3 it
        // stops at 2, giving 01 01 01 02, then the run gives 03 03.
        while (x + literal < width && literal < 255) {
            int ahead = 1;
            while (x + literal + ahead < width && ahead < 3 && row[x + literal + ahead] == row[x + literal])
                ++ahead;
            if (ahead >= 3)
                break;
            ++literal;
        }
        // Absolute mode needs a count of three or more, as 00 00, 00 01 and 00 02 are the
        // end-of-line, end-of-bitmap and delta codes.
        if (literal < 3) {
            for (int i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(literal));
            out.insert(out.end(), row + x, row + x + literal);
            // Absolute data is padded to an even length.
            if (literal & 1)
                out.push_back(0);
        }
        x += literal;
    }
}

// Windows DIB, 8 bits per pixel, 256-entry colour table, bottom row first.
Bytes encodeBmp(const Picture& p, BmpKind kind)
{
    // 14 bytes of file header plus the 40-byte info header; the 1024-byte colour table follows.
    Bytes out(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, 10, 54 + 1024);
    putLe32(out, 14, 40);
    putLe32(out, 18, static_cast<std::uint32_t>(p.width));
    putLe32(out, 22, static_cast<std::uint32_t>(p.height));
    putLe16(out, 26, 1);
    putLe16(out, 28, 8);
    // Compression 0 is uncompressed and 1 is RLE8.
    putLe32(out, 30, kind == BmpKind::Uncompressed ? 0 : 1);
    putLe32(out, 46, 256);
    // Each RGB triple becomes a B, G, R, reserved entry.
    for (int i = 0; i < 256; ++i) {
        out.push_back(p.palette[i * 3 + 2]);
        out.push_back(p.palette[i * 3 + 1]);
        out.push_back(p.palette[i * 3]);
        out.push_back(0);
    }
    for (int row = p.height - 1; row >= 0; --row) {
        const std::uint8_t* pixels = p.pixels.data() + static_cast<std::size_t>(row) * p.width;
        if (kind == BmpKind::Uncompressed) {
            out.insert(out.end(), pixels, pixels + p.width);
            // Rows are padded to a multiple of four bytes: width 5 gets 3 zero bytes.
            out.resize(out.size() + ((4 - p.width % 4) % 4), 0);
            continue;
        }
        encodeRle8Row(out, pixels, p.width);
        if (row > 0 || kind == BmpKind::Rle8EolOnEveryRow) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    // 00 01 ends the bitmap.
    if (kind != BmpKind::Uncompressed) {
        out.push_back(0);
        out.push_back(1);
    }
    // The file and image sizes are only known once the body is written.
    putLe32(out, 2, static_cast<std::uint32_t>(out.size()));
    putLe32(out, 34, static_cast<std::uint32_t>(out.size() - 54 - 1024));
    return out;
}

bool writeBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is checked too, since buffered data can fail to write on close.
    return std::fclose(file) == 0 && written;
}

} // namespace tsl::imagewrite
