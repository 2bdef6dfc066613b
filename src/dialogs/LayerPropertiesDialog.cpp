#include "dialogs/LayerPropertiesDialog.h"

#include "dialogs/DialogUnits.h"
#include "dialogs/PropertyDialogButtons.h"
#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tsl {

namespace {

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

struct FieldPlace {
    LayerField field;
    const char* label;
    const char* toolTip;
    int labelX, x, y;
};

// The labelled number fields (the parameters are placed apart: their labels
// come from the texture type).
constexpr FieldPlace LabelledFields[] = {
    {LayerField::SpeedX, "&X-Speed", "Relative X-Speed", 14, 45, 53},
    {LayerField::SpeedY, "&Y-Speed", "Relative Y-Speed", 14, 45, 66},
    {LayerField::AutoSpeedX, "Auto X-Speed", "Automatic X-Speed", 100, 148, 53},
    {LayerField::AutoSpeedY, "Auto Y-Speed", "Automatic Y-Speed", 100, 148, 66},
    {LayerField::Width, "&Width", "Width of Layer (in tiles)", 14, 45, 94},
    {LayerField::Height, "&Height", "Height of Layer (in tiles)", 100, 148, 94},
};
constexpr int ParameterPlaces[3][3] = {{14, 58, 165}, {104, 148, 152}, {104, 148, 165}}; // label x, field x, y

constexpr std::size_t speedSlot(std::size_t i)
{
    return std::size_t(LayerField::SpeedX) + i;
}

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
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    const DialogUnits du(font());
    // Every control lies inside the dialog, OK included: the user has to see
    // the values to change them and needs OK to keep the layer shown.
    setFixedSize(du.x(250), du.y(200));

    const PropertyDialogButtons buttons = addPropertyDialogButtons(this, du);
    okButton_ = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    helpButton_ = buttons.help;

    (new QGroupBox(QStringLiteral("Layer"), this))->setGeometry(du.rect(7, 7, 188, 32));
    layerList_ = new QComboBox(this);
    layerList_->setGeometry(du.rect(14, 19, 173, 12));
    layerList_->setToolTip(QStringLiteral("Active Layer"));
    for (int i = 0; i < LayerCount; ++i)
        layerList_->addItem(latin1(document_.layer(i).name));

    (new QGroupBox(QStringLiteral("Relative movement"), this))->setGeometry(du.rect(7, 42, 188, 40));
    (new QGroupBox(QStringLiteral("Properties"), this))->setGeometry(du.rect(7, 84, 188, 50));
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i] = new QLineEdit(this);
    for (std::size_t i = 0; i < std::size(LabelledFields); ++i) {
        const FieldPlace& place = LabelledFields[i];
        QLineEdit* field = fields_[std::size_t(place.field)];
        field->setGeometry(du.rect(place.x, place.y, 40, 12));
        field->setToolTip(QString::fromLatin1(place.toolTip));
        auto* label = new QLabel(QString::fromLatin1(place.label), this);
        label->setGeometry(du.rect(place.labelX, place.y + 2, place.x - place.labelX - 2, 8));
        label->setBuddy(field);
        fieldLabels_[i] = label;
    }
    tileWidthBox_ = new QCheckBox(QStringLiteral("Tile &width"), this);
    tileWidthBox_->setGeometry(du.rect(14, 109, 70, 10));
    tileWidthBox_->setToolTip(QStringLiteral("Tile layer in horizontal direction"));
    tileHeightBox_ = new QCheckBox(QStringLiteral("Tile &height"), this);
    tileHeightBox_->setGeometry(du.rect(94, 109, 70, 10));
    tileHeightBox_->setToolTip(QStringLiteral("Tile layer in vertical direction"));
    limitBox_ = new QCheckBox(QStringLiteral("&Limit visible region"), this);
    limitBox_->setGeometry(du.rect(14, 121, 100, 10));
    limitBox_->setToolTip(QStringLiteral("Limit visible region of layer"));

    (new QGroupBox(this))->setGeometry(du.rect(7, 138, 188, 44));
    textureModeBox_ = new QCheckBox(QStringLiteral("&Texture mode"), this);
    textureModeBox_->setGeometry(du.rect(14, 139, 62, 10));
    textureModeBox_->setToolTip(QStringLiteral("Toggle Texture effect"));
    textureTypeList_ = new QComboBox(this);
    textureTypeList_->setGeometry(du.rect(14, 152, 83, 12));
    textureTypeList_->setToolTip(QStringLiteral("Texture effect Type"));
    for (int i = 0; i < document_.textureTypes.count(); ++i)
        textureTypeList_->addItem(latin1(document_.textureTypes.name(i)));
    for (std::size_t p = 0; p < parameterLabels_.size(); ++p) {
        const int* place = ParameterPlaces[p];
        auto* label = new QLabel(QStringLiteral("Param%1").arg(p + 1), this);
        label->setGeometry(du.rect(place[0], place[2] + 2, place[1] - place[0] - 2, 8));
        label->setBuddy(fields_[parameterSlot(p)]);
        parameterLabels_[p] = label;
        fields_[parameterSlot(p)]->setGeometry(du.rect(place[1], place[2], 40, 12));
    }
    starsBox_ = new QCheckBox(QStringLiteral("Parallaxing stars background (Star Wars)"), this);
    starsBox_->setGeometry(du.rect(14, 185, 180, 10));

    // Tab goes through the controls as they are read: top to bottom, left column first.
    const std::initializer_list<QWidget*> tabOrder{
        layerList_, fields_[speedSlot(0)], fields_[speedSlot(1)], fields_[speedSlot(2)], fields_[speedSlot(3)],
        fields_[std::size_t(LayerField::Width)], fields_[std::size_t(LayerField::Height)], tileWidthBox_,
        tileHeightBox_, limitBox_, textureModeBox_, textureTypeList_, fields_[parameterSlot(0)],
        fields_[parameterSlot(1)], fields_[parameterSlot(2)], starsBox_, okButton_, cancel, helpButton_};
    for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it)
        setTabOrder(*it, *(it + 1));

    connect(okButton_, &QPushButton::clicked, this, &LayerPropertiesDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &LayerPropertiesDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (showHelp_)
            showHelp_("LayerProperties");
    });
    connect(textureModeBox_, &QCheckBox::clicked, this, [this] {
        LayerPropertyValues v = values();
        form_.textureModeToggled(v);
        showValues(v);
    });
    connect(textureTypeList_, &QComboBox::currentIndexChanged, this, [this](int type) {
        showParameterNames(type);
        applyEnabling(values());
    });
    connect(layerList_, &QComboBox::currentIndexChanged, this, &LayerPropertiesDialog::layerChosen);

    {
        const QSignalBlocker block(layerList_);
        layerList_->setCurrentIndex(layer);
    }
    showValues(form_.show(layer));
}

