// The parallax preview on the layer view's fixture level: the camera that
// follows the layer view, the mouse scrolling modes with their caption, and
// Tab + drag panning the layer view.
#include "LayerViewTestSupport.h"

#include "drawing/ParallaxCamera.h"
#include "views/ParallaxView.h"
#include "views/SurfaceImage.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

constexpr std::int64_t px(std::int64_t pixels) { return pixels << 16; }

struct ParallaxFixture : test::LayerViewFixture {
    ParallaxCamera camera;
    ParallaxView parallax{&sink, prompter};

    ParallaxFixture()
    {
        sprite().resize(40, 30);
        sprite().tileWidth = true;
        for (std::uint32_t y = 0; y < 30; ++y)
            for (std::uint32_t x = 0; x < 40; ++x)
                sprite().setTile(x, y, TileWord(1 + (x + y) % 2));
        showLayer(SpriteLayerIndex);
        parallax.attach(&tracker, &status, &clock);
        parallax.finishCaption();
        parallax.setDocument(&doc);
        parallax.setLayerView(&view);
        parallax.setCamera(&camera);
        parallax.resize(400, 300);
        parallax.show();
        QApplication::processEvents();
    }
    void mouseOnParallax(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPoint p = parallax.clientRect().topLeft() + client;
        QMouseEvent event(type, QPointF(p), parallax.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&parallax, &event);
    }
    void keyOnParallax(int k, QEvent::Type type)
    {
        QKeyEvent event(type, k, Qt::NoModifier);
        QApplication::sendEvent(&parallax, &event);
    }
    // Where the preview follows the layer view to.
    std::int64_t targetX() const
    {
        return followTarget(view.scroll().position().x, view.clientRect().width(), view.tileSize());
    }
};

TEST(ParallaxView, FollowsTheLayerViewAndShowsItsPicture)
{
    ParallaxFixture f;
    f.view.scrollTo(200, 96);
    const std::int64_t start = f.camera.x;
    for (int cycle = 0; cycle < 3; ++cycle)
        f.parallax.runCamera(true);
    // Three glide steps keep (3/4)^3 of the distance.
    EXPECT_NEAR(double(f.targetX() - f.camera.x), double(f.targetX() - start) * 27 / 64, 4.0);
    for (int cycle = 0; cycle < 60; ++cycle)
        f.parallax.runCamera(true);
    EXPECT_LT(std::abs(f.targetX() - f.camera.x), px(1));
    // The sprite layer is current: its offset is the camera less (160, 100).
    EXPECT_EQ(f.parallax.offsets()[SpriteLayerIndex].x, f.camera.x - px(160));
    EXPECT_EQ(f.parallax.offsets()[SpriteLayerIndex].y, f.camera.y - px(100));

    // What reaches the screen is the composed picture in the tileset's colours.
    const QImage shot = f.parallax.grab().toImage();
    const IndexedSurface& canvas = f.parallax.picture().canvas();
    const ColourTables& tables = f.doc.tileCache.colourTables();
    for (const QPoint p : {QPoint(0, 0), QPoint(150, 77), QPoint(370, 250)}) {
        const std::uint8_t index = canvas.row(p.y() + 32)[p.x() + 32];
        EXPECT_EQ(shot.pixel(f.parallax.clientRect().topLeft() + p) & 0xFFFFFFu, tables.direct()[index]) << p.x();
    }
}

TEST(ParallaxView, MouseScrollingModesAndTheirCaption)
{
    ParallaxFixture f;
    EXPECT_EQ(f.parallax.captionText(), "w/ Background ");
    const QRect client = f.parallax.clientRect();
    // Absolute: the client's middle is the sprite layer's middle.
    const QPoint middle(16 + (client.width() - 33) / 2, 16 + (client.height() - 33) / 2);
    f.mouseOnParallax(QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(f.parallax.captionText(), "w/ Background [Absolute Mouse Scrolling]");
    EXPECT_FALSE(f.camera.follow);
    EXPECT_NEAR(double(f.camera.x), double(px(40 * 32 / 2)), double(px(40)));
    EXPECT_NEAR(double(f.camera.y), double(px(30 * 32 / 2)), double(px(40)));
    f.mouseOnParallax(QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.parallax.mouseMode(), ParallaxView::NoScrolling);
    EXPECT_TRUE(f.camera.follow); // glides back to the layer view

    // Relative: at the right edge every idle step moves on while the button is held.
    const QPoint edge(client.width() - 1, client.height() / 2);
    f.mouseOnParallax(QEvent::MouseButtonPress, edge, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(f.parallax.captionText(), "w/ Background [Relative Mouse Scrolling]");
    const std::int64_t before = f.camera.x;
    f.parallax.runCamera(true);
    f.parallax.runCamera(true);
    EXPECT_GT(f.camera.x, before + px(40));
    f.mouseOnParallax(QEvent::MouseButtonRelease, edge, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(f.parallax.mouseMode(), ParallaxView::NoScrolling);
    EXPECT_TRUE(f.camera.follow);
}

TEST(ParallaxView, TabDragPansTheLayerViewWithoutSmoothing)
{
    ParallaxFixture f;
    f.view.scrollTo(300, 200);
    f.keyOnParallax(Qt::Key_Tab, QEvent::KeyPress);
    f.mouseOnParallax(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(f.parallax.panning());
    EXPECT_EQ(f.parallax.mouseMode(), ParallaxView::NoScrolling);
    f.mouseOnParallax(QEvent::MouseMove, QPoint(60, 70), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.view.scroll().position().x, 340);
    EXPECT_EQ(f.view.scroll().position().y, 230);
    EXPECT_EQ(f.camera.x, f.targetX()); // the preview is exactly where the layer view is
    EXPECT_FALSE(f.view.updatesEnabled());
    f.keyOnParallax(Qt::Key_Tab, QEvent::KeyRelease); // letting Tab go ends the drag
    EXPECT_FALSE(f.parallax.panning());
    EXPECT_TRUE(f.view.updatesEnabled());
}

} // namespace
} // namespace tsl
