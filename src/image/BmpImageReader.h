#pragma once
// Windows DIB (BMP): 8 bits per pixel with a 40-byte info header,
// uncompressed or RLE8, rows stored bottom row first.
#include "image/ImageReader.h"

namespace tsl {

class BmpImageReader : public ImageReader {
public:
    explicit BmpImageReader(std::ostream& errors = std::cerr);

protected:
    bool parseFile() override;

private:
    // Whether the file holds every row of an uncompressed picture of the header's size.
    bool holdsUncompressedRows(std::size_t pixelOffset) const;
    bool readUncompressed(std::size_t pixelOffset);
    // False when the codes contradict the picture (corrupt).
    bool decodeRle8(std::size_t pixelOffset);
    // Row `bitmapRow` counted from the bottom, as it lies in the top-down `pixels`.
    std::uint8_t* rowFromBottom(int bitmapRow)
    {
        return pixels.data() + static_cast<std::size_t>(height - 1 - bitmapRow) * static_cast<std::size_t>(width);
    }
};

} // namespace tsl
