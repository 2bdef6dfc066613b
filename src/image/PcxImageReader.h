#pragma once
// ZSoft PCX: version 5, run-length encoded, one plane of 8 bits per pixel,
// with the 256-colour palette at the end of the file.
#include "image/ImageReader.h"

namespace tsl {

class PcxImageReader : public ImageReader {
public:
    explicit PcxImageReader(std::ostream& errors = std::cerr);

protected:
    bool parseFile() override;

private:
    // Decodes the run-length stream into `pixels`; false when it runs out.
    bool decodeRuns(ByteView runs);
};

} // namespace tsl
