/*
 * Builds the editor for one layer at a time. It holds a layer list, nine line edits indexed by
 * LayerField, the tiling and limit boxes, a texture group and a stars box. Values travel as
 * LayerPropertyValues, kept as text, between these controls and a LayerPropertiesForm. showValues
 * puts a form's values into the controls, values() reads them back, and applyEnabling asks the
 * form which controls are live. Choosing another layer or pressing OK goes through saveShownLayer,
 * and a failed check keeps the user on the layer shown. Signal blockers stop changes made in code
 * from running layerChosen or the texture-type handler again.
 */
#include "dialogs/LayerPropertiesDialog.h"

#include "dialogs/DialogLayout.h"
#include "dialogs/PropertyDialogButtons.h"
#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tsl {

namespace {

// Each byte becomes one character. The explicit size makes the whole string count, including any
// zero bytes, instead of stopping at the first one.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Ties a field slot to its label text, whose '&' marks the mnemonic, and to its tool tip.
struct LabelledField {
    LayerField field;
    const char* label;
    const char* toolTip;
};

// The labelled number fields (the parameters are placed apart: their labels
// come from the texture type), two to a row as they are read.
constexpr LabelledField LabelledFields[] = {
    {LayerField::SpeedX, "&X-Speed", "Relative X-Speed"},
    {LayerField::AutoSpeedX, "Auto X-Speed", "Automatic X-Speed"},
    {LayerField::SpeedY, "&Y-Speed", "Relative Y-Speed"},
    {LayerField::AutoSpeedY, "Auto Y-Speed", "Automatic Y-Speed"},
    {LayerField::Width, "&Width", "Width of Layer (in tiles)"},
    {LayerField::Height, "&Height", "Height of Layer (in tiles)"},
};

// Set as the stars box's tool tip only while the form disables that box.
constexpr const char* StarsElsewhereTip = "Only layer 8 can show the parallaxing stars: the level file keeps "
                                          "them for no other layer";

// Maps the i-th entry of LayerPropertyValues::speeds to its slot in fields_ and fieldLabels_. It
// relies on the speed fields following SpeedX one after another in LayerField.
constexpr std::size_t speedSlot(std::size_t i)
{
    return std::size_t(LayerField::SpeedX) + i;
}

// Maps texture parameter p (0 to 2) to its slot in fields_, counting from Parameter1.
constexpr std::size_t parameterSlot(std::size_t p)
{
    return std::size_t(LayerField::Parameter1) + p;
}

} // namespace

