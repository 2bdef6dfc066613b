// What the layer view shows, checked pixel by pixel at 32 and 4 pixels per
// cell: empty and outside cells, mirrored animated cells, the mask picture,
// event labels, the brush preview and the selection.
#include "LayerViewTestSupport.h"
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::LayerViewFixture;
using test::rgb;

constexpr QRgb kEmpty = pixel32(EmptyTileColour);
constexpr QRgb kOutside = pixel32(OutsideLayerColour);

// The colour an 8x reduction gives a flat colour c: 16 samples of (c >> 4) per channel.
QRgb reducedBy8(QRgb c)
{
    return ((c >> 4) & 0x0F0F0Fu) * 16;
}

TEST(LayerViewPaint, EmptyAndOutsideCellsAtBothEnds)
{
    for (int size : {32, 4}) {
        LayerViewFixture f;
        f.view.setTileSize(size);
        f.sprite().setTile(1, 0, 1);
        const QImage image = f.shot();
        EXPECT_EQ(f.pixel(image, 0, 0), kEmpty) << size;           // an empty cell
        EXPECT_EQ(f.pixel(image, 1, 0, size - 1, 0), rgb(test::kRgbA)) << size;
        EXPECT_EQ(f.pixel(image, 6, 0), kOutside) << size;         // right of the 6 x 4 layer
        EXPECT_EQ(f.pixel(image, 0, 4, size - 1, size - 1), kOutside) << size; // below it
    }
}

TEST(LayerViewPaint, AMirroredAnimatedCellKeepsItsMirror)
{
    for (int size : {32, 4}) {
        LayerViewFixture f;
        f.view.setTileSize(size);
        ASSERT_TRUE(f.doc.animTile(0).insertFrame(0, 2, f.prompter));
        f.doc.animTile(0).inUse = true;
        f.sprite().setTile(0, 0, 0x8000); // animated tile 0
        f.sprite().setTile(1, 0, 0xA000); // the same, mirrored
        const QImage image = f.shot();
        EXPECT_EQ(f.pixel(image, 0, 0), rgb(test::kRgbB)) << size;
        EXPECT_EQ(f.pixel(image, 1, 0), rgb(test::kRgbC)) << size;
        EXPECT_EQ(f.pixel(image, 1, 0, size - 1, 0), rgb(test::kRgbB)) << size;
    }
}

TEST(LayerViewPaint, TheMaskPictureWhenMasksAreShown)
{
    LayerViewFixture f;
    f.sprite().setTile(0, 0, 2); // solid in its top half
    f.view.setShowMask(true);
    QImage image = f.shot();
    EXPECT_EQ(f.pixel(image, 0, 0, 5, 3), 0u);
    EXPECT_EQ(f.pixel(image, 0, 0, 5, 20), kEmpty);
    f.view.setShowMask(false);
    image = f.shot();
    EXPECT_EQ(f.pixel(image, 0, 0, 5, 3), rgb(test::kRgbB));
}

TEST(LayerViewPaint, EventLabelsOnTheSpriteLayer)
{
    LayerViewFixture f;
    f.sprite().setTile(1, 1, 1);
    f.sprite().setEvent(1, 1, 0x105); // event 5, difficulty 1: a yellow label
    f.sprite().setTile(2, 1, 1);
    f.sprite().setEvent(2, 1, GeneratorEventId | (5u << 12));
    f.sprite().setTile(3, 1, 1);
    f.sprite().setEvent(3, 1, 0x400); // illuminated, no event: no label

    QImage image = f.shot();
    const QRgb darkened = halve32(rgb(test::kRgbA));
    EXPECT_EQ(f.pixel(image, 1, 1, 0, 31), darkened);
    int yellow = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            yellow += f.pixel(image, 1, 1, x, y) == 0xFFFF00u ? 1 : 0;
    EXPECT_GT(yellow, 0);
    // The generator marker in the top-left corner.
    EXPECT_EQ(f.pixel(image, 2, 1, 0, 0), 0u);
    EXPECT_EQ(f.pixel(image, 2, 1, 2, 1), pixel32(GeneratorMarkerColour));
    EXPECT_EQ(f.pixel(image, 2, 1, 6, 1), halve32(pixel32(GeneratorMarkerColour)));
    EXPECT_EQ(f.pixel(image, 3, 1, 0, 31), rgb(test::kRgbA));

    // At 4 pixels the composed cell is reduced: the bottom-left pixel holds
    // only darkened tile (the second line is centred, away from column 0 and 4).
    f.view.setTileSize(4);
    image = f.shot();
    EXPECT_EQ(f.pixel(image, 1, 1, 0, 3), reducedBy8(darkened));
    EXPECT_EQ(f.pixel(image, 3, 1, 0, 3), rgb(test::kRgbA));

    // Hidden events, or another layer: plain tiles.
    f.view.setTileSize(32);
    f.view.setShowEvents(false);
    image = f.shot();
    EXPECT_EQ(f.pixel(image, 1, 1, 0, 31), rgb(test::kRgbA));
}

