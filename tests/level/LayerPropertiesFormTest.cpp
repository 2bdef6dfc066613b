// What the Layer properties dialog stores: conversions, the checks with the
// field that takes the focus, the texture size, the shrink question and its
// undo, and the modified mark.
#include "level/LayerPropertiesForm.h"
#include "platform/PrivateProfile.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

namespace tsl {
namespace {

using test::DocHarness;

// Adds a form bound to the harness document and its texture table, and loads two texture types
// into that table. The modified mark is cleared after the load, so tests that read isModified see
// only what the form itself stores.
struct FormHarness : DocHarness {
    FormHarness()
    {
        // Entry 1 has spaces around its bar-separated fields and a minus before Angle. The table
        // test below shows that the names are trimmed and that the minus marks a signed parameter.
        doc->textureTypes.load(PrivateProfile("[Textures]\n0=Warp Horizon|Red|Green|Blue\n"
                                              "1 = Spinning Ring | -Angle | Speed\n"));
        doc->setModified(false);
    }
    // A member initialiser runs after the DocHarness base is built, so *doc already exists when
    // the form takes it.
    LayerPropertiesForm form{*doc, doc->textureTypes};
};

TEST(TextureTypeTableTest, ReadsNamesSignsAndStopsAtTheFirstGap)
{
    TextureTypeTable table;
    table.load(PrivateProfile("[Textures]\n0=Warp Horizon|Red|Green|Blue\n1=Spinning Ring | -Angle |Speed\n"
                              "2=Plain\n4=After a gap|X\n"));
    // Keys 0, 1 and 2 are read, but key 3 is absent, so loading stops there and key 4 is never
    // reached.
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.name(1), "Spinning Ring");
    EXPECT_EQ(table.parameterName(1, 0), "Angle");
    EXPECT_TRUE(table.parameterSigned(1, 0));
    EXPECT_EQ(table.parameterName(1, 1), "Speed");
    EXPECT_FALSE(table.parameterSigned(1, 1));
    // Spinning Ring lists only two parameters, so asking for a third gives an empty name; Plain
    // lists none at all.
    EXPECT_EQ(table.parameterName(1, 2), "");
    EXPECT_EQ(table.parameterName(2, 0), "");
    // Index 4 was never loaded, so it gets a generated name rather than the text after its key.
    EXPECT_EQ(table.name(4), "Texture type 4");
}

// Speeds are 16.16 fixed point. For example, 32768 / 65536 shows as "0.5", and "1.5" is stored as
// 1.5 * 65536 = 98304.
TEST(LayerPropertiesFormTest, SpeedsAreShownAsFloatsAndStoredAsFixedPoint)
{
    FormHarness h;
    h.doc->layer(1).speedX = 32768;
    LayerPropertyValues v = h.form.show(1);
    EXPECT_EQ(v.speeds[0], "0.5");
    v.speeds[1] = "1.5";
    v.speeds[2] = "32767.9";
    v.speeds[3] = "-32767.9";
    // save returns an error only when a check fails, so a false result means every value was
    // stored.
    EXPECT_FALSE(h.form.save(v));
    EXPECT_EQ(h.doc->layer(1).speedX, 32768);
    EXPECT_EQ(h.doc->layer(1).speedY, 98304);
    // Only the integer part is checked, through the shift, because the .9 fraction need not map to
    // one exact fixed-point value.
    EXPECT_EQ(h.doc->layer(1).autoSpeedX >> 16, 32767);
    // Division is used rather than a shift because the stored value is negative and C++ division
    // truncates toward zero. The result is then -32767 whatever the fraction bits are.
    EXPECT_EQ(-(h.doc->layer(1).autoSpeedY / 65536), 32767);
    EXPECT_TRUE(h.doc->isModified());
}

TEST(LayerPropertiesFormTest, UntouchedFieldsKeepTheStoredValues)
{
    // 19419 / 65536 reads "0.29631", which would give back 19418.
    FormHarness h;
    ASSERT_EQ(h.doc->layer(6).speedX, 19419);
    // Saving the values exactly as they were shown must neither replace 19419 nor mark the
    // document modified.
    EXPECT_FALSE(h.form.save(h.form.show(6)));
    EXPECT_EQ(h.doc->layer(6).speedX, 19419);
    EXPECT_FALSE(h.doc->isModified());
}

TEST(LayerPropertiesFormTest, FailedChecksNameTheirFieldAndStoreNothing)
{
    struct Case {
        const char* what;
        void (*edit)(LayerPropertyValues&);
        const char* message;
        LayerField field;
    };
    // Each case breaks one or two fields. The expected message and focus field come from the case:
    // for two bad sizes or speeds it is the earlier field, and for parameters 1 and 3 it is
    // Parameter3. The range check is symmetric, so -32768 fails. Case 6 uses the comma operator,
    // so both of its assignments still run.
    const Case cases[] = {
        {"width 1024", [](LayerPropertyValues& v) { v.width = "1024"; },
         "Layer sizes must be between 1-by-1 and 1023-by-1023", LayerField::Width},
        {"both sizes 0", [](LayerPropertyValues& v) { v.width = v.height = "0"; },
         "Layer sizes must be between 1-by-1 and 1023-by-1023", LayerField::Width},
        {"height 0", [](LayerPropertyValues& v) { v.height = "0"; },
         "Layer sizes must be between 1-by-1 and 1023-by-1023", LayerField::Height},
        {"auto Y -32768", [](LayerPropertyValues& v) { v.speeds[3] = "-32768"; },
         "Speed values must be between -32767 and 32767", LayerField::AutoSpeedY},
        {"Y and auto X", [](LayerPropertyValues& v) { v.speeds[1] = v.speeds[2] = "40000"; },
         "Speed values must be between -32767 and 32767", LayerField::SpeedY},
        {"parameters 1 and 3", [](LayerPropertyValues& v) { v.parameters[0] = "256", v.parameters[2] = "-1"; },
         "The Red, Green and Blue fade values must be between 0 and 255", LayerField::Parameter3},
        {"letters in a size", [](LayerPropertyValues& v) { v.height = "12a"; }, "Please enter an integer.",
         LayerField::Height},
        {"letters in a speed", [](LayerPropertyValues& v) { v.speeds[0] = "fast"; }, "Please enter a number.",
         LayerField::SpeedX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness for each case keeps a store left by one case from hiding another case's
        // failure.
        FormHarness h;
        LayerPropertyValues v = h.form.show(2);
        v.tileWidth = true; // would be stored by a save that passed
        c.edit(v);
        const auto error = h.form.save(v);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, c.message);
        EXPECT_EQ(error->field, c.field);
        // Layer 2 starts with tileWidth false, so true here would mean the failed save had written
        // some fields anyway.
        EXPECT_FALSE(h.doc->layer(2).tileWidth);
        EXPECT_FALSE(h.doc->isModified());
    }
}

TEST(LayerPropertiesFormTest, SignedParametersAreSignedBytesBothWays)
{
    FormHarness h;
    Layer& layer = h.doc->layer(4);
    layer.textureType = 1;
    layer.textureParams = {200, 200, 7};
    LayerPropertyValues v = h.form.show(4);
    // Texture type 1 marks its first parameter as signed, so byte 200 shows as 200 - 256 = -56;
    // the unsigned second parameter shows as 200.
    EXPECT_EQ(v.parameters[0], "-56");
    EXPECT_EQ(v.parameters[1], "200");
    const LayerPropertyEnabling e = h.form.enabling(v);
    EXPECT_TRUE(e.parameterShown[0] && e.parameterShown[1]);
    // Only as many parameter fields are shown as the texture type names, which is two for Spinning
    // Ring.
    EXPECT_FALSE(e.parameterShown[2]);

    v.parameters[0] = "-3";
    v.parameters[2] = "-9"; // Spinning Ring has no third parameter: only its low byte is kept
    EXPECT_FALSE(h.form.save(v));
    // -3 is stored as its two's-complement byte, 256 - 3 = 253.
    EXPECT_EQ(layer.textureParams[0], 253);
    // Unchecked, -9 keeps its low byte: 256 - 9 = 247.
    EXPECT_EQ(layer.textureParams[2], 247);

    struct Case { const char* first; const char* second; const char* message; LayerField field; };
    const Case cases[] = {
        {"130", "200", "Signed texture parameters must be between -128 and 127", LayerField::Parameter1},
        {"-129", "200", "Signed texture parameters must be between -128 and 127", LayerField::Parameter1},
        {"0", "-1", "The Red, Green and Blue fade values must be between 0 and 255", LayerField::Parameter2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Each case starts again from the values shown for the stored layer, so only the two
        // edited fields differ from what passed before.
        v = h.form.show(4);
        v.parameters[0] = c.first;
        v.parameters[1] = c.second;
        const auto error = h.form.save(v);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, c.message);
        EXPECT_EQ(error->field, c.field);
    }
    v = h.form.show(4);
    v.parameters[0] = "-128";
    v.parameters[1] = "255";
    EXPECT_FALSE(h.form.save(v));
    // -128 is the lowest signed byte and is stored as 256 - 128 = 128. The 255 in the unsigned
    // field is the top of its range and also passes.
    EXPECT_EQ(layer.textureParams[0], 128);
}

// The level file keeps the star field only on the outermost layer: the form
// offers it there alone and never stores it elsewhere.
TEST(LayerPropertiesFormTest, TheStarFieldBelongsToTheOutermostLayerOnly)
{
    FormHarness h;
    h.doc->layer(2).starBackground = true; // as an imported map may set it: a save drops it
    EXPECT_FALSE(h.form.show(2).stars);
    // The loop runs in one document, saving stars = true on every layer in turn. Only index
    // LayerCount - 1 may keep the star field or offer its checkbox.
    for (int i = 0; i < LayerCount; ++i) {
        SCOPED_TRACE(i);
        LayerPropertyValues v = h.form.show(i);
        EXPECT_FALSE(v.stars) << "a new level shows no star field";
        EXPECT_EQ(h.form.enabling(v).stars, i == LayerCount - 1);
        v.stars = true;
        EXPECT_FALSE(h.form.save(v));
        EXPECT_EQ(h.doc->layer(i).starBackground, i == LayerCount - 1);
    }
}

TEST(LayerPropertiesFormTest, EnablingFollowsTheSpriteLayerAndTextureMode)
{
    FormHarness h;
    LayerPropertyValues v = h.form.show(SpriteLayerIndex);
    LayerPropertyEnabling e = h.form.enabling(v);
    EXPECT_FALSE(e.speeds);
    EXPECT_TRUE(e.size);
    EXPECT_FALSE(e.texture);
    // enabling reads the values passed to it, so switching textureMode in v changes the result
    // without any save.
    v.textureMode = true;
    e = h.form.enabling(v);
    EXPECT_FALSE(e.size);
    EXPECT_TRUE(e.texture);
    // The sprite layer's speeds are still checked and written back.
    v = h.form.show(SpriteLayerIndex);
    v.speeds[0] = "2";
    EXPECT_FALSE(h.form.save(v));
    // 2 in 16.16 fixed point is 2 * 65536 = 131072. The value is stored even though the speed
    // fields are disabled for this layer.
    EXPECT_EQ(h.doc->layer(SpriteLayerIndex).speedX, 131072);
}

TEST(LayerPropertiesFormTest, TextureModeMakesTheLayerEightByEightAfterAskingAboutLostTiles)
{
    // The same scene runs once with each answer to the shrink question.
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        FormHarness h;
        Layer& layer = h.doc->layer(1);
        layer.resize(100, 50);
        // (20,3) lies outside 8 by 8, so shrinking would lose it and the question must be asked.
        // (2,2) stays inside the layer whichever answer is given.
        layer.setTile(20, 3, 7);
        layer.setTile(2, 2, 5);
        h.doc->setModified(false);
        LayerPropertyValues v = h.form.show(1);
        v.textureMode = true;
        h.form.textureModeToggled(v);
        EXPECT_EQ(v.width, "8");
        EXPECT_EQ(v.height, "8");
        // The scripted prompter gives this loop's answer to the one question the save asks.
        h.prompter.answers = {answer};
        EXPECT_FALSE(h.form.save(v));
        ASSERT_EQ(h.prompter.shown.size(), 1u);
        EXPECT_EQ(h.prompter.last(),
                  "Resizing this layer to a smaller size will lose tiles!\n\nDo you want to resize this layer?");
        EXPECT_TRUE(layer.textureMode); // stored either way
        // With No, the layer keeps its 100-wide size while texture mode is still stored; with Yes,
        // it is cut to 8.
        EXPECT_EQ(layer.width(), answer == PromptAnswer::Yes ? 8u : 100u);
        EXPECT_EQ(layer.tile(2, 2), 5);
        v.textureMode = false;
        h.form.textureModeToggled(v);
        // Turning texture mode off again fills the size field from the stored layer, which is 8 or
        // 100 depending on the answer.
        EXPECT_EQ(v.width, std::to_string(layer.width()));
    }
}

