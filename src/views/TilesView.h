#pragma once
// The tile palette pane: every tile of the level's tileset, ten to a row at
// full size, with an optional overlay per tile (its default event, its tile
// type or its mask). The user picks a tile or a block of tiles as the brush,
// edits the tiles' default events and types, adds frames to the animated
// tile being edited (Control+click) and switches the level's tileset from
// the caption's drop-down.
//
// TilesView.cpp holds the caption row and the document wiring;
// TilesViewPaint.cpp the palette and its overlays; TilesViewInput.cpp the
// mouse and the keys.
#include "drawing/DibSurface.h"
#include "level/TileBrush.h"
#include "level/TileWord.h"
#include "views/CanvasView.h"
#include "views/EventLabelCache.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace tsl {

class LevelDocument;
class ViewCommandSink;
struct TileTypeNames;

class TilesView : public CanvasView {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    enum Overlay { OverlayNone = 0, OverlayEvent = 1, OverlayTileType = 2, OverlayMasks = 3 };

    explicit TilesView(ViewCommandSink* sink, QWidget* parent = nullptr);

    int overlay() const { return overlay_; }
    void setOverlay(int mode); // 0 none, 1 event, 2 tile type, 3 masks
    void setTilesets(std::vector<std::string> names, int selected);
    const std::vector<std::string>& tilesets() const { return tilesets_; }
    int tilesetIndex() const { return tilesetIndex_; }
    void setTileCount(int count);
    // The level whose tileset the palette shows (from its tile cache).
    void setDocument(LevelDocument* document);
    // The names the tile type overlay shows; nullptr shows none.
    void setTileTypeNames(const TileTypeNames* names) { typeNames_ = names; }

    // The E key without modifiers: runs the event picker on a tile's default
    // event and answers the word chosen, or NoCellWord to keep it.
    using EventChooser = std::function<std::uint32_t(std::uint32_t word)>;
    void setEventChooser(EventChooser chooser) { chooseEvent_ = std::move(chooser); }
    // The T key without Shift: the tile type dialog on a tile's type; answers
    // the type chosen (0..127) or -1 to keep it.
    using TileTypeChooser = std::function<int(int type)>;
    void setTileTypeChooser(TileTypeChooser chooser) { chooseTileType_ = std::move(chooser); }

    // Frames the palette block the brush came from, also when another view
    // changed the brush (an idle step): repaints the old and the new frame.
    void followBrush();
    // The cells framed now (columns, rows); empty for none.
    QRect framedCells() const;

    // The cell under the pointer (column, row), from the last pointer message.
    QPoint cursorCell() const { return cursor_; }
    bool selecting() const { return selecting_; }
    // The current event that Shift+E puts on a tile; NoCellWord for none.
    std::uint32_t currentEvent() const { return currentEvent_; }

protected:
    void drawCaptionText(QPainter& painter, const QRect& rect) override;
    void captionCommand(int id) override;
    void updateContentSize() override;
    void paintCanvas(QPainter& painter, const QRect& client) override;
    void canvasLeftButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasLeftButtonUp(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasRightButtonDown(int x, int y, Qt::KeyboardModifiers flags) override;
    void canvasMouseMove(int x, int y, Qt::MouseButtons buttons) override;
    void canvasKeyDown(QKeyEvent* event) override;
    void viewDeactivated() override;

private:
    int shownTiles() const;
    // The slot of the cell under the pointer; -1 when no tile lies there.
    int slotUnderCursor() const;
    QPoint cellAt(int x, int y) const; // client coordinates
    QRect selectionCells() const;
    void invalidateCells(const QRect& cells);
    void feedStatus();
    // The brush becomes the normalised selection.
    void finishSelecting(QPoint end);
    void pickSingle(std::uint32_t word);
    // Gives a tile a type and default event through the document (one undo
    // step named `stepName`) and shows it; nothing happens when both stay.
    void changeTile(int slot, std::uint8_t type, std::uint32_t event, const char* stepName);
    // Painting (TilesViewPaint.cpp): one tile with the overlay into the frame.
    void paintTile(int slot, int x, int y, bool inverted);
    void drawTypeLabel(int type);

    ViewCommandSink* sink_;
    LevelDocument* document_ = nullptr;
    const TileTypeNames* typeNames_ = nullptr;
    std::unique_ptr<DibSurface> frameBuffer_; // made with the document's prompter
    std::unique_ptr<DibSurface> cell_;        // 32 x 32 x 32 bits: one tile with its overlay
    EventLabelCache eventLabels_;
    EventLabelCache typeLabels_; // one per type number, drawn again when a name changes
    std::vector<std::string> tilesets_;
    int tilesetIndex_ = 0;
    std::vector<std::string> overlays_{"(none)", "Event", "Tile Type", "Masks"};
    int overlay_ = 0;
    int tileCount_ = 0;

    std::optional<TileBrush::PaletteBlock> framed_; // as painted
    QPoint cursor_{0, 0}; // cell
    bool selecting_ = false;
    QPoint anchor_, end_;
    std::uint32_t currentEvent_ = NoCellWord;
    EventChooser chooseEvent_;
    TileTypeChooser chooseTileType_;
};

} // namespace tsl
