#pragma once
// DeluxePaint Animation (ANM): a large-page file ("LPF ") of 320 × 200
// frames, each record a delta onto the frame before it.
//
// Two choices of this reader:
// - frameCount is the header's number of frames minus twice has-last-delta,
//   plus 1. With has-last-delta 0 that is one frame more than the file holds;
//   the frame past the last one has no record, and asking for it repeats the
//   last picture without any message (the file is not at fault). A number
//   of frames that is negative as a signed field, or that leaves a frame
//   count below 0 or past an int, makes the file corrupt.
// - A damaged large page or record (a table or record that leaves the file,
//   codes that run out or leave the picture) is reported corrupt: the corrupt
//   text is written, frameCorrupt() is true and the picture stays the
//   previous frame. The next frame is still tried.
#include "image/ImageReader.h"

#include <array>

namespace tsl {

class AnmImageReader : public ImageReader {
public:
    explicit AnmImageReader(std::ostream& errors = std::cerr);

    void nextFrame() override;
    int frameCount() const override;

    static constexpr int frameWidth = 320;
    static constexpr int frameHeight = 200;

protected:
    bool parseFile() override;

private:
    struct LargePage {
        std::uint16_t baseRecord = 0;
        std::uint16_t recordCount = 0;
        std::uint16_t byteCount = 0;
    };
    // The page's records: where its record size table and its first record lie.
    struct LoadedPage {
        std::size_t sizeTable = 0;
        std::size_t firstRecord = 0;
        std::uint16_t recordCount = 0;
    };

    // -1 when no page holds the frame's record.
    int pageOfFrame(int frame) const;
    bool loadPage(int page);
    // Applies the frame's record to `work`; false when the page or record is damaged.
    bool decodeFrame(int frame, int page, PixelBuffer& work);
    static bool applyDelta(ByteView codes, PixelBuffer& picture);

    int framesField_ = 0;
    std::uint8_t hasLastDelta_ = 0;
    int largePageCount_ = 0;
    std::array<LargePage, 256> largePages_{};
    int loadedPage_ = -1;
    LoadedPage page_;
    PixelBuffer work_;
};

} // namespace tsl
