#include "level/CTSLDoc.h"
#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "views/qt/CLayerView.h"
#include "views/qt/HoverTracker.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace tsl {
namespace {

// Records the rectangles the view is asked to paint.
class PaintRecorder : public QObject {
public:
    std::vector<QRect> rects;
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
    CTSLDoc doc(prompter, status);
    doc.newLevel();
    AnimTile& anim = doc.animTile(0);
    ASSERT_TRUE(anim.insertFrame(0, 1, prompter));
    ASSERT_TRUE(anim.insertFrame(1, 2, prompter));
    anim.speed = 10; // a new frame every 100 ms
    doc.layer(3).setTile(1, 0, 0x8000); // animated tile 0 at column 1
    doc.layer(3).setTile(2, 0, 5);      // a plain tile beside it

    ManualClock clock(0);
    HoverTracker tracker;
    CLayerView view(nullptr);
    view.attach(&tracker, &status, &clock);
    view.finishCaption();
    view.setDocument(&doc);
    view.setLayer(3, doc.layer(3).name, int(doc.layer(3).width()), int(doc.layer(3).height()), false, false);
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    view.repaint(); // paints frame 0 of every visible cell

    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    clock.set(50);
    view.redrawAnimatedTiles();
    QApplication::processEvents();
    EXPECT_TRUE(recorder.rects.empty()); // still frame 0: nothing to do

    clock.set(100);
    view.redrawAnimatedTiles();
    QApplication::processEvents();
    const QRect client = view.clientRect();
    ASSERT_EQ(recorder.rects.size(), 1u);
    EXPECT_EQ(recorder.rects[0], QRect(client.left() + 32, client.top(), 32, 32));

    recorder.rects.clear();
    view.redrawAnimatedTiles(); // the new frame is painted now
    QApplication::processEvents();
    EXPECT_TRUE(recorder.rects.empty());
}

} // namespace
} // namespace tsl
