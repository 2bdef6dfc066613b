// The tile palette: picking tiles and blocks into the brush, the overlays,
// the keys that edit a tile's default event and type, and Control+click
// adding frames to the animated tile being edited.
#include "PaletteTestSupport.h"
#include "drawing/TileDrawing.h"
#include "level/TileTypeNames.h"
#include "views/EventLabelCache.h"
#include "views/ViewResources.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::PaletteFixture;

// The brush as rows of tile words.
std::vector<std::vector<std::uint32_t>> brushRows(const TileBrush& brush)
{
    std::vector<std::vector<std::uint32_t>> rows(std::size_t(brush.height()));
    for (int r = 0; r < brush.height(); ++r)
        for (int c = 0; c < brush.width(); ++c)
            rows[std::size_t(r)].push_back(brush.tile(c, r));
    return rows;
}

TEST(TilesView, PickingRangesIntoTheBrush)
{
    using Rows = std::vector<std::vector<std::uint32_t>>;
    struct Case {
        const char* name;
        QPoint from, to;
        Rows brush;
    };
    const Case cases[] = {
        {"one tile", {3, 0}, {3, 0}, {{3}}},
        {"a block", {1, 0}, {3, 1}, {{1, 2, 3}, {11, 12, 0}}}, // 13 and beyond: no such tile
        {"dragged backwards", {3, 1}, {1, 0}, {{1, 2, 3}, {11, 12, 0}}},
        {"released right of the palette", {8, 0}, {11, 0}, {{8, 9}}},
        {"down past the last row", {0, 1}, {0, 3}, {{10}, {0}, {0}}}, // no tiles there: empty cells
    };
    for (const Case& c : cases) {
        PaletteFixture f;
        f.move(f.tiles, c.from.x(), c.from.y());
        f.press(f.tiles, c.from.x(), c.from.y());
        EXPECT_TRUE(f.tiles.selecting()) << c.name;
        f.move(f.tiles, c.to.x(), c.to.y(), Qt::LeftButton);
        f.release(f.tiles, c.to.x(), c.to.y());
        EXPECT_FALSE(f.tiles.selecting()) << c.name;
        ASSERT_TRUE(f.doc.brush.valid()) << c.name;
        EXPECT_EQ(brushRows(f.doc.brush), c.brush) << c.name;
    }

    // B twice picks the block between the two cells; Backspace makes an eraser,
    // Enter the tile under the pointer, F mirrors.
    PaletteFixture f;
    f.move(f.tiles, 2, 1);
    f.key(f.tiles, Qt::Key_B);
    f.move(f.tiles, 1, 0);
    f.key(f.tiles, Qt::Key_B);
    EXPECT_EQ(brushRows(f.doc.brush), (Rows{{1, 2}, {11, 12}}));
    f.key(f.tiles, Qt::Key_F);
    EXPECT_EQ(brushRows(f.doc.brush), (Rows{{2 | TileMirrored, 1 | TileMirrored}, {12 | TileMirrored, 11 | TileMirrored}}));
    f.key(f.tiles, Qt::Key_Backspace);
    EXPECT_EQ(brushRows(f.doc.brush), (Rows{{0}}));
    f.move(f.tiles, 5, 0);
    f.key(f.tiles, Qt::Key_Return);
    EXPECT_EQ(brushRows(f.doc.brush), (Rows{{5}}));

    // A click in the strip right of the ten columns starts nothing.
    f.press(f.tiles, 11, 0);
    EXPECT_FALSE(f.tiles.selecting());
}

