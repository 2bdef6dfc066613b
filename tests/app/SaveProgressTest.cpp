// A save of a large level compresses on the workers while the window's
// thread reports progress in the status bar and keeps handling its events:
// timers run and widgets repaint between the steps, and the file written
// then is the level as it was when the save began.
#include "app/FrameStatusBar.h"
#include "level/LevelDocument.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace tsl {
namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Layer 1 at 1023 x 600: streams of many 16 KiB pieces, a few thousand
// different groups of four tiles.
void fillLargeLayer(LevelDocument& doc)
{
    doc.tileset.tileCount = 200;
    Layer& layer = doc.layer(0);
    layer.resize(MaxLayerSize, 600);
    for (std::uint32_t y = 0; y < layer.height(); ++y)
        for (std::uint32_t x = 0; x < layer.width(); ++x)
            layer.tileRow(y)[x] = makeTileWord(1 + (x * 7 + y * 3) % 13 + (y / 50) * 10);
}

// The percentage at the end of a progress text, or -1.
int percentOf(const QString& text)
{
    if (!text.endsWith(QLatin1Char('%')))
        return -1;
    return text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1).chopped(1).toInt();
}

TEST(SaveProgress, TheWindowKeepsDrawingAndShowsProgressWhileALargeLevelIsSaved)
{
    test::ScriptedPrompter prompter;
    FrameStatusBar bar;
    bar.show();
    PaintCounter probe;
    probe.resize(50, 50);
    probe.show();
    QApplication::processEvents();

    LevelDocument doc(prompter, bar);
    fillLargeLayer(doc);
    test::TempDir dir;
    const std::string path = dir.file("large.qmp");

    // Each turn of the event loop during the save: note the status text and
    // ask the probe to repaint.
    QStringList texts;
    int turns = 0;
    const int paintsBefore = probe.paints;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        ++turns;
        texts << QString::fromStdString(bar.paneText(0));
        probe.update();
    });
    turn.start();
    ASSERT_TRUE(doc.saveLevel(path));
    turn.stop();

    EXPECT_GT(turns, 1) << "the event loop kept turning during the save";
    EXPECT_GT(probe.paints, paintsBefore) << "a widget repainted during the save";
    std::vector<int> layerPercents;
    for (const QString& text : texts)
        if (text.startsWith(QStringLiteral("Compressing Layer Data ")) || text.startsWith(QStringLiteral("Grouping ")))
            layerPercents.push_back(percentOf(text));
    ASSERT_FALSE(layerPercents.empty());
    for (int percent : layerPercents)
        EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
    EXPECT_EQ(bar.paneText(0), FrameStatusBar::kReady);

    LevelDocument back(prompter, bar);
    ASSERT_TRUE(back.openLevel(path));
    ASSERT_EQ(back.layer(0).width(), doc.layer(0).width());
    ASSERT_EQ(back.layer(0).height(), doc.layer(0).height());
    for (std::uint32_t y = 0; y < doc.layer(0).height(); ++y)
        ASSERT_EQ(std::memcmp(back.layer(0).tileRow(y), doc.layer(0).tileRow(y),
                              doc.layer(0).width() * sizeof(TileWord)),
                  0)
            << "row " << y;
}

} // namespace
} // namespace tsl
