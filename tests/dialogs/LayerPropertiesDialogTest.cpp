// "Layer properties" as the user meets it: switching layers stores the layer
// left, a failed check keeps it shown, Cancel keeps what other layers stored,
// and texture mode drives the fields.
#include "dialogs/LayerPropertiesDialog.h"
#include "level/LevelDocument.h"
#include "level/LevelSerializer.h"
#include "platform/PrivateProfile.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tsl {
namespace {

// Discards status messages; the document needs a sink, but these tests never read one.
struct NoStatus : StatusSink {
    void setStatus(const std::string&) override {}
};

struct Fixture {
    test::ScriptedPrompter prompter;
    NoStatus status;
    LevelDocument doc{prompter, status};
    std::vector<std::string> help;

    Fixture()
    {
        // A '-' before a parameter name marks it signed: the label shows Angle without the dash,
        // and Ripple's Phase accepts -3.
        doc.textureTypes.load(PrivateProfile("[Textures]\n0=Warp Horizon|Red|Green|Blue\n1=Spinning Ring|-Angle\n"
                                             "2=Ripple|Amplitude|-Phase|Speed\n"));
        // Clearing the flag lets each test see whether the dialog itself marks the document
        // modified.
        doc.setModified(false);
    }
    std::unique_ptr<LayerPropertiesDialog> open(int layer)
    {
        auto dialog = std::make_unique<LayerPropertiesDialog>(
            doc, layer, [this](const std::string& topic) { help.push_back(topic); });
        dialog->show();
        return dialog;
    }
};

// Selecting all first makes the keystrokes replace the text, and they arrive as typing rather than
// through setText.
void retype(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

TEST(LayerPropertiesDialogTest, CancelKeepsTheSpeedStoredWhenAnotherLayerWasChosen)
{
    Fixture f;
    auto dialog = f.open(1);
    EXPECT_EQ(dialog->layerList()->currentText(), "2: DON'T USE");
    // 1.5 is stored as 98304, that is 1.5 × 65536, when switching to layer 5 stores the layer
    // being left.
    retype(dialog->field(LayerField::SpeedX), "1.5");
    dialog->layerList()->setCurrentIndex(4);
    EXPECT_EQ(dialog->field(LayerField::SpeedX)->text(), "0.666672"); // layer 5 shown
    retype(dialog->field(LayerField::SpeedX), "3");
    // Cancel drops the 3 typed on the shown layer but keeps layer 2's already-stored speed, so the
    // document stays modified; layer 5 keeps 43691, which displays as 0.666672.
    dialog->reject();
    EXPECT_EQ(f.doc.layer(1).speedX, 98304);
    EXPECT_EQ(f.doc.layer(4).speedX, 43691);
    EXPECT_TRUE(f.doc.isModified());
}

TEST(LayerPropertiesDialogTest, AFailedCheckKeepsTheLayerShownWithTheFieldFocused)
{
    Fixture f;
    auto dialog = f.open(2);
    QApplication::setActiveWindow(dialog.get());
    // 1024 exceeds the 1023 limit, so the switch to index 6 is refused with a Stop prompt. The
    // list stays on index 2 with the bad text still in the focused field.
    retype(dialog->field(LayerField::Height), "1024");
    dialog->layerList()->setCurrentIndex(6);
    EXPECT_EQ(f.prompter.last(), "Layer sizes must be between 1-by-1 and 1023-by-1023");
    EXPECT_EQ(f.prompter.shown.back().icon, PromptIcon::Stop);
    EXPECT_EQ(dialog->layerList()->currentIndex(), 2);
    EXPECT_EQ(dialog->field(LayerField::Height)->text(), "1024");
    EXPECT_TRUE(dialog->field(LayerField::Height)->hasFocus());
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible()); // OK closes only once the values pass
    retype(dialog->field(LayerField::Height), "50");
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(f.doc.layer(2).height(), 50u);
}

TEST(LayerPropertiesDialogTest, TextureModeSwapsTheEnabledFieldsAndNamesTheParameters)
{
    Fixture f;
    // Type 1 is Spinning Ring, which has one parameter, so only the first field shows. Texture
    // mode starts off, with the type list disabled and the size editable.
    f.doc.layer(5).textureType = 1;
    auto dialog = f.open(5);
    EXPECT_EQ(dialog->parameterLabel(0)->text(), "Angle");
    EXPECT_TRUE(dialog->field(LayerField::Parameter1)->isVisible());
    EXPECT_FALSE(dialog->field(LayerField::Parameter2)->isVisible());
    EXPECT_FALSE(dialog->textureTypeList()->isEnabled());
    EXPECT_TRUE(dialog->field(LayerField::Width)->isEnabled());

    // Texture mode forces an 8-by-8 size and locks it. Leaving the mode shows a width of 114
    // rather than the forced 8.
    dialog->textureModeBox()->click();
    EXPECT_EQ(dialog->field(LayerField::Width)->text(), "8");
    EXPECT_EQ(dialog->field(LayerField::Height)->text(), "8");
    EXPECT_FALSE(dialog->field(LayerField::Width)->isEnabled());
    EXPECT_TRUE(dialog->textureTypeList()->isEnabled());
    dialog->textureTypeList()->setCurrentIndex(0);
    EXPECT_EQ(dialog->parameterLabel(2)->text(), "Blue");
    EXPECT_TRUE(dialog->field(LayerField::Parameter3)->isVisible());
    dialog->textureModeBox()->click();
    EXPECT_EQ(dialog->field(LayerField::Width)->text(), "114");

    dialog->helpButton()->click();
    EXPECT_EQ(f.help, std::vector<std::string>{"LayerProperties"});
    // On the sprite layer the speed field is disabled.
    auto sprite = f.open(SpriteLayerIndex);
    EXPECT_FALSE(sprite->field(LayerField::SpeedX)->isEnabled());
}

// A click puts the caret in each shown parameter field, and Ripple's
// signed Phase takes -3.
TEST(LayerPropertiesDialogTest, TheTextureParametersTakeClicksAndSignedValues)
{
    Fixture f;
    auto dialog = f.open(5);
    QApplication::setActiveWindow(dialog.get());
    QTest::mouseClick(dialog->textureModeBox(), Qt::LeftButton, {}, QPoint(4, dialog->textureModeBox()->height() / 2));
    ASSERT_TRUE(dialog->textureModeBox()->isChecked());
    dialog->textureTypeList()->setCurrentIndex(2);
    EXPECT_EQ(dialog->parameterLabel(1)->text(), "Phase");
    for (LayerField parameter : {LayerField::Parameter1, LayerField::Parameter2, LayerField::Parameter3}) {
        QLineEdit* field = dialog->field(parameter);
        ASSERT_TRUE(field->isVisible());
        // The widget under the field's centre is the field itself: nothing lies over it.
        const QPoint centre = field->mapTo(dialog.get(), field->rect().center());
        EXPECT_EQ(dialog->childAt(centre), field) << int(parameter);
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), field) << int(parameter);
    }
    retype(dialog->field(LayerField::Parameter1), "10");
    // The signed Phase value -3 is stored as the byte 253, that is 256 − 3.
    retype(dialog->field(LayerField::Parameter2), "-3");
    retype(dialog->field(LayerField::Parameter3), "5");
    dialog->okButton()->click();
    EXPECT_TRUE(f.prompter.shown.empty()) << f.prompter.last();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(f.doc.layer(5).textureType, 2);
    EXPECT_EQ(f.doc.layer(5).textureParams, (std::array<std::uint8_t, 3>{10, 253, 5}));
}

