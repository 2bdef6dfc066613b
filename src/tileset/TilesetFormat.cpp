/*
 * Defines the eight magic bytes that open a TILE header.
 */
#include "tileset/TilesetFormat.h"

namespace tsl {

const std::array<std::uint8_t, 8> TilesetMagic{'T', 'I', 'L', 'E', 0xDE, 0xAD, 0xBE, 0xAF};

} // namespace tsl