// Labelled cells are composed once and then taken from the view's cache:
// the kept cells look exactly like freshly composed ones, and a new label
// text or a rebuilt tile cache is seen at once.
TEST(LayerViewPaint, KeptLabelledCellsFollowTheirLabelsAndTiles)
{
    for (int size : {32, 4}) {
        LayerViewFixture f;
        f.view.setTileSize(size);
        f.doc.eventDefinitions.load(PrivateProfile("[Events]\n5=Five|+|misc|Fi|Ve\n"), f.prompter);
        for (std::uint32_t x = 0; x < 4; ++x) {
            f.sprite().setTile(x, 1, 1);
            f.sprite().setEvent(x, 1, 5);
        }
        const QImage first = f.shot();
        const QImage again = f.shot();
        EXPECT_EQ(first, again) << size;
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(f.pixel(again, x, 1, size / 2, size / 2), f.pixel(again, 0, 1, size / 2, size / 2)) << size;

        // A selected labelled cell is the inverse of the kept one.
        f.move(1, 1);
        f.key(Qt::Key_B);
        const QImage selected = f.shot();
        f.key(Qt::Key_Space);
        EXPECT_EQ(f.pixel(selected, 1, 1, size / 2, size / 2), f.pixel(again, 1, 1, size / 2, size / 2) ^ 0xFFFFFFu)
            << size;

        // Other label texts (the table read again).
        f.doc.eventDefinitions = EventDefinitionTable();
        f.doc.eventDefinitions.load(PrivateProfile("[Events]\n5=Five|+|misc|WWW|MMM\n"), f.prompter);
        f.view.update();
        const QImage relabelled = f.shot();
        EXPECT_NE(relabelled, again) << size;

        // Another palette: the tile under the label changes.
        test::setEntry(f.doc.tileset.palette, test::kColourA, 10, 250, 10);
        f.doc.tileCache.buildTileCache(f.doc.tileset, f.status);
        f.view.update();
        const QImage repainted = f.shot();
        EXPECT_NE(f.pixel(repainted, 0, 1, 0, size - 1), f.pixel(relabelled, 0, 1, 0, size - 1)) << size;
        if (size == 32)
            EXPECT_EQ(f.pixel(repainted, 0, 1, 0, size - 1), halve32(rgb({10, 250, 10})));
    }
}

TEST(LayerViewPaint, TheBrushPreviewIsTranslucentAndShiftShowsHoles)
{
    LayerViewFixture f;
    f.doc.brush.fromTileRange(1, 1, 1, f.doc.tileset);
    f.move(2, 2);
    QImage image = f.shot();
    const QRgb threeQuarterA = f.doc.tileCache.colourTables().threeQuarter()[test::kColourA];
    EXPECT_EQ(f.pixel(image, 2, 2), ((kEmpty >> 2) & 0x3F3F3Fu) + threeQuarterA);
    EXPECT_EQ(f.pixel(image, 3, 2), kEmpty);

    // A brush of one hole shows nothing, unless Shift is held.
    f.doc.brush.grab(f.sprite(), 0, 0, 1, 1);
    image = f.shot();
    EXPECT_EQ(f.pixel(image, 2, 2), kEmpty);
    f.key(Qt::Key_Shift);
    image = f.shot();
    EXPECT_NE(f.pixel(image, 2, 2), kEmpty);
    f.key(Qt::Key_Shift, QEvent::KeyRelease);
    image = f.shot();
    EXPECT_EQ(f.pixel(image, 2, 2), kEmpty);
}

TEST(LayerViewPaint, TheSelectionIsInverted)
{
    LayerViewFixture f;
    f.sprite().setTile(1, 0, 1);
    f.move(0, 0);
    f.key(Qt::Key_B);
    f.move(1, 0);
    const QImage image = f.shot();
    EXPECT_EQ(f.pixel(image, 0, 0), kEmpty ^ 0xFFFFFFu);
    EXPECT_EQ(f.pixel(image, 1, 0), rgb(test::kRgbA) ^ 0xFFFFFFu);
    EXPECT_EQ(f.pixel(image, 2, 0), kEmpty);
}

} // namespace
} // namespace tsl

namespace tsl {
namespace {

TEST(LayerViewPaint, TheShownLayersButtonIsDrawnChosen)
{
    test::LayerViewFixture f;
    const int firstLayerButton = 6; // after Zoom In, Zoom Out, a gap, Layer Properties, Search & Replace, a gap
    auto buttonFill = [&](int layerIndex) {
        const ViewRect r = f.view.captionStrip().controlRect(firstLayerButton + layerIndex, f.view.width());
        return f.shot().pixel(r.left + 3, r.top + 4) & 0xFFFFFFu;
    };
    const QRgb chosen = buttonFill(SpriteLayerIndex);
    EXPECT_NE(chosen, buttonFill(4));
    f.showLayer(4);
    EXPECT_EQ(buttonFill(4), chosen);
    EXPECT_NE(buttonFill(SpriteLayerIndex), chosen);
}

} // namespace
} // namespace tsl
