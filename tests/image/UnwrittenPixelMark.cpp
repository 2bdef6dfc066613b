// Every test of this binary checks decoded pixels: a pixel a decoder fails to
// write must show as ImageReader::UnwrittenPixel in any build type, not pass
// as the 0 that fresh memory often holds.
#include "image/ImageReader.h"

#include <gtest/gtest.h>

namespace {

class UnwrittenPixelMark : public ::testing::Environment {
public:
    void SetUp() override { tsl::ImageReader::markUnwrittenPixels(true); }
    void TearDown() override { tsl::ImageReader::markUnwrittenPixels(false); }
};

const auto* const mark = ::testing::AddGlobalTestEnvironment(new UnwrittenPixelMark);

} // namespace
