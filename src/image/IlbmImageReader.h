#pragma once
// DeluxePaint pictures in an IFF "FORM": planar "ILBM" and chunky "PBM ",
// 1 or 8 planes, uncompressed or byte-run compressed.
#include "image/ImageReader.h"

namespace tsl {

class IlbmImageReader : public ImageReader {
public:
    explicit IlbmImageReader(std::ostream& errors = std::cerr);

protected:
    bool parseFile() override;

private:
    struct BitmapHeader {
        bool seen = false;
        int planes = 0;
        int masking = 0;
        int compression = 0;
    };
    bool readBitmapHeader(ByteView chunk, BitmapHeader& header);
    bool readBody(ByteView chunk, const BitmapHeader& header, bool planar);
    // Expands byte-run data into exactly `out.size()` bytes; false when it runs out.
    static bool unpackByteRun(ByteView packed, std::vector<std::uint8_t>& out);
    void convertPlanar(const std::vector<std::uint8_t>& stored, const BitmapHeader& header);
};

} // namespace tsl
