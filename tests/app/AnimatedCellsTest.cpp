/*
 * Runs a layer view against a fresh level document, driven by a manual clock. One test checks that
 * redrawAnimatedTiles invalidates only the cell whose animation frame changed, and only once per
 * change. The other checks that zooming keeps the point at the client centre in place and that the
 * caption shows the zoom. Each test attaches the view to a hover tracker, a status sink and the
 * clock, finishes the caption before giving the view its document and layer, and then shows the
 * view so that its sizes are real.
 */
#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "views/LayerView.h"
#include "views/HoverTracker.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace tsl {
namespace {

// Records the rectangles the view is asked to paint.
class PaintRecorder : public QObject {
public:
    std::vector<QRect> rects;
    // Returns false, so paint events still reach the view; the filter only records their
    // rectangles.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

TEST(LayerViewIdle, OnlyAnimatedCellsWhoseFrameChangedAreRepainted)
{
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc(prompter, status);
    doc.newLevel();
    AnimTile& anim = doc.animTile(0);
    ASSERT_TRUE(anim.insertFrame(0, 1, prompter));
    ASSERT_TRUE(anim.insertFrame(1, 2, prompter));
    anim.speed = 10; // a new frame every 100 ms
    // Column 1 of row 0, so at full zoom this cell sits one 32-pixel cell right of the client's
    // left edge.
    doc.layer(3).setTile(1, 0, 0x8000); // animated tile 0 at column 1
    doc.layer(3).setTile(2, 0, 5);      // a plain tile beside it

    ManualClock clock(0);
    HoverTracker tracker;
    LayerView view(nullptr);
    view.attach(&tracker, &status, &clock);
    view.finishCaption();
    view.setDocument(&doc);
    view.setLayer(3, doc.layer(3).name, int(doc.layer(3).width()), int(doc.layer(3).height()), false, false);
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    // A full repaint happens before the recorder is installed, so every recorded rectangle comes
    // from redrawAnimatedTiles alone.
    view.repaint(); // paints frame 0 of every visible cell

    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    // 50 ms is half a frame at 100 ms per frame, so the shown frame is unchanged.
    clock.set(50);
    view.redrawAnimatedTiles();
    QApplication::processEvents();
    EXPECT_TRUE(recorder.rects.empty()); // still frame 0: nothing to do

    clock.set(100);
    view.redrawAnimatedTiles();
    QApplication::processEvents();
    const QRect client = view.clientRect();
    ASSERT_EQ(recorder.rects.size(), 1u);
    // Only the animated cell in column 1 is invalidated; the plain tile in column 2 is not.
    EXPECT_EQ(recorder.rects[0], QRect(client.left() + 32, client.top(), 32, 32));

    recorder.rects.clear();
    // The clock has not moved, so the frame already painted still matches and nothing is
    // invalidated again.
    view.redrawAnimatedTiles(); // the new frame is painted now
    QApplication::processEvents();
    EXPECT_TRUE(recorder.rects.empty());
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

TEST(LayerViewZoom, TheCentreStaysInPlace)
{
    test::ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc(prompter, status);
    doc.newLevel();
    ManualClock clock(0);
    HoverTracker tracker;
    LayerView view(nullptr);
    view.attach(&tracker, &status, &clock);
    view.finishCaption();
    view.setDocument(&doc);
    const Layer& sprite = doc.layer(3); // 256 x 64 cells
    view.setLayer(3, sprite.name, int(sprite.width()), int(sprite.height()), false, false);
    view.resize(406, 325);
    view.show();
    QApplication::processEvents();
    const QRect client = view.clientRect();
    // 406 − 6 − 17 = 383 wide and 325 − 25 − 17 = 283 high.
    ASSERT_EQ(client.size(), QSize(406 - 6 - 17, 325 - 25 - 17)); // borders, caption and both bars
    view.scrollTo(1000, 500);
    const ScrollModel::Point before = view.scroll().position();
    const std::int64_t centreX = before.x + client.width() / 2; // in 32-pixel units at 100%
    const std::int64_t centreY = before.y + client.height() / 2;

    view.setTileSize(16);
    // If the scroll stays at x 1000, the centre is 1000 + 191 = 1191; at size 16 it becomes 1191 ×
    // 16 / 32 = 595, and minus 191 the new position is 404.
    EXPECT_EQ(view.scroll().position().x, centreX * 16 / 32 - client.width() / 2);
    EXPECT_EQ(view.scroll().position().y, centreY * 16 / 32 - client.height() / 2);
    EXPECT_EQ(view.scroll().contentSize().x, 256 * 16);
    view.setTileSize(32);
    // Back at 32 the centre is 404 + 191 = 595, doubled to 1190, minus 191 gives 999; integer
    // halving can lose a pixel, hence the tolerance of 2.
    EXPECT_NEAR(view.scroll().position().x, before.x, 2);
    EXPECT_NEAR(view.scroll().position().y, before.y, 2);
    EXPECT_EQ(view.captionText(), "Layer 4: Sprite layer");
    view.setTileSize(4);
    // 4 × 3.125 = 12.5 percent; at 32 the caption has no zoom mark.
    EXPECT_EQ(view.captionText(), "Layer 4: Sprite layer  [12.5%]");
}

} // namespace
} // namespace tsl