TEST(LayerPropertiesFormTest, GrowingOrCuttingOnlyEmptyCellsAsksNothing)
{
    FormHarness h;
    // Layer 7 of the harness document holds no tiles, so both the wider and the shorter size cut
    // only empty cells.
    LayerPropertyValues v = h.form.show(7);
    v.width = "20";
    EXPECT_FALSE(h.form.save(v));
    EXPECT_EQ(h.doc->layer(7).width(), 20u);
    // The values are shown again so the second save keeps the width of 20 stored by the first.
    v = h.form.show(7);
    v.height = "2";
    EXPECT_FALSE(h.form.save(v));
    EXPECT_EQ(h.doc->layer(7).height(), 2u);
    EXPECT_TRUE(h.prompter.shown.empty());
}

TEST(LayerPropertiesFormTest, ShrinkIsOneUndoStepThatBringsBackTheCutCells)
{
    FormHarness h;
    Layer& sprite = h.doc->layer(SpriteLayerIndex);
    sprite.setTile(200, 60, 9);
    sprite.setEvent(200, 60, 0x123);
    h.doc->setModified(false);
    // defaultAnswer makes every question asked during the save get Yes, so the shrink goes ahead.
    h.prompter.defaultAnswer = PromptAnswer::Yes;
    LayerPropertyValues v = h.form.show(SpriteLayerIndex);
    v.width = "100";
    v.height = "10";
    EXPECT_FALSE(h.form.save(v));
    EXPECT_EQ(sprite.width(), 100u);
    EXPECT_TRUE(h.doc->isModified());

    // One undo restores both dimensions as well as the tile and event of the cut cell at (200,60).
    // The resize and the loss of cells are therefore a single step.
    h.doc->undo();
    EXPECT_EQ(sprite.width(), 256u);
    EXPECT_EQ(sprite.height(), 64u);
    EXPECT_EQ(sprite.tile(200, 60), 9);
    EXPECT_EQ(sprite.event(200, 60), 0x123u);
    EXPECT_FALSE(h.doc->isModified()); // back at the state of the file
    h.doc->redo();
    // Redo applies the whole shrink again, including the height of 10, and sets the modified mark
    // again.
    EXPECT_EQ(sprite.height(), 10u);
    EXPECT_TRUE(h.doc->isModified());
}

} // namespace
} // namespace tsl
