/*
 * Checks how surfaces become QImages for painting: imageOf must wrap a DibSurface's own pixel
 * memory at 32 and 16 bits and go null once the surface is released, and visibleImageOf must show
 * only the visible area of an indexed canvas, coloured through the direct table. Every pixel is
 * judged as painted() draws it onto an opaque RGB32 target, as a window paint would.
 */
#include "support/ScriptedPrompter.h"
#include "drawing/ColourTables.h"
#include "drawing/DibSurface.h"
#include "drawing/IndexedSurface.h"
#include "views/SurfaceImage.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>

namespace tsl {
namespace {

// What a paint shows: the image drawn onto a window-like RGB32 target.
QImage painted(const QImage& image)
{
    // RGB32 has no alpha, so the pixels compared are the opaque colours as shown, with black
    // wherever the image draws nothing.
    QImage target(image.size(), QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    painter.drawImage(0, 0, image);
    painter.end();
    return target;
}

TEST(SurfaceImageTest, DibSurfacesShowTheirPixelsWithoutACopy)
{
    test::ScriptedPrompter prompter;
    DibSurface surface(prompter);
    for (int depth : {32, 16}) {
        ASSERT_TRUE(surface.create(5, 3, depth));
        surface.fill(EmptyTileColour);
        const QImage image = imageOf(surface);
        // Equal pointers mean the image shares the surface's memory, so it is only usable while
        // the surface keeps its pixels.
        EXPECT_EQ(image.constBits(), surface.bits()); // no copy
        const QRgb expected = depth == 32 ? qRgb(72, 48, 168) : qRgb(74, 49, 173); // 5-5-5 widened by Qt
        EXPECT_EQ(painted(image).pixel(4, 2), expected) << depth;
    }
    surface.release();
    EXPECT_TRUE(imageOf(surface).isNull());
}

TEST(SurfaceImageTest, ParallaxCanvasShowsItsVisiblePartThroughTheDirectTable)
{
    test::ScriptedPrompter prompter;
    IndexedSurface canvas(prompter);
    ASSERT_TRUE(canvas.resize(10, 6));
    // Every byte, margin included, becomes index 255, so any visible pixel not set below, such as
    // (1, 0), shows that entry's colour.
    std::memset(canvas.bits(), 255, std::size_t(canvas.stride()) * std::size_t(canvas.height()));
    // The visible area starts 32 pixels in from the top and left of the buffer, so buffer (32, 32)
    // is visible (0, 0).
    canvas.row(32)[32] = 0;  // visible (0, 0)
    canvas.row(37)[41] = 5;  // visible (9, 5)
    canvas.row(31)[31] = 0;  // in the margin: not shown
    ColourTables tables;
    const QImage shown = painted(visibleImageOf(canvas, tables));
    // The image is the visible 10 x 6 only, with no margin around it.
    ASSERT_EQ(shown.size(), QSize(10, 6));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(79, 48, 168));
    EXPECT_EQ(shown.pixel(9, 5), qRgb(128, 128, 128));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(255, 255, 255));
}

} // namespace
} // namespace tsl