LayerPropertiesDialog::LayerPropertiesDialog(LevelDocument& document, int layer,
                                             std::function<void(const std::string&)> showHelp, QWidget* parent)
    : QDialog(parent), document_(document), form_(document, document.textureTypes), showHelp_(std::move(showHelp))
{
    setWindowTitle(QStringLiteral("Layer properties"));
    setObjectName(QStringLiteral("LayerPropertiesDialog"));
    // Removes the title-bar "?" button, since help comes from the Help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const PropertyDialogButtons buttons = addPropertyDialogButtons(this);
    okButton_ = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    helpButton_ = buttons.help;
    // Room for the widest text a field is sized for, plus one line height of margin for the frame.
    const int fieldWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("-32767.9")) +
                           QFontMetrics(font()).height();

    auto* layerGroup = new QGroupBox(QStringLiteral("Layer"), this);
    layerList_ = new QComboBox(layerGroup);
    layerList_->setToolTip(QStringLiteral("Active Layer"));
    // One entry per layer, so a list index is a layer number; setCurrentIndex(layer) below and
    // layerChosen depend on this.
    for (int i = 0; i < LayerCount; ++i)
        layerList_->addItem(latin1(document_.layer(i).name));
    (new QVBoxLayout(layerGroup))->addWidget(layerList_);

    auto* movement = new QGroupBox(QStringLiteral("Relative movement"), this);
    auto* properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto* movementGrid = new QGridLayout(movement);
    auto* propertiesGrid = new QGridLayout(properties);
    // Every field is created before any is placed, because the label loop and the texture loop
    // below look them up by slot.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setMinimumWidth(fieldWidth);
    }
    for (std::size_t i = 0; i < std::size(LabelledFields); ++i) {
        const LabelledField& place = LabelledFields[i];
        // Width and Height go to the Properties group, and the four speeds go to Relative
        // movement.
        QGridLayout* grid = place.field == LayerField::Width || place.field == LayerField::Height ? propertiesGrid
                                                                                                 : movementGrid;
        QLineEdit* field = fields_[std::size_t(place.field)];
        field->setToolTip(QString::fromLatin1(place.toolTip));
        auto* label = new QLabel(QString::fromLatin1(place.label), this);
        label->setBuddy(field);
        // Taking i % 4 restarts the rows for the second grid. Speeds 0..3 go to (0,0), (0,2),
        // (1,0), (1,2) of the movement grid. Width (i=4) and Height (i=5) go to (0,0) and (0,2) of
        // the properties grid. Each label takes the column before its field.
        const int row = int(i % 4) / 2;
        const int column = int(i % 2) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        // Kept by slot so that applyEnabling can disable a label together with its field.
        fieldLabels_[std::size_t(place.field)] = label;
    }
    tileWidthBox_ = new QCheckBox(QStringLiteral("Tile &width"), properties);
    tileWidthBox_->setToolTip(QStringLiteral("Tile layer in horizontal direction"));
    tileHeightBox_ = new QCheckBox(QStringLiteral("Tile &height"), properties);
    tileHeightBox_->setToolTip(QStringLiteral("Tile layer in vertical direction"));
    limitBox_ = new QCheckBox(QStringLiteral("&Limit visible region"), properties);
    limitBox_->setToolTip(QStringLiteral("Limit visible region of layer"));
    // The two tiling boxes share row 1 under Width/Height, two columns each, and the limit box
    // spans all four columns of row 2.
    propertiesGrid->addWidget(tileWidthBox_, 1, 0, 1, 2);
    propertiesGrid->addWidget(tileHeightBox_, 1, 2, 1, 2);
    propertiesGrid->addWidget(limitBox_, 2, 0, 1, 4);

    // The texture effect: its mode heads an unnamed group.
    auto* texture = new QGroupBox(this);
    auto* textureGrid = new QGridLayout(texture);
    textureModeBox_ = new QCheckBox(QStringLiteral("&Texture mode"), texture);
    textureModeBox_->setToolTip(QStringLiteral("Toggle Texture effect"));
    textureTypeList_ = new QComboBox(texture);
    textureTypeList_->setToolTip(QStringLiteral("Texture effect Type"));
    // An index in this list is taken as the texture type number by showValues, values() and the
    // type handler.
    for (int i = 0; i < document_.textureTypes.count(); ++i)
        textureTypeList_->addItem(latin1(document_.textureTypes.name(i)));
    textureGrid->addWidget(textureModeBox_, 0, 0, 1, 2);
    textureGrid->addWidget(textureTypeList_, 1, 0, 1, 2);
    for (std::size_t p = 0; p < parameterLabels_.size(); ++p) {
        // Placeholder texts that showParameterNames replaces with the names of the current texture
        // type.
        auto* label = new QLabel(QStringLiteral("Param%1").arg(p + 1), texture);
        label->setBuddy(fields_[parameterSlot(p)]);
        parameterLabels_[p] = label;
        textureGrid->addWidget(label, 2 + int(p), 0);
        textureGrid->addWidget(fields_[parameterSlot(p)], 2 + int(p), 1);
        keepPlaceWhenHidden(fields_[parameterSlot(p)]); // the dialog keeps its shape as the type changes
    }
    textureGrid->setColumnStretch(1, 1);
    starsBox_ = new QCheckBox(QStringLiteral("Parallaxing stars background (Star Wars)"), this);

    auto* left = new QVBoxLayout;
    for (QWidget* group : std::initializer_list<QWidget*>{layerGroup, movement, properties, texture, starsBox_})
        left->addWidget(group);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons.column);

    // Tab goes through the controls as they are read: top to bottom, left to right.
    const std::initializer_list<QWidget*> tabOrder{
        layerList_, fields_[speedSlot(0)], fields_[speedSlot(2)], fields_[speedSlot(1)], fields_[speedSlot(3)],
        fields_[std::size_t(LayerField::Width)], fields_[std::size_t(LayerField::Height)], tileWidthBox_,
        tileHeightBox_, limitBox_, textureModeBox_, textureTypeList_, fields_[parameterSlot(0)],
        fields_[parameterSlot(1)], fields_[parameterSlot(2)], starsBox_, okButton_, cancel, helpButton_};
    // Links each control to the one after it, stopping one short of the end, so the 19 entries
    // make 18 links.
    for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it)
        setTabOrder(*it, *(it + 1));

    connect(okButton_, &QPushButton::clicked, this, &LayerPropertiesDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &LayerPropertiesDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (showHelp_)
            showHelp_("LayerProperties");
    });
    // clicked fires only on a user click, not on setChecked, so the setChecked in showValues does
    // not bring this back. The form may change other values when the mode flips, so they are all
    // shown again.
    connect(textureModeBox_, &QCheckBox::clicked, this, [this] {
        LayerPropertyValues v = values();
        form_.textureModeToggled(v);
        showValues(v);
    });
    // This also fires when code changes the index, which is why showValues blocks it. type is -1
    // when the list is cleared, and showParameterNames then falls back to the stored type.
    connect(textureTypeList_, &QComboBox::currentIndexChanged, this, [this](int type) {
        showParameterNames(type);
        applyEnabling(values());
    });
    connect(layerList_, &QComboBox::currentIndexChanged, this, &LayerPropertiesDialog::layerChosen);

    {
        // Blocked so that setting the starting layer does not run layerChosen, which would try to
        // save a layer before any has been shown.
        const QSignalBlocker block(layerList_);
        layerList_->setCurrentIndex(layer);
    }
    showValues(form_.show(layer));
}