void LayerPropertiesDialog::showValues(const LayerPropertyValues& v)
{
    const QSignalBlocker blockTypes(textureTypeList_);
    fields_[std::size_t(LayerField::Width)]->setText(QString::fromStdString(v.width));
    fields_[std::size_t(LayerField::Height)]->setText(QString::fromStdString(v.height));
    for (std::size_t i = 0; i < v.speeds.size(); ++i)
        fields_[speedSlot(i)]->setText(QString::fromStdString(v.speeds[i]));
    tileWidthBox_->setChecked(v.tileWidth);
    tileHeightBox_->setChecked(v.tileHeight);
    limitBox_->setChecked(v.limitVisibleRegion);
    textureModeBox_->setChecked(v.textureMode);
    textureTypeList_->setCurrentIndex(v.textureType < textureTypeList_->count() ? v.textureType : -1);
    for (std::size_t p = 0; p < v.parameters.size(); ++p)
        fields_[parameterSlot(p)]->setText(QString::fromStdString(v.parameters[p]));
    starsBox_->setChecked(v.stars);
    showParameterNames(v.textureType);
    applyEnabling(v);
}

LayerPropertyValues LayerPropertiesDialog::values() const
{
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
    if (textureType < 0)
        textureType = document_.layer(form_.shownLayer()).textureType;
    for (std::size_t p = 0; p < parameterLabels_.size(); ++p)
        parameterLabels_[p]->setText(latin1(document_.textureTypes.parameterName(textureType, int(p))));
}

void LayerPropertiesDialog::applyEnabling(const LayerPropertyValues& v)
{
    const LayerPropertyEnabling e = form_.enabling(v);
    for (std::size_t i = 0; i < v.speeds.size(); ++i) {
        fields_[speedSlot(i)]->setEnabled(e.speeds);
        fieldLabels_[i]->setEnabled(e.speeds);
    }
    for (std::size_t i = 4; i < fieldLabels_.size(); ++i)
        fieldLabels_[i]->setEnabled(e.size);
    fields_[std::size_t(LayerField::Width)]->setEnabled(e.size);
    fields_[std::size_t(LayerField::Height)]->setEnabled(e.size);
    textureTypeList_->setEnabled(e.texture);
    for (std::size_t p = 0; p < parameterLabels_.size(); ++p) {
        QLineEdit* field = fields_[parameterSlot(p)];
        field->setEnabled(e.texture);
        field->setVisible(e.parameterShown[p]);
        parameterLabels_[p]->setEnabled(e.texture);
    }
}

bool LayerPropertiesDialog::saveShownLayer()
{
    const auto error = form_.save(values());
    if (!error)
        return true;
    document_.prompter().message(error->message, error->icon);
    QLineEdit* field = fields_[std::size_t(error->field)];
    field->setFocus();
    field->selectAll();
    return false;
}

void LayerPropertiesDialog::layerChosen(int index)
{
    if (index == form_.shownLayer() || index < 0)
        return;
    if (!saveShownLayer()) {
        const QSignalBlocker block(layerList_);
        layerList_->setCurrentIndex(form_.shownLayer());
        return;
    }
    showValues(form_.show(index));
}

void LayerPropertiesDialog::accept()
{
    if (saveShownLayer())
        QDialog::accept();
}

} // namespace tsl
