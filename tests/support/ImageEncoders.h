#pragma once
// Small encoders of our own for the image formats the readers accept, used
// by the reader tests to make their input from a known picture. They write
// what ordinary encoders write: runs within rows, each format's usual
// headers; nothing here reads files. PCX and BMP come from the writers the
// content tools draw the bundled tileset sources with.
#include "ImageWrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tsl::test {

using imagewrite::addLe16;
using imagewrite::addLe32;
using imagewrite::append;
using imagewrite::BmpKind;
using imagewrite::Bytes;
using imagewrite::encodeBmp;
using imagewrite::encodePcx;
using imagewrite::encodeRle8Row;
using imagewrite::Picture;
using imagewrite::putLe16;
using imagewrite::putLe32;

inline void putBe16(Bytes& b, std::size_t at, unsigned v) { b[at] = (v >> 8) & 0xFF; b[at + 1] = v & 0xFF; }
inline void putBe32(Bytes& b, std::size_t at, std::uint32_t v) { putBe16(b, at, v >> 16); putBe16(b, at + 2, v & 0xFFFF); }
inline void addBe16(Bytes& b, unsigned v) { b.push_back((v >> 8) & 0xFF); b.push_back(v & 0xFF); }
inline void addBe32(Bytes& b, std::uint32_t v) { addBe16(b, v >> 16); addBe16(b, v & 0xFFFF); }
inline void addText(Bytes& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

// A picture drawn like a tileset source: 32 × 32 cells, each flat, striped,
// a gradient or a speckled texture, with indices over the whole 0-255 range
// (so PCX has to escape bytes of 0xC0 and up). `seed` varies the cells.
inline Picture makePicture(int width, int height, unsigned seed = 1)
{
    Picture picture{width, height, Bytes(static_cast<std::size_t>(width) * height), {}};
    for (int i = 0; i < 256; ++i) {
        picture.palette[i * 3] = static_cast<std::uint8_t>(i);
        picture.palette[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
        picture.palette[i * 3 + 2] = static_cast<std::uint8_t>(i * 7);
    }
    std::uint32_t noise = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned cell = static_cast<unsigned>((y / 32) * ((width + 31) / 32) + x / 32) + seed * 7;
            const unsigned base = (cell * 37) & 0xFF;
            std::uint8_t value;
            noise = noise * 1103515245u + 12345u;
            switch (cell % 4) {
            case 0: value = static_cast<std::uint8_t>(base); break;
            case 1: value = static_cast<std::uint8_t>(base + ((y % 32) / 4) * 3); break;
            case 2: value = static_cast<std::uint8_t>(base + (x % 32) / 2); break;
            default: value = static_cast<std::uint8_t>((noise >> 24) % 3 == 0 ? base + (noise >> 16) % 8 : base); break;
            }
            picture.pixels[static_cast<std::size_t>(y) * width + x] = value;
        }
    }
    return picture;
}

// A tall tileset source as artists draw them, for the decoding benchmarks:
// 32 × 32 cells of which three in eight hold a shaded, outlined sprite on the
// transparent index 0, two are flat or shaded top to bottom, two a speckled
// texture and one shaded left to right. Palette as makePicture.
inline Picture makeTilesetPicture(int width, int height)
{
    Picture picture = makePicture(1, 1);
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t cell = static_cast<std::uint32_t>((y / 32) * ((width + 31) / 32) + x / 32);
            const std::uint32_t hash = cell * 2654435761u >> 7;
            const int base = 16 + static_cast<int>(hash % 200);
            const int cx = x % 32 - 16, cy = y % 32 - 16;
            noise = noise * 1103515245u + 12345u;
            int value;
            switch (hash % 8) {
            case 0: case 1: case 2: { // a sprite: outline, bands of shading
                const int reach = cx * cx + cy * cy * 2;
                if (reach > 220)
                    value = 0;
                else if (reach > 180)
                    value = 15;
                else
                    value = base + cx * cx / 40 + (cy < -6 ? 1 : 0);
                break;
            }
            case 3: value = base; break;
            case 4: value = base + (y % 32) / 4; break;
            case 5: case 6: value = (noise >> 24) % 3 == 0 ? base + static_cast<int>((noise >> 16) % 6) : base; break;
            default: value = base + (x % 32) / 4; break;
            }
            picture.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(value);
        }
    }
    return picture;
}

// ByteRun1 of one stored row: repeats of three or more, literals otherwise.
inline void encodeByteRun(Bytes& out, const std::uint8_t* row, std::size_t length)
{
    std::size_t x = 0;
    while (x < length) {
        std::size_t run = 1;
        while (x + run < length && run < 128 && row[x + run] == row[x])
            ++run;
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        std::size_t literal = 0;
        while (x + literal < length && literal < 128) {
            if (x + literal + 2 < length && row[x + literal] == row[x + literal + 1]
                && row[x + literal] == row[x + literal + 2])
                break;
            ++literal;
        }
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), row + x, row + x + literal);
        x += literal;
    }
}

