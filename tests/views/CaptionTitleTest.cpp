// The caption titles of the four views at the widths an 800 x 600 and a
// 1024-pixel window give them: a title never runs up to or under the
// caption's controls; where it does not fit it is shortened, then dropped,
// and the controls keep their place.
#include "support/ScriptedPrompter.h"
#include "views/AnimTilesView.h"
#include "views/LayerView.h"
#include "views/ParallaxView.h"
#include "views/TilesView.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace tsl {
namespace {

const QRgb kHotCaption = qRgb(64, 76, 132);
const QRgb kTitle = qRgb(255, 240, 255);

struct Shot {
    QImage image;
    int controlsLeft;
};

// The view as shown, active (its title in bold, the widest).
Shot shoot(CanvasView& view, int width)
{
    view.resize(width, 200);
    view.setHot(true);
    view.show();
    QApplication::processEvents();
    return {view.grab().toImage(), view.captionStrip().rect(width).left};
}

int titlePixels(const Shot& shot, int fromX, int toX)
{
    int n = 0;
    for (int y = 0; y < ViewFrame::kCaptionHeight - 1; ++y)
        for (int x = std::max(fromX, 0); x < toX; ++x)
            n += (shot.image.pixel(x, y) & 0xFFFFFFu) == (kTitle & 0xFFFFFFu);
    return n;
}

TEST(CaptionTitle, NeverReachesTheControls)
{
    test::ScriptedPrompter prompter;
    TilesView tiles(nullptr);
    AnimTilesView anims(nullptr);
    LayerView layer(nullptr);
    ParallaxView parallax(nullptr, prompter);
    layer.setLayer(4, "5: Background layer #1", 100, 100, true, true);
    layer.setTileSize(16);
    parallax.setLayerView(&layer);
    struct Case {
        const char* name;
        CanvasView* view;
        int width;
        bool titleShows;
    };
    // The left column is 343 wide at any window size; the right one takes
    // the rest (800 - 347 and 1024 - 347).
    // At 800 the layer view's controls leave no room for its title; the
    // tiles view's controls never leave room for "Tileset".
    const Case cases[] = {
        {"tiles", &tiles, 343, false},        {"animated tiles", &anims, 343, true},
        {"layer at 800", &layer, 453, false}, {"layer at 1024", &layer, 677, true},
        {"parallax at 800", &parallax, 453, true},
    };
    for (const Case& c : cases) {
        for (CanvasView* view : {static_cast<CanvasView*>(&tiles), static_cast<CanvasView*>(&anims),
                                 static_cast<CanvasView*>(&layer), static_cast<CanvasView*>(&parallax)})
            view->setHot(false);
        const Shot shot = shoot(*c.view, c.width);
        EXPECT_GE(shot.controlsLeft, 0) << c.name << ": the controls fit";
        // The gap before the controls is bare caption.
        for (int y = 0; y < ViewFrame::kCaptionHeight - 1; ++y)
            for (int x = shot.controlsLeft - CanvasView::kTitleGap; x < shot.controlsLeft; ++x)
                ASSERT_EQ(shot.image.pixel(x, y) & 0xFFFFFFu, kHotCaption & 0xFFFFFFu) << c.name << " " << x << "," << y;
        EXPECT_EQ(titlePixels(shot, 0, shot.controlsLeft) > 0, c.titleShows) << c.name;
    }
}

TEST(CaptionTitle, ANarrowViewDropsItsTitleAndKeepsItsControls)
{
    LayerView layer(nullptr);
    layer.setLayer(3, "4: Sprite layer", 100, 100, false, false);
    const int controls = layer.captionStrip().totalWidth();
    const Shot shot = shoot(layer, controls + 40); // room for "La" and an ellipsis at most
    EXPECT_EQ(shot.controlsLeft, 40);
    EXPECT_EQ(titlePixels(shot, 0, shot.controlsLeft), 0);
}

} // namespace
} // namespace tsl
