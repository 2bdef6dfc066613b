#pragma once
// Autodesk FLIC animations (.fli, .flc): each frame is a list of chunks that
// change the picture and the palette of the frame before it.
#include "image/ImageReader.h"

namespace tsl {

class FlicImageReader : public ImageReader {
public:
    explicit FlicImageReader(std::ostream& errors = std::cerr);

    // Applies the next frame. A damaged frame (a frame or chunk that leaves
    // the file, a wrong frame magic, codes that run out or leave the picture)
    // is reported corrupt and changes neither `pixels` nor `palette`.
    void nextFrame() override;

    // The chunk types this reader applies; every other type is skipped.
    enum ChunkType : std::uint16_t {
        Palette256 = 4,
        WordDelta = 7,
        Palette64 = 11,
        Black = 13,
        ByteRun = 15,
        Copy = 16,
    };

protected:
    bool parseFile() override;

private:
    bool applyFrame(ByteView frame, std::uint16_t chunkCount);
    bool applyChunk(std::uint16_t type, ByteView data);
    bool applyPalette(ByteView data, int shift);
    bool applyByteRun(ByteView data);
    bool applyWordDelta(ByteView data);

    std::size_t readPosition_ = 0;
    int rowStride_ = 0;
    // The frame is built here and replaces `pixels` and `palette` only when
    // all of it was sound.
    PixelBuffer workPixels_;
    std::array<std::uint8_t, 768> workPalette_{};
};

} // namespace tsl
