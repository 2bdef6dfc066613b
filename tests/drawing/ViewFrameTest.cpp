#include "drawing/ViewFrame.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

TEST(ViewFrame, ClientIsInsetByBordersCaptionAndShownBars)
{
    struct Case { int contentW, contentH; bool forceV, forceH; bool v, h; ViewRect client; };
    const Case cases[] = {
        {100, 100, false, false, false, false, {3, 22, 297, 197}},
        {100, 500, false, false, true, false, {3, 22, 280, 197}},
        {500, 100, false, false, false, true, {3, 22, 297, 180}},
        {500, 500, false, false, true, true, {3, 22, 280, 180}},
        {0, 0, true, false, true, false, {3, 22, 280, 197}},
        // The horizontal bar takes 17 pixels of height and makes content of
        // exactly the old client height need a vertical bar.
        {400, 175, false, false, true, true, {3, 22, 280, 180}},
    };
    for (const Case& c : cases) {
        ViewFrame frame;
        frame.layout(300, 200, c.contentW, c.contentH, c.forceV, c.forceH);
        EXPECT_EQ(frame.verticalShown(), c.v) << c.contentW << "x" << c.contentH;
        EXPECT_EQ(frame.horizontalShown(), c.h) << c.contentW << "x" << c.contentH;
        EXPECT_EQ(frame.client(), c.client) << c.contentW << "x" << c.contentH;
    }
}

TEST(ViewFrame, LowFramesDropBarsAndArrows)
{
    struct Case { int height; bool h, v, compact; };
    const Case cases[] = {
        {22 + 3 + 16, false, false, true},  // inner height 16: no horizontal bar
        {22 + 3 + 17, true, false, true},   // 17: horizontal only
        {22 + 3 + 24, true, false, true},
        {22 + 3 + 25, true, true, true},    // 25: both, but no vertical arrows below 68
        {67, true, true, true},
        {68, true, true, false},
    };
    for (const Case& c : cases) {
        ViewFrame frame;
        frame.layout(300, c.height, 5000, 5000, false, false);
        EXPECT_EQ(frame.horizontalShown(), c.h) << c.height;
        EXPECT_EQ(frame.verticalShown(), c.v) << c.height;
        EXPECT_EQ(frame.compact(), c.compact) << c.height;
        if (c.v && c.compact) {
            EXPECT_TRUE(frame.upArrow().empty());
            EXPECT_EQ(frame.verticalTrack(), frame.verticalBar());
        }
    }
}

TEST(ViewFrame, HitCodesInOrder)
{
    // 300 x 300 window, content 1000 x 1000 in a 277 x 258 client; both bars.
    ViewFrame frame;
    frame.layout(300, 300, 1000, 1000, false, false);
    ASSERT_TRUE(frame.verticalShown() && frame.horizontalShown());
    const ViewRect client = frame.client();
    ASSERT_EQ(client, (ViewRect{3, 22, 280, 280}));
    // Vertical track 39..263 (224 pixels); thumb length ceil(224*258/1000) = 58.
    const ViewRect track = frame.verticalTrack();
    ASSERT_EQ(track.top, 39);
    ASSERT_EQ(track.bottom, 263);
    const std::int32_t posY = 500; // thumb offset 224*500/1000 = 112 → rows 151..209
    struct Case { int x, y; FrameHit hit; };
    const Case cases[] = {
        {150, 0, FrameHit::Caption},
        {290, 19, FrameHit::Caption},          // the top 20 pixels, even over the bar column
        {290, 25, FrameHit::UpArrow},
        {290, 270, FrameHit::DownArrow},
        {290, 160, FrameHit::VerticalThumb},
        {290, 100, FrameHit::TrackAbove},
        {290, 230, FrameHit::TrackBelow},
        {10, 290, FrameHit::LeftArrow},
        {270, 290, FrameHit::RightArrow},
        {25, 290, FrameHit::HorizontalThumb},  // x position 0: thumb at the left end
        {200, 290, FrameHit::TrackRight},
        {100, 100, FrameHit::Client},
        {1, 100, FrameHit::Border},
        {290, 290, FrameHit::Border},          // the corner between the bars
        {300, 10, FrameHit::Nowhere},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.hitTest(c.x, c.y, 0, posY, 1000, 1000), c.hit) << c.x << "," << c.y;
    const ViewRect thumb = frame.verticalThumb(posY, 1000, client.height());
    EXPECT_EQ(thumb.top, 39 + 112);
    EXPECT_EQ(thumb.height(), 58);
    EXPECT_EQ(frame.hitTest(100, 290, 700, posY, 1000, 1000), FrameHit::TrackLeft);
    EXPECT_EQ(frame.hitTest(200, 290, 700, posY, 1000, 1000), FrameHit::HorizontalThumb);
}

TEST(ViewFrame, ThumbArithmetic)
{
    EXPECT_EQ(ViewFrame::thumbLength(224, 258, 1000), 58); // rounded up
    EXPECT_EQ(ViewFrame::thumbLength(100, 100, 100), 100);
    EXPECT_EQ(ViewFrame::thumbLength(100, 100, 0), 100);
    EXPECT_EQ(ViewFrame::thumbOffset(224, 500, 1000), 112);
    EXPECT_EQ(ViewFrame::thumbOffset(224, 0, 0), 0);
    // Dragging 10 pixels along a 224-pixel track of 1000 pixels of content.
    EXPECT_EQ(ViewFrame::dragPosition(500, 10, 1000, 224), 500 + 10 * 1000 / 224);
    EXPECT_EQ(ViewFrame::dragPosition(500, -10, 1000, 224), 500 - 10 * 1000 / 224);
    EXPECT_EQ(ViewFrame::dragPosition(500, 10, 1000, 0), 500);
}

} // namespace
} // namespace tsl
