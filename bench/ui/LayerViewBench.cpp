// The layer view on the benchmark level (eight layers of 1023 x 1023 cells,
// the sample Grassland tileset, the shipped event names), painting through
// its real paint path on the offscreen platform:
// - layer-repaint-32 / -4: a full repaint of a 1920 x 1080 view of the
//   sprite layer, events shown, rendered into an image, against memcpy of
//   one 1920 x 1080 x 4 frame;
// - brush-stroke: 200 pointer moves with the left button held, each painting
//   a 4 x 4 brush one cell further (an undo step each) and repainting what
//   changed, against 200 repaints of one 4 x 4-cell area.
#include "BenchLevel.h"
#include "Ratio.h"
#include "support/qt/PaintCounter.h"

#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "views/HoverTracker.h"
#include "views/LayerView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tsl::bench {
namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;
// The view shows the level from this cell on: bands of backdrop, platforms
// and events all cross it at every zoom.
constexpr int kFirstCell = 300;
constexpr int kStrokeMoves = 200;
constexpr int kBrushSize = 4;

// The paint events the view receives are counted (test::PaintCounter), so a
// stroke that painted nothing cannot pass for a fast one.
using test::PaintCounter;

struct LayerViewRig {
    std::unique_ptr<LevelDocument> doc = largeLevel();
    HoverTracker tracker;
    ManualClock clock{0};
    NullStatusSink status;
    LayerView view{nullptr};
    PaintCounter counter;
    std::uint64_t messageTime = 1;

    LayerViewRig()
    {
        const std::string folder = std::string(TESSELLATE_BIN_DIR) + "/";
        doc->setProgramFolder(folder);
        doc->eventDefinitions.load(folder + "QMP.ini", quietPrompter());
        doc->changeTileset("Grassland.qmt");
        if (doc->tileset.tileCount < 40) {
            std::fprintf(stderr, "layer view benchmarks: the sample tileset %sGrassland.qmt is missing\n",
                         folder.c_str());
            std::exit(2);
        }
        view.attach(&tracker, &status, &clock);
        view.finishCaption();
        view.setDocument(doc.get());
        const Layer& sprite = doc->layer(SpriteLayerIndex);
        view.setLayer(SpriteLayerIndex, sprite.name, int(sprite.width()), int(sprite.height()), sprite.tileWidth,
                      sprite.tileHeight);
        // The client area (without caption, frame and scroll bars) is 1920 x 1080.
        view.resize(kViewWidth, kViewHeight);
        view.show();
        QApplication::processEvents();
        for (int i = 0; i < 2; ++i) {
            const QRect client = view.clientRect();
            view.resize(view.width() + kViewWidth - client.width(), view.height() + kViewHeight - client.height());
            QApplication::processEvents();
        }
        tracker.pointerOver(&view);
        view.installEventFilter(&counter);
        if (view.clientRect().size() != QSize(kViewWidth, kViewHeight)) {
            std::fprintf(stderr, "layer view benchmarks: the client area is %d x %d\n", view.clientRect().width(),
                         view.clientRect().height());
            std::exit(2);
        }
    }

    void showAt(int tileSize)
    {
        view.setTileSize(tileSize);
        view.scrollTo(std::int64_t(kFirstCell) * tileSize, std::int64_t(kFirstCell) * tileSize);
        QApplication::processEvents();
    }

    // The widget point a few pixels into a cell of the view (cells counted from the view's corner).
    QPoint at(int column, int row) const
    {
        const int size = view.tileSize();
        return view.clientRect().topLeft() + QPoint(column * size + size / 4, row * size + size / 4);
    }

    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(p), view.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        event.setTimestamp(++messageTime);
        QApplication::sendEvent(&view, &event);
    }

    // The repaints the view asked for, done now, as the event loop would.
    void paintPending() { QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest); }

    // Events the view shows: sprite-layer cells with an event id.
    int eventsShown() const
    {
        const Layer& sprite = doc->layer(SpriteLayerIndex);
        const int size = view.tileSize();
        int count = 0;
        for (int row = kFirstCell; row < kFirstCell + (kViewHeight + size - 1) / size; ++row)
            for (int column = kFirstCell; column < kFirstCell + (kViewWidth + size - 1) / size; ++column)
                if (eventId(sprite.event(std::uint32_t(column), std::uint32_t(row))) != 0)
                    ++count;
        return count;
    }
};

// Made once, after the QApplication, and never destroyed: a widget must not
// outlive the application object at exit.
LayerViewRig& rig()
{
    static LayerViewRig* rig = new LayerViewRig;
    return *rig;
}

double frameCopySeconds()
{
    static std::vector<std::uint8_t> from(std::size_t(kViewWidth) * kViewHeight * 4, 0x5A);
    static std::vector<std::uint8_t> to(from.size());
    return bestSeconds([] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }, 5, 0.2);
}