// The palette shows where the brush came from: a black and a white line
// around the tile or block, whichever view made the brush.
TEST(TilesView, FramesTheTilesTheBrushCameFrom)
{
    PaletteFixture f;
    const QRgb black = 0x000000u, white = 0xFFFFFFu;
    EXPECT_TRUE(f.tiles.framedCells().isEmpty());
    f.move(f.tiles, 1, 0);
    f.press(f.tiles, 1, 0);
    f.move(f.tiles, 2, 1, Qt::LeftButton);
    f.release(f.tiles, 2, 1);
    EXPECT_EQ(f.tiles.framedCells(), QRect(1, 0, 2, 2));
    EXPECT_EQ(f.pixel(f.tiles, 1, 0, 0, 0), black);
    EXPECT_EQ(f.pixel(f.tiles, 1, 0, 1, 1), white);
    EXPECT_EQ(f.pixel(f.tiles, 2, 1, 31, 31), black);
    EXPECT_EQ(f.pixel(f.tiles, 2, 0, 16, 0), black);      // the top edge runs across the block
    EXPECT_EQ(f.pixel(f.tiles, 2, 0, 0, 16), pixel32(test::tileColour(2))); // no line inside it
    EXPECT_EQ(f.pixel(f.tiles, 3, 0, 0, 0), pixel32(test::tileColour(3)));

    // The layer view's comma key takes one tile (mirrored or not) as the brush.
    f.doc.brush.fromTileRange(1, 1, 7 | TileMirrored, f.doc.tileset);
    f.tiles.followBrush();
    EXPECT_EQ(f.tiles.framedCells(), QRect(7, 0, 1, 1));
    EXPECT_EQ(f.pixel(f.tiles, 7, 0, 0, 0), black);
    EXPECT_EQ(f.pixel(f.tiles, 1, 0, 0, 0), pixel32(test::tileColour(1))); // the old frame is gone
    f.doc.brush.flipHorizontal();
    f.tiles.followBrush();
    EXPECT_EQ(f.tiles.framedCells(), QRect(7, 0, 1, 1));

    // A block grabbed from a layer, or no brush: no frame.
    f.doc.brush.grab(f.doc.layer(SpriteLayerIndex), 0, 0, 2, 2);
    f.tiles.followBrush();
    EXPECT_TRUE(f.tiles.framedCells().isEmpty());
    EXPECT_EQ(f.pixel(f.tiles, 7, 0, 0, 0), pixel32(test::tileColour(7)));
    f.doc.brush.fromTileRange(1, 1, 5, f.doc.tileset);
    f.doc.brush.clear();
    f.tiles.followBrush();
    EXPECT_TRUE(f.tiles.framedCells().isEmpty());
}

// Cutting a name until it fits left "Wat" of "Water" and "Ladd" of
// "Ladder": a label is drawn smaller instead, and only a name too long even
// then loses its end to an ellipsis.
TEST(TilesView, LabelsAreShortenedToFitTheirCell)
{
    PaletteFixture f; // the application and its fonts
    const QFont full = ViewResources::get().cellLabel;
    for (const char* name : {"Water", "Ladder", "Beetle", "Spring", "Vine", "Normal"}) {
        const FittedLabelLine fitted = fitLabelLine(QString::fromLatin1(name));
        EXPECT_EQ(fitted.text, QString::fromLatin1(name)) << name;
        EXPECT_LE(QFontMetrics(fitted.font).horizontalAdvance(fitted.text), 31) << name;
        EXPECT_LE(fitted.font.pixelSize(), full.pixelSize()) << name;
        EXPECT_GE(fitted.font.pixelSize(), 9) << name;
    }
    EXPECT_EQ(fitLabelLine(QStringLiteral("Vine")).font.pixelSize(), full.pixelSize()); // it fits as it is
    using Lines = std::pair<std::string, std::string>;
    EXPECT_EQ(labelLinesOf("Water Surface"), (Lines{"Water", "Surface"}));
    EXPECT_EQ(labelLinesOf("Slope Right"), (Lines{"Slope", "Right"}));
    EXPECT_EQ(labelLinesOf("A long type name"), (Lines{"A long", "type name"}));
    EXPECT_EQ(labelLinesOf("Ladder"), (Lines{"Ladder", ""})); // one word: one line, drawn smaller
    EXPECT_EQ(labelLinesOf("Ice"), (Lines{"Ice", ""}));
    const FittedLabelLine longName = fitLabelLine(QStringLiteral("Extraordinarily long"));
    EXPECT_TRUE(longName.text.endsWith(QChar(0x2026))) << longName.text.toStdString();
    EXPECT_LE(QFontMetrics(longName.font).horizontalAdvance(longName.text), 31);
}

