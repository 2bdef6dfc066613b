// Copying a composed cell into a view's frame buffer: clipping, the inverted
// copy of selected cells, and 16-bit frames.
#include "drawing/CellBlit.h"
#include "drawing/DibSurface.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(CellBlitTest, CopiesTheCornerSquareClippedAndInvertedAtEitherDepth)
{
    test::ScriptedPrompter prompter;
    DibSurface cell(prompter);
    ASSERT_TRUE(cell.create(32, 32, 32));
    cell.fill({0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cell.row32(y)[x] = pixel32(Rgb{std::uint8_t(8 * x), std::uint8_t(8 * y), 200});

    struct Case {
        int depth;
        RasterOp op;
    };
    for (const Case c : {Case{32, RasterOp::Copy}, Case{32, RasterOp::Invert}, Case{16, RasterOp::Copy},
                         Case{16, RasterOp::Invert}}) {
        DibSurface frame(prompter);
        ASSERT_TRUE(frame.create(10, 6, c.depth));
        fillRect(frame, 0, 0, 10, 6, Rgb{1, 2, 3});
        // An 8-pixel cell hanging off the top-left and right edges is cut to the frame.
        blitCell(cell, 8, frame, 4, -3, c.op);
        const bool inverted = c.op == RasterOp::Invert;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= 4 && y < 5;
                Rgb colour{1, 2, 3};
                if (inside)
                    colour = Rgb{std::uint8_t(8 * (x - 4)), std::uint8_t(8 * (y + 3)), 200};
                if (inside && inverted)
                    colour = Rgb{std::uint8_t(~colour.r), std::uint8_t(~colour.g), std::uint8_t(~colour.b)};
                // Inverting a 5-5-5 pixel flips exactly the five bits each component keeps.
                if (c.depth == 32)
                    EXPECT_EQ(frame.row32(y)[x], pixel32(colour)) << x << "," << y;
                else
                    EXPECT_EQ(frame.row16(y)[x], pixel16(colour)) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace tsl