double repaintRatio(int tileSize)
{
    LayerViewRig& r = rig();
    r.showAt(tileSize);
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const QRegion client(r.view.clientRect());
    // The first paint at this size composes the labelled cells; later ones find them kept.
    const auto start = std::chrono::steady_clock::now();
    r.view.render(&image, QPoint(), client, QWidget::RenderFlags());
    const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto [ours, floor] = bestOfRounds(
        [&] {
            return bestSeconds([&] { r.view.render(&image, QPoint(), client, QWidget::RenderFlags()); }, 3, 0.3);
        },
        frameCopySeconds);
    std::printf("layer-repaint-%d: ours %.2f ms (the first %.2f ms), memcpy of the frame %.3f ms (%d cells, %d "
                "events shown)\n",
                tileSize, ours * 1e3, first * 1e3, floor * 1e3,
                (kViewWidth / tileSize) * ((kViewHeight + tileSize - 1) / tileSize), r.eventsShown());
    return ours / floor;
}

// The pointer path of a stroke: four rows of 50 cells, inside the view.
QPoint strokeCell(int move)
{
    return QPoint(2 + move % 50, 2 + 6 * (move / 50));
}

double strokeSeconds(LayerViewRig& r, int run)
{
    using clock = std::chrono::steady_clock;
    // Each run paints other tiles than the last, so every move changes cells.
    r.doc->brush.fromTileRange(kBrushSize, kBrushSize, 1 + std::uint32_t(run % 2), r.doc->tileset);
    r.mouse(QEvent::MouseMove, r.at(0, 0), Qt::NoButton, Qt::NoButton);
    r.paintPending();
    const int paintsBefore = r.counter.paints;
    const std::size_t undoBefore = r.doc->undoStack().size();
    const auto start = clock::now();
    for (int move = 0; move < kStrokeMoves; ++move) {
        const QPoint cell = strokeCell(move);
        r.mouse(QEvent::MouseMove, r.at(cell.x(), cell.y()), Qt::NoButton, Qt::LeftButton);
        r.paintPending();
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    if (r.counter.paints - paintsBefore < kStrokeMoves ||
        (undoBefore < UndoStack::Capacity && r.doc->undoStack().size() == undoBefore)) {
        std::fprintf(stderr, "brush-stroke: the stroke did not paint (%d paints)\n", r.counter.paints - paintsBefore);
        std::exit(2);
    }
    return seconds;
}

double areaRepaintSeconds(LayerViewRig& r)
{
    // The brush's area under the pointer, where the stroke ended: preview shown.
    const QPoint cell = strokeCell(kStrokeMoves - 1);
    const int size = r.view.tileSize();
    const QRect area(r.view.clientRect().topLeft() + QPoint(cell.x() * size, cell.y() * size),
                     QSize(kBrushSize * size, kBrushSize * size));
    using clock = std::chrono::steady_clock;
    const int paintsBefore = r.counter.paints;
    const auto start = clock::now();
    for (int i = 0; i < kStrokeMoves; ++i) {
        r.view.update(area);
        r.paintPending();
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    if (r.counter.paints - paintsBefore < kStrokeMoves) {
        std::fprintf(stderr, "brush-stroke: the area repaints did not paint\n");
        std::exit(2);
    }
    return seconds;
}

double strokeRatio()
{
    LayerViewRig& r = rig();
    r.showAt(32);
    int run = 0;
    const auto [ours, floor] = bestOfRounds(
        [&] {
            double best = 1e9;
            for (int i = 0; i < 3; ++i)
                best = std::min(best, strokeSeconds(r, run++));
            r.mouse(QEvent::MouseButtonRelease, r.at(0, 0), Qt::LeftButton, Qt::NoButton);
            return best;
        },
        [&] {
            double best = 1e9;
            for (int i = 0; i < 3; ++i)
                best = std::min(best, areaRepaintSeconds(r));
            return best;
        });
    std::printf("brush-stroke: %d moves %.2f ms, %d repaints of a %d x %d-cell area %.2f ms\n", kStrokeMoves,
                ours * 1e3, kStrokeMoves, kBrushSize, kBrushSize, floor * 1e3);
    return ours / floor;
}

TSL_RATIO("layer-repaint-32", 6, [] { return repaintRatio(32); });
TSL_RATIO("layer-repaint-4", 12, [] { return repaintRatio(4); });
TSL_RATIO("brush-stroke", 3, strokeRatio);

void BM_LayerRepaint(benchmark::State& state)
{
    LayerViewRig& r = rig();
    r.showAt(int(state.range(0)));
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const QRegion client(r.view.clientRect());
    for (auto _ : state)
        r.view.render(&image, QPoint(), client, QWidget::RenderFlags());
}
BENCHMARK(BM_LayerRepaint)->Arg(32)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tsl::bench