TEST(TilesView, OverlaysShowEventsTypesAndMasks)
{
    PaletteFixture f;
    TileTypeNames names;
    names.names[0] = "Normal";
    names.names[3] = "Vine";
    names.keysRead = 10;
    f.tiles.setTileTypeNames(&names);
    f.doc.tileset.slots[1].tileEvent = 0x205; // event 5, hard: a red label
    f.doc.tileset.slots[2].tileEvent = 0x400; // illuminated, no event: no label
    f.doc.tileset.slots[3].tileType = 3;
    for (int y = 0; y < 16; ++y)
        f.doc.tileset.slots[4].mask[std::size_t(y)] = 0xFFFFFFFFu; // solid in its top half
    const QRgb plain1 = pixel32(test::tileColour(1)), plain3 = pixel32(test::tileColour(3));

    auto count = [&f](int column, QRgb colour) {
        const QImage image = f.tiles.grab().toImage();
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                n += (image.pixel(f.tiles.clientRect().topLeft() + QPoint(column * 32 + x, y)) & 0xFFFFFFu) == colour;
        return n;
    };

    // No overlay: plain tiles.
    EXPECT_EQ(f.pixel(f.tiles, 1, 0, 0, 31), plain1);
    EXPECT_EQ(f.pixel(f.tiles, 3, 0, 0, 31), plain3);

    f.tiles.setOverlay(TilesView::OverlayEvent);
    EXPECT_EQ(f.pixel(f.tiles, 1, 0, 0, 31), halve32(plain1));
    EXPECT_GT(count(1, 0xFF0000u), 0);
    EXPECT_EQ(f.pixel(f.tiles, 2, 0, 0, 31), pixel32(test::tileColour(2)));
    EXPECT_EQ(f.pixel(f.tiles, 3, 0, 0, 31), plain3);

    f.tiles.setOverlay(TilesView::OverlayTileType);
    EXPECT_EQ(f.pixel(f.tiles, 1, 0, 0, 31), plain1);
    EXPECT_EQ(f.pixel(f.tiles, 3, 0, 0, 31), halve32(plain3));
    EXPECT_GT(count(3, 0xFFFFFFu), 0);

    // A long type name is shortened until it fits in the cell.
    names.names[3] = "Extraordinarily long";
    f.tiles.update();
    const QImage image = f.tiles.grab().toImage();
    const QPoint origin = f.tiles.clientRect().topLeft() + QPoint(3 * 32, 0);
    for (int y = 0; y < 32; ++y) // the label never reaches the cells beside it
        EXPECT_EQ(image.pixel(origin + QPoint(32, y)) & 0xFFFFFFu, pixel32(test::tileColour(4))) << y;

    f.tiles.setOverlay(TilesView::OverlayMasks);
    DibSurface expected(f.prompter);
    expected.create(32, 32, 32);
    drawMask(f.doc.tileset.slots[4], expected, false);
    EXPECT_EQ(f.pixel(f.tiles, 4, 0, 5, 3), expected.row32(3)[5] & 0xFFFFFFu);
    EXPECT_EQ(f.pixel(f.tiles, 4, 0, 5, 20), expected.row32(20)[5] & 0xFFFFFFu);
    EXPECT_NE(expected.row32(3)[5], expected.row32(20)[5]);
}

