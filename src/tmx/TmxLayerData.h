#pragma once
// The cells of a TMX tile layer (<data>): CSV, or base64 of little-endian
// 32-bit gids, uncompressed or through zlib or gzip.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tsl::tmx {

// Exactly `count` gids, or an empty vector and the reason in `problem`.
std::vector<std::uint32_t> readLayerData(pugi::xml_node data, std::size_t count, std::string& problem);

// The cells of one chunk of an infinite map's layer: `cells` holds the text,
// `data` (its parent) says how it is encoded.
std::vector<std::uint32_t> readChunkData(pugi::xml_node data, pugi::xml_node cells, std::size_t count,
                                         std::string& problem);

} // namespace tsl::tmx