void LayerPropertiesDialog::showValues(const LayerPropertyValues& v)
{
    // Without this block, setCurrentIndex below would run the type handler, which reads values()
    // from half-filled controls. Names and enabling are applied once at the end from v.
    const QSignalBlocker blockTypes(textureTypeList_);
    fields_[std::size_t(LayerField::Width)]->setText(QString::fromStdString(v.width));
    fields_[std::size_t(LayerField::Height)]->setText(QString::fromStdString(v.height));
    for (std::size_t i = 0; i < v.speeds.size(); ++i)
        fields_[speedSlot(i)]->setText(QString::fromStdString(v.speeds[i]));
    tileWidthBox_->setChecked(v.tileWidth);
    tileHeightBox_->setChecked(v.tileHeight);
    limitBox_->setChecked(v.limitVisibleRegion);
    textureModeBox_->setChecked(v.textureMode);
    // A type beyond the list, or a negative one, clears the selection. values() then keeps the
    // stored number instead of reading -1.
    textureTypeList_->setCurrentIndex(v.textureType < textureTypeList_->count() ? v.textureType : -1);
    for (std::size_t p = 0; p < v.parameters.size(); ++p)
        fields_[parameterSlot(p)]->setText(QString::fromStdString(v.parameters[p]));
    starsBox_->setChecked(v.stars);
    // Uses the type from v rather than the list index, so a type the list does not show still
    // leads to the stored layer's names.
    showParameterNames(v.textureType);
    applyEnabling(v);
}

