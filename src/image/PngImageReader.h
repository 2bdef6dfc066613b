#pragma once
// PNG through libpng: 8-bit (or fewer bits, unpacked) paletted pictures, and
// grey ones read as a grey palette (index i = grey level i). True-colour and
// alpha pictures carry no palette indices to make tiles from: they are
// refused with a line that says how to save them instead. One frame.
#include "image/ImageReader.h"

namespace tsl {

class PngImageReader : public ImageReader {
public:
    explicit PngImageReader(std::ostream& errors = std::cerr);

protected:
    bool parseFile() override;

private:
    // What the decoder found; the texts are written by parseFile.
    enum class Result { Read, Corrupt, Reported, TooLarge, TrueColour, GreyAlpha, DeepGrey };
    Result decode(std::string& libraryMessage);
};

} // namespace tsl