// The level file keeps the star field only on layer 8: the box is offered
// there alone, and what it holds survives a save and an open.
TEST(LayerPropertiesDialogTest, TheStarFieldIsOfferedWhereTheFileKeepsIt)
{
    Fixture f;
    auto dialog = f.open(SpriteLayerIndex);
    EXPECT_FALSE(dialog->starsBox()->isChecked()) << "a new level";
    // Across every layer, only the last (LayerCount − 1) enables the box, and each other layer's
    // tooltip names layer 8.
    for (int layer = 0; layer < LayerCount; ++layer) {
        SCOPED_TRACE(layer);
        dialog->layerList()->setCurrentIndex(layer);
        const bool kept = layer == LayerCount - 1;
        EXPECT_EQ(dialog->starsBox()->isEnabled(), kept);
        EXPECT_EQ(dialog->starsBox()->toolTip().contains("layer 8"), !kept);
    }
    dialog->starsBox()->click();
    dialog->okButton()->click();
    ASSERT_FALSE(dialog->isVisible());
    ASSERT_TRUE(f.doc.layer(LayerCount - 1).starBackground);

    // The written bytes must exist before they are read into a second fixture's document, which is
    // emptied first with deleteContents; the reopened dialog must then show the box checked and
    // enabled.
    const auto bytes = LevelSerializer::write(f.doc);
    ASSERT_TRUE(bytes);
    Fixture reopened;
    reopened.doc.deleteContents();
    ASSERT_TRUE(LevelSerializer::read(reopened.doc, *bytes, "stars.qmp")) << reopened.prompter.last();
    auto again = reopened.open(LayerCount - 1);
    EXPECT_TRUE(again->starsBox()->isChecked());
    EXPECT_TRUE(again->starsBox()->isEnabled());
}

} // namespace
} // namespace tsl
