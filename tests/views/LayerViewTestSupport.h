#pragma once
// A layer view on a small level with a three-tile tileset, driven by
// simulated pointer messages and keys, for the layer view's tests.
#include "drawing/ColourTables.h"
#include "level/LevelDocument.h"
#include "platform/Clock.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"
#include "support/TileFixtures.h"
#include "views/HoverTracker.h"
#include "views/LayerView.h"
#include "views/ViewCommandSink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tsl::test {

// Palette entries of the fixture's tiles.
constexpr int kColourA = 20, kColourB = 21, kColourC = 22;
inline const Rgb kRgbA{200, 40, 40}, kRgbB{40, 200, 40}, kRgbC{40, 40, 200};

struct RecordingSink : ViewCommandSink {
    void viewCommand(int id) override { commands.push_back(id); }
    void showHelp(const std::string&) override {}
    void popupMenu(ContextMenu menu, const QPoint&) override { menus.push_back(menu); }
    void showPointerCell(int column, int row, int tileType, std::uint32_t event) override
    {
        cells.push_back({column, row, tileType, event});
    }
    void tilesetChosen(int, const std::string&) override {}
    struct Cell {
        int column, row, tileType;
        std::uint32_t event;
    };
    std::vector<int> commands;
    std::vector<ContextMenu> menus;
    std::vector<Cell> cells;
};

// Tile 1 is flat colour A; tile 2 has colour B in its left half and C in its
// right half (so a mirrored copy shows C on the left); its mask is solid in
// the top half. The sprite layer is 6 x 4 cells, so the view shows cells
// outside it.
struct LayerViewFixture {
    ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc{prompter, status};
    ManualClock clock{0};
    HoverTracker tracker;
    RecordingSink sink;
    LayerView view{&sink};
    std::uint64_t messageTime = 1000; // stamped on every simulated message

    LayerViewFixture()
    {
        CanvasView::clearModifierFlags();
        doc.newLevel();
        std::array<std::uint8_t, 1024> palette = flatPalette(0, 0, 0);
        setEntry(palette, kColourA, kRgbA.r, kRgbA.g, kRgbA.b);
        setEntry(palette, kColourB, kRgbB.r, kRgbB.g, kRgbB.b);
        setEntry(palette, kColourC, kRgbC.r, kRgbC.g, kRgbC.b);
        doc.tileset.palette = palette;
        doc.tileset.tileCount = 3;
        doc.tileset.slots[1] = makeTile(1, [](int, int) { return std::uint8_t(kColourA); });
        doc.tileset.slots[2] = makeTile(2, [](int x, int) { return std::uint8_t(x < 16 ? kColourB : kColourC); });
        for (int y = 0; y < 16; ++y)
            doc.tileset.slots[2].mask[std::size_t(y)] = 0xFFFFFFFFu;
        doc.tileCache.buildTileCache(doc.tileset, status);
        doc.layer(SpriteLayerIndex).resize(6, 4);
        doc.setModified(false);

        view.attach(&tracker, &status, &clock);
        view.finishCaption();
        view.setDocument(&doc);
        showLayer(SpriteLayerIndex);
        view.resize(300, 220);
        view.show();
        QApplication::processEvents();
        tracker.pointerOver(&view); // the view is the active one
    }
    ~LayerViewFixture() { CanvasView::clearModifierFlags(); }

    void showLayer(int index)
    {
        const Layer& layer = doc.layer(index);
        view.setLayer(index, layer.name, int(layer.width()), int(layer.height()), layer.tileWidth, layer.tileHeight);
    }

    // The widget point a few pixels into a cell.
    QPoint at(int column, int row) const
    {
        const int size = view.tileSize();
        const ScrollModel::Point pos = view.scroll().position();
        return view.clientRect().topLeft() + QPoint(column * size - pos.x + size / 4, row * size - pos.y + size / 4);
    }

    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(p), view.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        event.setTimestamp(messageTime);
        QApplication::sendEvent(&view, &event);
    }
    void move(int column, int row, Qt::MouseButtons held = Qt::NoButton)
    {
        mouse(QEvent::MouseMove, at(column, row), Qt::NoButton, held);
    }
    void press(int column, int row) { mouse(QEvent::MouseButtonPress, at(column, row), Qt::LeftButton, Qt::LeftButton); }
    void release(int column, int row) { mouse(QEvent::MouseButtonRelease, at(column, row), Qt::LeftButton, Qt::NoButton); }
    void click(int column, int row)
    {
        move(column, row);
        press(column, row);
        release(column, row);
    }

    void key(int k, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, k, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // A key pressed while a modifier (Qt::Key_Shift or Qt::Key_Control) is held.
    void keyWith(int modifier, int k)
    {
        key(modifier);
        key(k);
        key(modifier, QEvent::KeyRelease);
    }

    // The view as it is on screen, and the colour of a point of a cell.
    QImage shot() { return view.grab().toImage(); }
    QRgb pixel(const QImage& image, int column, int row, int dx = 0, int dy = 0) const
    {
        const int size = view.tileSize();
        const ScrollModel::Point pos = view.scroll().position();
        const QPoint p = view.clientRect().topLeft() + QPoint(column * size - pos.x + dx, row * size - pos.y + dy);
        return image.pixel(p) & 0xFFFFFFu;
    }

    Layer& sprite() { return doc.layer(SpriteLayerIndex); }
};

inline QRgb rgb(Rgb c)
{
    return pixel32(c);
}

} // namespace tsl::test