struct IlbmOptions {
    bool planar = true;
    bool byteRun = true;
    int planes = 8;      // planar only; chunky forms store one byte per pixel
    bool maskPlane = false;
};

// An IFF FORM with BMHD, CMAP and BODY, as DeluxePaint writes it.
inline Bytes encodeIlbm(const Picture& p, IlbmOptions options = {})
{
    const std::size_t planeRow = ((static_cast<std::size_t>(p.width) + 7) / 8 + 1) & ~std::size_t{1};
    Bytes body;
    for (int y = 0; y < p.height; ++y) {
        Bytes stored;
        if (options.planar) {
            const int planeRows = options.planes + (options.maskPlane ? 1 : 0);
            stored.assign(planeRow * planeRows, 0);
            for (int plane = 0; plane < options.planes; ++plane)
                for (int x = 0; x < p.width; ++x)
                    if ((p.at(x, y) >> plane) & 1)
                        stored[plane * planeRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            if (options.maskPlane)
                std::fill(stored.end() - static_cast<std::ptrdiff_t>(planeRow), stored.end(), 0xFF);
        } else {
            stored.assign(p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width,
                          p.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * p.width);
            if (stored.size() & 1)
                stored.push_back(0);
        }
        if (options.byteRun)
            encodeByteRun(body, stored.data(), stored.size());
        else
            append(body, stored);
    }
    Bytes out;
    addText(out, "FORM");
    addBe32(out, 0);
    addText(out, options.planar ? "ILBM" : "PBM ");
    addText(out, "BMHD");
    addBe32(out, 20);
    addBe16(out, p.width);
    addBe16(out, p.height);
    addBe32(out, 0);
    out.push_back(static_cast<std::uint8_t>(options.planar ? options.planes : 8));
    out.push_back(options.maskPlane ? 1 : 0);
    out.push_back(options.byteRun ? 1 : 0);
    out.push_back(0);
    addBe16(out, 0);
    out.push_back(10);
    out.push_back(11);
    addBe16(out, p.width);
    addBe16(out, p.height);
    addText(out, "CMAP");
    addBe32(out, 768);
    out.insert(out.end(), p.palette.begin(), p.palette.end());
    addText(out, "BODY");
    addBe32(out, static_cast<std::uint32_t>(body.size()));
    append(out, body);
    if (body.size() & 1)
        out.push_back(0);
    putBe32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

// The ANM delta codes that turn `before` into `after` (both 320 × 200).
inline Bytes encodeAnmDelta(const Bytes& before, const Bytes& after)
{
    Bytes codes;
    std::size_t at = 0;
    const std::size_t end = after.size();
    while (at < end) {
        std::size_t same = 0;
        while (at + same < end && before[at + same] == after[at + same])
            ++same;
        if (at + same == end)
            break;
        at += same;
        while (same > 0) {
            const std::size_t piece = std::min<std::size_t>(same, 0x7FFF);
            if (piece < 128) {
                codes.push_back(static_cast<std::uint8_t>(128 + piece));
            } else {
                codes.push_back(128);
                addLe16(codes, static_cast<unsigned>(piece));
            }
            same -= piece;
        }
        std::size_t run = 1;
        while (at + run < end && run < 0x3FFF && after[at + run] == after[at])
            ++run;
        if (run >= 4) {
            if (run < 256) {
                codes.push_back(0);
                codes.push_back(static_cast<std::uint8_t>(run));
            } else {
                codes.push_back(128);
                addLe16(codes, static_cast<unsigned>(0xC000 + run));
            }
            codes.push_back(after[at]);
            at += run;
            continue;
        }
        std::size_t literal = 0;
        while (at + literal < end && literal < 127 && before[at + literal] != after[at + literal]) {
            if (at + literal + 3 < end && after[at + literal] == after[at + literal + 1]
                && after[at + literal] == after[at + literal + 2] && after[at + literal] == after[at + literal + 3])
                break;
            ++literal;
        }
        literal = std::max<std::size_t>(literal, 1);
        codes.push_back(static_cast<std::uint8_t>(literal));
        codes.insert(codes.end(), after.begin() + static_cast<std::ptrdiff_t>(at),
                     after.begin() + static_cast<std::ptrdiff_t>(at + literal));
        at += literal;
    }
    codes.push_back(128);
    addLe16(codes, 0);
    return codes;
}

// A DeluxePaint Animation of 320 × 200 frames from its records (each a
// record header and delta codes): header, palette, the large page table and
// pages of up to `recordsPerPage` records. The header's frame count is the
// number of records, the last of which is the loop delta when `hasLastDelta`.
inline Bytes anmFromRecords(const std::vector<Bytes>& records, const std::array<std::uint8_t, 768>& palette,
                            bool hasLastDelta, std::size_t recordsPerPage = 256)
{
    Bytes out(2816, 0);
    std::memcpy(out.data(), "LPF ", 4);
    putLe16(out, 4, 256);
    putLe32(out, 8, static_cast<std::uint32_t>(records.size()));
    putLe16(out, 12, 256);
    putLe16(out, 14, 1280);
    std::memcpy(out.data() + 16, "ANIM", 4);
    putLe16(out, 20, 320);
    putLe16(out, 22, 200);
    out[26] = hasLastDelta ? 1 : 0;
    out[27] = hasLastDelta ? 1 : 0;
    out[29] = 1;
    out[31] = 1;
    putLe32(out, 64, static_cast<std::uint32_t>(records.size()));
    putLe16(out, 68, 15);
    for (int i = 0; i < 256; ++i) {
        out[256 + i * 4] = palette[i * 3 + 2];
        out[256 + i * 4 + 1] = palette[i * 3 + 1];
        out[256 + i * 4 + 2] = palette[i * 3];
    }
    int pageCount = 0;
    for (std::size_t first = 0; first < records.size(); first += recordsPerPage, ++pageCount) {
        const std::size_t count = std::min(recordsPerPage, records.size() - first);
        Bytes page;
        std::size_t bytes = 0;
        for (std::size_t r = first; r < first + count; ++r)
            bytes += records[r].size();
        addLe16(page, static_cast<unsigned>(first));
        addLe16(page, static_cast<unsigned>(count));
        addLe16(page, static_cast<unsigned>(bytes));
        addLe16(page, 0);
        for (std::size_t r = first; r < first + count; ++r)
            addLe16(page, static_cast<unsigned>(records[r].size()));
        for (std::size_t r = first; r < first + count; ++r)
            append(page, records[r]);
        if (first + count < records.size())
            page.resize(65536, 0); // the last page need not fill its 64 KiB
        append(out, page);
        putLe16(out, 1280 + pageCount * 6, static_cast<unsigned>(first));
        putLe16(out, 1280 + pageCount * 6 + 2, static_cast<unsigned>(count));
        putLe16(out, 1280 + pageCount * 6 + 4, static_cast<unsigned>(bytes));
    }
    putLe16(out, 6, static_cast<unsigned>(pageCount));
    return out;
}

// An animation of the frames, each record the delta from the frame before
// it (the first from a black picture); with `hasLastDelta` the record that
// leads from the last frame back to the first is appended.
inline Bytes encodeAnm(const std::vector<Bytes>& frames, const std::array<std::uint8_t, 768>& palette,
                       bool hasLastDelta = true, std::size_t recordsPerPage = 256)
{
    std::vector<Bytes> records;
    Bytes previous(320 * 200, 0);
    for (const Bytes& frame : frames) {
        Bytes record = {'B', 0, 0, 0};
        append(record, encodeAnmDelta(previous, frame));
        records.push_back(record);
        previous = frame;
    }
    if (hasLastDelta && !frames.empty()) {
        Bytes record = {'B', 0, 0, 0};
        append(record, encodeAnmDelta(previous, frames.front()));
        records.push_back(record);
    }
    return anmFromRecords(records, palette, hasLastDelta, recordsPerPage);
}

// One FLIC chunk: size, type, data.
inline Bytes flicChunk(unsigned type, const Bytes& data)
{
    Bytes chunk;
    addLe32(chunk, static_cast<std::uint32_t>(data.size() + 6));
    addLe16(chunk, type);
    append(chunk, data);
    return chunk;
}

// One FLIC frame: the 16-byte frame header and its chunks.
inline Bytes flicFrame(const std::vector<Bytes>& chunks)
{
    Bytes frame;
    std::size_t size = 16;
    for (const Bytes& chunk : chunks)
        size += chunk.size();
    addLe32(frame, static_cast<std::uint32_t>(size));
    addLe16(frame, 0xF1FA);
    addLe16(frame, static_cast<unsigned>(chunks.size()));
    frame.resize(16, 0);
    for (const Bytes& chunk : chunks)
        append(frame, chunk);
    return frame;
}

// The 128-byte FLIC header (type 0xAF12 = FLC) followed by the frames.
inline Bytes flicFile(int width, int height, int frameCount, const std::vector<Bytes>& frames,
                      unsigned type = 0xAF12, unsigned depth = 8)
{
    Bytes out(128, 0);
    putLe16(out, 4, type);
    putLe16(out, 6, static_cast<unsigned>(frameCount));
    putLe16(out, 8, static_cast<unsigned>(width));
    putLe16(out, 10, static_cast<unsigned>(height));
    putLe16(out, 12, depth);
    putLe32(out, 16, 70);
    putLe32(out, 80, 128);
    for (const Bytes& frame : frames)
        append(out, frame);
    putLe32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

// A 256-level palette chunk's data: one packet of all 256 entries.
inline Bytes flicPalette256(const std::array<std::uint8_t, 768>& palette)
{
    Bytes data;
    addLe16(data, 1);
    data.push_back(0);
    data.push_back(0);
    data.insert(data.end(), palette.begin(), palette.end());
    return data;
}

// Byte-run (type 15) data of a whole picture.
inline Bytes flicByteRun(const Bytes& pixels, int width, int height)
{
    Bytes data;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        Bytes packets;
        unsigned count = 0;
        for (int x = 0; x < width;) {
            int run = 1;
            while (x + run < width && run < 127 && row[x + run] == row[x])
                ++run;
            if (run >= 3) {
                packets.push_back(static_cast<std::uint8_t>(run));
                packets.push_back(row[x]);
                x += run;
            } else {
                int literal = 0;
                while (x + literal < width && literal < 128
                       && !(x + literal + 2 < width && row[x + literal] == row[x + literal + 1]
                            && row[x + literal] == row[x + literal + 2]))
                    ++literal;
                packets.push_back(static_cast<std::uint8_t>(-literal));
                packets.insert(packets.end(), row + x, row + x + literal);
                x += literal;
            }
            ++count;
        }
        data.push_back(static_cast<std::uint8_t>(count)); // fits for rows of up to 255 packets
        append(data, packets);
    }
    return data;
}

// Word-oriented delta (type 7) data from `before` to `after`; width even.
inline Bytes flicWordDelta(const Bytes& before, const Bytes& after, int width, int height)
{
    Bytes data;
    addLe16(data, 0);
    unsigned lines = 0;
    int skippedRows = 0;
    const int words = width / 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* was = before.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* row = after.data() + static_cast<std::size_t>(y) * width;
        auto same = [&](int w) { return was[2 * w] == row[2 * w] && was[2 * w + 1] == row[2 * w + 1]; };
        auto wordAt = [&](int w) { return static_cast<unsigned>(row[2 * w] | row[2 * w + 1] << 8); };
        Bytes packets;
        unsigned packetCount = 0;
        int w = 0;
        int column = 0; // in words, where the last packet left the position
        while (w < words) {
            while (w < words && same(w))
                ++w;
            if (w == words)
                break;
            int skip = (w - column) * 2;
            while (skip > 255) {
                packets.push_back(254);
                packets.push_back(0);
                ++packetCount;
                skip -= 254;
            }
            int run = 1;
            while (w + run < words && run < 128 && wordAt(w + run) == wordAt(w))
                ++run;
            packets.push_back(static_cast<std::uint8_t>(skip));
            if (run >= 3) {
                packets.push_back(static_cast<std::uint8_t>(-run));
                addLe16(packets, wordAt(w));
            } else {
                int literal = 0;
                while (w + literal < words && literal < 127 && !same(w + literal))
                    ++literal;
                packets.push_back(static_cast<std::uint8_t>(literal));
                packets.insert(packets.end(), row + 2 * w, row + 2 * (w + literal));
                run = literal;
            }
            ++packetCount;
            w += run;
            column = w;
        }
        if (packetCount == 0) {
            ++skippedRows;
            continue;
        }
        if (skippedRows > 0)
            addLe16(data, static_cast<unsigned>(-skippedRows) & 0xFFFF);
        skippedRows = 0;
        addLe16(data, packetCount);
        append(data, packets);
        ++lines;
    }
    putLe16(data, 0, lines);
    if (data.size() & 1)
        data.push_back(0);
    return data;
}

// An FLC animation of the frames (each width × height): the first frame
// carries the palette and a byte-run picture, every later frame the word
// delta from the one before it.
inline Bytes encodeFlc(const std::vector<Bytes>& frames, int width, int height,
                       const std::array<std::uint8_t, 768>& palette)
{
    std::vector<Bytes> encoded;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i == 0) {
            encoded.push_back(flicFrame({flicChunk(4, flicPalette256(palette)),
                                         flicChunk(15, flicByteRun(frames[0], width, height))}));
        } else {
            encoded.push_back(flicFrame({flicChunk(7, flicWordDelta(frames[i - 1], frames[i], width, height))}));
        }
    }
    return flicFile(width, height, static_cast<int>(frames.size()), encoded);
}

} // namespace tsl::test