LayerPropertyValues LayerPropertiesDialog::values() const
{
    // The fields are copied as text with no check here; LayerPropertiesForm::save does the
    // checking.
    LayerPropertyValues v;
    v.width = fields_[std::size_t(LayerField::Width)]->text().toStdString();
    v.height = fields_[std::size_t(LayerField::Height)]->text().toStdString();
    for (std::size_t i = 0; i < v.speeds.size(); ++i)
        v.speeds[i] = fields_[speedSlot(i)]->text().toStdString();
    v.tileWidth = tileWidthBox_->isChecked();
    v.tileHeight = tileHeightBox_->isChecked();
    v.limitVisibleRegion = limitBox_->isChecked();
    v.textureMode = textureModeBox_->isChecked();
    // A stored type the list does not hold keeps its number.
    const int listed = textureTypeList_->currentIndex();
    v.textureType = listed >= 0 ? listed : document_.layer(form_.shownLayer()).textureType;
    for (std::size_t p = 0; p < v.parameters.size(); ++p)
        v.parameters[p] = fields_[parameterSlot(p)]->text().toStdString();
    v.stars = starsBox_->isChecked();
    return v;
}

void LayerPropertiesDialog::showParameterNames(int textureType)
{
    // -1 means the list shows no entry, so the names follow the shown layer's stored type.
    if (textureType < 0)
        textureType = document_.layer(form_.shownLayer()).textureType;
    for (std::size_t p = 0; p < parameterLabels_.size(); ++p)
        parameterLabels_[p]->setText(latin1(document_.textureTypes.parameterName(textureType, int(p))));
}

void LayerPropertiesDialog::applyEnabling(const LayerPropertyValues& v)
{
    // The form decides from the current values, for example the texture mode, which groups are
    // live.
    const LayerPropertyEnabling e = form_.enabling(v);
    for (std::size_t i = 0; i < v.speeds.size(); ++i) {
        fields_[speedSlot(i)]->setEnabled(e.speeds);
        fieldLabels_[speedSlot(i)]->setEnabled(e.speeds);
    }
    fieldLabels_[std::size_t(LayerField::Width)]->setEnabled(e.size);
    fieldLabels_[std::size_t(LayerField::Height)]->setEnabled(e.size);
    fields_[std::size_t(LayerField::Width)]->setEnabled(e.size);
    fields_[std::size_t(LayerField::Height)]->setEnabled(e.size);
    textureTypeList_->setEnabled(e.texture);
    starsBox_->setEnabled(e.stars);
    starsBox_->setToolTip(e.stars ? QString() : QString::fromLatin1(StarsElsewhereTip));
    for (std::size_t p = 0; p < parameterLabels_.size(); ++p) {
        QLineEdit* field = fields_[parameterSlot(p)];
        field->setEnabled(e.texture);
        // Parameter fields the type does not use are hidden but keep their place, while their
        // labels stay visible and are only disabled.
        field->setVisible(e.parameterShown[p]);
        parameterLabels_[p]->setEnabled(e.texture);
    }
}

bool LayerPropertiesDialog::saveShownLayer()
{
    // form_.save returns an empty result on success, or the message, icon and field of the first
    // failed check.
    const auto error = form_.save(values());
    if (!error)
        return true;
    document_.prompter().message(error->message, error->icon);
    // error->field indexes fields_ directly, so the failing field takes the focus with its text
    // selected for retyping.
    QLineEdit* field = fields_[std::size_t(error->field)];
    field->setFocus();
    field->selectAll();
    return false;
}

void LayerPropertiesDialog::layerChosen(int index)
{
    // Re-choosing the layer shown, or an emptied list (-1), changes nothing.
    if (index == form_.shownLayer() || index < 0)
        return;
    // The user stays on the layer that failed its check. The index is put back under a blocker so
    // this handler does not run again.
    if (!saveShownLayer()) {
        const QSignalBlocker block(layerList_);
        layerList_->setCurrentIndex(form_.shownLayer());
        return;
    }
    // Shows the chosen layer only after the one that was shown has been stored.
    showValues(form_.show(index));
}

void LayerPropertiesDialog::accept()
{
    // The dialog closes only when the layer shown passes its checks; layers left earlier were
    // already stored when the user moved off them.
    if (saveShownLayer())
        QDialog::accept();
}

} // namespace tsl
