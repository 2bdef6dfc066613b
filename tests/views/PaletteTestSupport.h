#pragma once
// The tiles view and the animated tiles view side by side on one level whose
// tileset has 13 slots: tiles 1 to 12 are each one flat colour of their own.
// Pointer messages and keys are simulated; the views read an injected clock.
#include "LayerViewTestSupport.h"
#include "views/AnimTilesView.h"
#include "views/TilesView.h"

namespace tsl::test {

inline Rgb tileColour(int slot)
{
    return Rgb{std::uint8_t(10 + slot * 15), std::uint8_t(200 - slot * 10), std::uint8_t(40 + slot * 5)};
}

struct PaletteFixture {
    static constexpr int kTiles = 13;
    ScriptedPrompter prompter;
    NullStatusSink status;
    LevelDocument doc{prompter, status};
    ManualClock clock{0};
    HoverTracker tracker;
    RecordingSink sink;
    TilesView tiles{&sink};
    AnimTilesView anims{&sink};

    PaletteFixture()
    {
        CanvasView::clearModifierFlags();
        doc.newLevel();
        std::array<std::uint8_t, 1024> palette = flatPalette(0, 0, 0);
        for (int slot = 1; slot < kTiles; ++slot) {
            const Rgb c = tileColour(slot);
            setEntry(palette, 20 + slot, c.r, c.g, c.b);
            doc.tileset.slots[std::size_t(slot)] = makeTile(std::uint32_t(slot), [slot](int, int) {
                return std::uint8_t(20 + slot);
            });
        }
        doc.tileset.palette = palette;
        doc.tileset.tileCount = kTiles;
        doc.tileCache.buildTileCache(doc.tileset, status);
        doc.setModified(false);
        for (CanvasView* view : {static_cast<CanvasView*>(&tiles), static_cast<CanvasView*>(&anims)}) {
            view->attach(&tracker, &status, &clock);
            view->finishCaption();
            view->resize(400, 200);
        }
        tiles.setDocument(&doc);
        tiles.setTileCount(kTiles);
        anims.setDocument(&doc);
        tiles.show();
        anims.show();
        QApplication::processEvents();
    }
    ~PaletteFixture() { CanvasView::clearModifierFlags(); }

    // The widget point a few pixels into a cell of a view.
    static QPoint at(const CanvasView& view, int column, int row)
    {
        const ScrollModel::Point pos = view.scroll().position();
        return view.clientRect().topLeft() + QPoint(column * 32 - pos.x + 8, row * 32 - pos.y + 8);
    }
    static void mouse(CanvasView& view, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(p), view.mapToGlobal(QPointF(p)), button, held, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    static void move(CanvasView& view, int column, int row, Qt::MouseButtons held = Qt::NoButton)
    {
        mouse(view, QEvent::MouseMove, at(view, column, row), Qt::NoButton, held);
    }
    static void press(CanvasView& view, int column, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(view, QEvent::MouseButtonPress, at(view, column, row), button, button, modifiers);
    }
    static void release(CanvasView& view, int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(view, QEvent::MouseButtonRelease, at(view, column, row), button, Qt::NoButton);
    }
    static void click(CanvasView& view, int column, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        move(view, column, row);
        press(view, column, row, button, modifiers);
        release(view, column, row, button);
    }
    static void key(CanvasView& view, int k, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, k, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // A key pressed while a modifier (Qt::Key_Shift or Qt::Key_Control) is held.
    static void keyWith(CanvasView& view, int modifier, int k)
    {
        key(view, modifier);
        key(view, k);
        key(view, modifier, QEvent::KeyRelease);
    }

    // The colour of a point of a cell of a view as it is on screen.
    static QRgb pixel(CanvasView& view, int column, int row, int dx = 4, int dy = 4)
    {
        const QImage image = view.grab().toImage();
        const ScrollModel::Point pos = view.scroll().position();
        return image.pixel(view.clientRect().topLeft() + QPoint(column * 32 - pos.x + dx, row * 32 - pos.y + dy)) &
               0xFFFFFFu;
    }
};

} // namespace tsl::test
