/*
 * Turns the cell data of a TMX tile layer or chunk into exactly the requested number of 32-bit
 * gids, or into an empty vector with a one-line reason written to the caller's problem string.
 * readLayerData refuses a missing <data> element and the chunk and per-tile forms, then hands the
 * node to readChunkData. readChunkData either parses CSV or decodes base64, followed by zlib or
 * gzip inflation when the data is compressed. Binary cells are rebuilt as little-endian words, so
 * the result is the same on any host byte order.
 */
#include "tmx/TmxLayerData.h"

#include "tmx/Base64.h"

#include <zlib.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace tsl::tmx {

namespace {

// Commas and whitespace separate the numbers, and empty fields are skipped, so "1,2,,3" gives
// three cells. An overrun is caught before the push, so the vector never grows past count. A '-'
// or a value above 32 bits fails from_chars and is reported as not a number.
std::vector<std::uint32_t> readCsv(std::string_view text, std::size_t count, std::string& problem)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        while (at < end && (*at == ',' || *at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
        if (at == end)
            break;
        std::uint32_t gid = 0;
        const auto [next, error] = std::from_chars(at, end, gid);
        if (error != std::errc() || gids.size() == count) {
            problem = gids.size() == count ? "holds more cells than its size" : "holds a cell that is not a number";
            return {};
        }
        gids.push_back(gid);
        at = next;
    }
    // Too few cells is refused too, including an empty text when count is above zero.
    if (gids.size() != count) {
        problem = "holds fewer cells than its size";
        return {};
    }
    return gids;
}

// Inflates a zlib or gzip stream to exactly `size` bytes.
bool inflateExactly(const std::vector<std::uint8_t>& in, std::uint8_t* out, std::size_t size)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) // 32: a zlib or a gzip header
        return false;
    // zlib takes a non-const input pointer but only reads through it.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    stream.next_out = out;
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    // Both conditions are needed. A stream that would give more than size bytes stops with the
    // buffer full and no Z_STREAM_END. One that gives fewer ends early with total_out below size.
    const bool exact = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return exact;
}

} // namespace

std::vector<std::uint32_t> readLayerData(pugi::xml_node data, std::size_t count, std::string& problem)
{
    if (!data) {
        problem = "has no cell data";
        return {};
    }
    // Chunks belong to infinite maps and <tile> children to the XML cell form; neither is read
    // here.
    if (data.child("chunk") || data.child("tile")) {
        problem = "stores its cells in a form other than CSV or base64";
        return {};
    }
    return readChunkData(data, data, count, problem);
}

std::vector<std::uint32_t> readChunkData(pugi::xml_node data, pugi::xml_node cells, std::size_t count,
                                         std::string& problem)
{
    // Absent attributes read as empty strings, so a <data> with no encoding is refused below.
    const std::string_view encoding = data.attribute("encoding").as_string();
    const std::string_view compression = data.attribute("compression").as_string();
    if (encoding == "csv")
        return readCsv(cells.text().as_string(), count, problem);
    if (encoding != "base64") {
        problem = "stores its cells in a form other than CSV or base64";
        return {};
    }
    const std::optional<std::vector<std::uint8_t>> bytes = base64Decode(cells.text().as_string());
    if (!bytes) {
        problem = "holds damaged base64 data";
        return {};
    }
    // The vector is sized first so that both binary branches can write the raw bytes straight into
    // it.
    std::vector<std::uint32_t> gids(count);
    if (compression.empty()) {
        // Four bytes per cell: a 10 x 10 layer needs exactly 400 bytes.
        if (bytes->size() != count * 4) {
            problem = "holds a number of cells other than its size";
            return {};
        }
        std::memcpy(gids.data(), bytes->data(), bytes->size());
    } else if (compression == "zlib" || compression == "gzip") {
        // With no cells, the stream is not inflated at all.
        if (count > 0 && !inflateExactly(*bytes, reinterpret_cast<std::uint8_t*>(gids.data()), count * 4)) {
            problem = "holds damaged compressed data or a number of cells other than its size";
            return {};
        }
    } else {
        problem = "is compressed with " + std::string(compression) + ", which is not supported (save it uncompressed, or compressed with zlib or gzip)";
        return {};
    }
    // Each word is rebuilt from its own bytes in file order. On a little-endian host this leaves
    // the value unchanged; on a big-endian host it swaps it.
    for (std::uint32_t& gid : gids) // little-endian in the file
        gid = std::uint32_t(reinterpret_cast<const std::uint8_t*>(&gid)[0]) |
              std::uint32_t(reinterpret_cast<const std::uint8_t*>(&gid)[1]) << 8 |
              std::uint32_t(reinterpret_cast<const std::uint8_t*>(&gid)[2]) << 16 |
              std::uint32_t(reinterpret_cast<const std::uint8_t*>(&gid)[3]) << 24;
    return gids;
}

} // namespace tsl::tmx