TEST(TilesView, KeysEditTheTilesEventAndType)
{
    PaletteFixture f;
    std::vector<std::uint32_t> offered;
    std::uint32_t answerEvent = NoCellWord;
    f.tiles.setEventChooser([&](std::uint32_t word) {
        offered.push_back(word);
        return answerEvent;
    });
    std::vector<int> offeredTypes;
    int answerType = -1;
    f.tiles.setTileTypeChooser([&](int type) {
        offeredTypes.push_back(type);
        return answerType;
    });
    TileRecord& tile5 = f.doc.tileset.slots[5];
    TileRecord& tile6 = f.doc.tileset.slots[6];
    tile5.tileEvent = 0x107;
    f.move(f.tiles, 5, 0);

    // Control+E takes the tile's event; Shift+E puts it on another tile.
    f.keyWith(f.tiles, Qt::Key_Control, Qt::Key_E);
    EXPECT_EQ(f.tiles.currentEvent(), 0x107u);
    EXPECT_FALSE(f.doc.isModified());
    f.move(f.tiles, 6, 0);
    f.keyWith(f.tiles, Qt::Key_Shift, Qt::Key_E);
    EXPECT_EQ(tile6.tileEvent, 0x107u);
    EXPECT_TRUE(f.doc.isModified());
    EXPECT_EQ(f.doc.undoName(), "Tile Event"); // one undo step
    f.doc.undo();
    EXPECT_EQ(tile6.tileEvent, 0u);
    EXPECT_FALSE(f.doc.isModified());
    f.doc.redo();
    EXPECT_EQ(tile6.tileEvent, 0x107u);

    // E alone: the picker on the tile's event; cancel keeps it, OK sets it and the current event.
    f.key(f.tiles, Qt::Key_E);
    EXPECT_EQ(tile6.tileEvent, 0x107u);
    answerEvent = 0x20A;
    f.key(f.tiles, Qt::Key_E);
    EXPECT_EQ(offered, (std::vector<std::uint32_t>{0x107, 0x107}));
    EXPECT_EQ(tile6.tileEvent, 0x20Au);
    EXPECT_EQ(f.tiles.currentEvent(), 0x20Au);

    // I toggles the illuminate bit.
    f.doc.setModified(false);
    f.key(f.tiles, Qt::Key_I);
    EXPECT_EQ(tile6.tileEvent, 0x60Au);
    EXPECT_TRUE(f.doc.isModified());
    f.key(f.tiles, Qt::Key_I);
    EXPECT_EQ(tile6.tileEvent, 0x20Au);

    // Shift+T makes the type 1; T alone asks, -1 keeps the type.
    f.keyWith(f.tiles, Qt::Key_Shift, Qt::Key_T);
    EXPECT_EQ(tile6.tileType, 1);
    f.key(f.tiles, Qt::Key_T);
    EXPECT_EQ(tile6.tileType, 1);
    answerType = 5;
    f.key(f.tiles, Qt::Key_T);
    EXPECT_EQ(offeredTypes, (std::vector<int>{1, 1}));
    EXPECT_EQ(tile6.tileType, 5);

    // Past the last tile the keys have nothing to edit.
    f.move(f.tiles, 5, 3);
    f.key(f.tiles, Qt::Key_I);
    f.keyWith(f.tiles, Qt::Key_Shift, Qt::Key_T);
    EXPECT_EQ(offered.size(), 2u);
    for (int slot = 0; slot < TileSlotCount; ++slot)
        if (slot != 5 && slot != 6) {
            ASSERT_EQ(f.doc.tileset.slots[std::size_t(slot)].tileEvent, 0u) << slot;
        }
}

TEST(TilesView, ControlClickAddsFramesToTheAnimatedTileBeingEdited)
{
    PaletteFixture f;
    // Nothing selected in the animated tiles view: nothing to extend.
    f.click(f.tiles, 3, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(f.doc.animTileCount(), 0);

    // The new-tile row starts an animated tile; each click appends.
    f.click(f.anims, 0, 0);
    for (int slot : {3, 4, 5})
        f.click(f.tiles, slot, 0, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(f.doc.animTileCount(), 1);
    const AnimTile& anim = f.doc.animTile(0);
    EXPECT_EQ(std::vector<std::uint32_t>(anim.frames.begin(), anim.frames.begin() + anim.frameCount()),
              (std::vector<std::uint32_t>{3, 4, 5}));
    EXPECT_EQ(f.doc.animSelection.column, 4); // the append cell
    EXPECT_TRUE(f.doc.isModified());
    EXPECT_FALSE(f.tiles.selecting()); // Control+click picks no brush

    // With a frame selected the tile goes before it, and the selection stays.
    f.click(f.anims, 2, 0);
    f.click(f.tiles, 9, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(std::vector<std::uint32_t>(anim.frames.begin(), anim.frames.begin() + anim.frameCount()),
              (std::vector<std::uint32_t>{3, 9, 4, 5}));
    EXPECT_EQ(f.doc.animSelection.column, 2);
}

} // namespace
} // namespace tsl
