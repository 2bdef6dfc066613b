#pragma once
// Turns the compiler's tiles into the bytes of a TILE file: distinct images,
// transparency records and masks (mirrored masks sharing the pool), range
// flags, the palette remap around the game's fixed colours, stream 1 in one
// piece and streams 2 to 4 compressed step by step with progress.
#include "codec/StreamCodec.h"
#include "tileset/CompileWork.h"

#include <string>
#include <vector>

namespace tsl {

// Builds the whole file; work.colourUsage and work.unremappedCount are filled
// on the way. The caller writes the bytes to disk. The zlib level changes
// only the compressed bytes, not what they hold.
std::vector<std::uint8_t> buildTilesetFile(CompileWork& work, const std::string& description,
                                           bool remapFixedColours, CompileFeedback& feedback,
                                           int compressionLevel = StreamCodec::FileCompressionLevel);

} // namespace tsl
