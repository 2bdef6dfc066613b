// The wheel on the layer view: a notch moves the same screen distance at
// every zoom, the glide arrives on time, and the view rests once it has.
#include "LayerViewTestSupport.h"
#include "support/qt/PaintCounter.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

namespace tsl::test {
namespace {

// Sends one downward wheel notch at widget point (50, 80) with the given modifiers; -120 is one
// standard notch, and a negative value scrolls down.
void wheelNotch(LayerView& view, Qt::KeyboardModifiers mods)
{
    QWheelEvent event(QPointF(50, 80), view.mapToGlobal(QPointF(50, 80)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

TEST(LayerViewWheel, ANotchMovesTheSameScreenDistanceAtEveryZoomAndTheViewRestsAfterArrival)
{
    // The expected field is the vertical scroll position in pixels after one notch: 96 without
    // Shift and 384 with it, the same at every tile size.
    struct Case { int tileSize; Qt::KeyboardModifiers mods; int expected; };
    const Case cases[] = {
        {32, Qt::NoModifier, 96},     {16, Qt::NoModifier, 96},     {8, Qt::NoModifier, 96},
        {4, Qt::NoModifier, 96},      {32, Qt::ShiftModifier, 384}, {16, Qt::ShiftModifier, 384},
        {8, Qt::ShiftModifier, 384},  {4, Qt::ShiftModifier, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tileSize << " pixels a tile, shift " << (c.mods != Qt::NoModifier));
        LayerViewFixture f;
        // At 4 pixels a tile, a 1023-cell layer is 4092 pixels tall, so even the 384-pixel glide
        // is never cut short by the layer's end.
        f.doc.layer(SpriteLayerIndex).resize(1023, 1023);
        f.showLayer(SpriteLayerIndex);
        f.view.setTileSize(c.tileSize);
        f.view.scrollTo(0, 0);
        QApplication::processEvents();

        PaintCounter counter;
        f.view.installEventFilter(&counter);
        wheelNotch(f.view, c.mods);
        // The glide is stepped by hand in 16 ms ticks, and the loop fails if it is still moving
        // more than one tick past kArrivalMs.
        const std::uint32_t input = f.clock.tickCount();
        while (f.view.scroll().moving()) {
            f.clock.advance(16);
            f.view.runAutoScroll();
            QApplication::processEvents();
            ASSERT_LE(f.clock.tickCount() - input, std::uint32_t(ScrollModel::kArrivalMs + 16));
        }
        EXPECT_EQ(f.view.scroll().position().y, c.expected);
        EXPECT_EQ(f.view.scroll().position().x, 0);
        EXPECT_GT(counter.paints, 0);

        // Arrived: a second of idle steps requests no repaint.
        counter.paints = 0;
        // Sixty 16 ms steps make about a second, and every step must return false.
        for (int i = 0; i < 60; ++i) {
            f.clock.advance(16);
            EXPECT_FALSE(f.view.runAutoScroll());
            QApplication::processEvents();
        }
        EXPECT_EQ(counter.paints, 0);
        f.view.removeEventFilter(&counter);
    }
}

} // namespace
} // namespace tsl::test
