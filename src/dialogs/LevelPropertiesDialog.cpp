#include "dialogs/LevelPropertiesDialog.h"

#include "dialogs/DialogUnits.h"
#include "dialogs/PropertyDialogButtons.h"
#include "level/LevelDocument.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>

namespace tsl {

namespace {

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string bytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

constexpr const char* TextFieldLabels[LevelTextFieldCount] = {"B1 Filename", "Next level", "Start Pos",
                                                              "Water Height", "Music file"};

QSlider* ambientSlider(QWidget* parent, const QRect& place, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(place);
    slider->setRange(0, AmbientLightingMaximum);
    slider->setTickInterval(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(value);
    return slider;
}

} // namespace

LevelPropertiesDialog::LevelPropertiesDialog(LevelDocument& document,
                                             std::function<void(const std::string&)> showHelp, QWidget* parent)
    : QDialog(parent), document_(document), showHelp_(std::move(showHelp))
{
    setWindowTitle(QStringLiteral("Level properties"));
    setObjectName(QStringLiteral("LevelPropertiesDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    const DialogUnits du(font());
    // Every control the user edits lies inside the dialog.
    setFixedSize(du.x(250), du.y(260));
    const LevelPropertyValues values = levelPropertyValues(document_);

    const PropertyDialogButtons buttons = addPropertyDialogButtons(this, du);
    QPushButton* ok = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    helpButton_ = buttons.help;

    (new QGroupBox(QStringLiteral("General"), this))->setGeometry(du.rect(7, 7, 188, 77));
    for (std::size_t i = 0; i < textFields_.size(); ++i) {
        const int top = 17 + 13 * int(i);
        auto* label = new QLabel(QString::fromLatin1(TextFieldLabels[i]), this);
        label->setGeometry(du.rect(14, top + 2, 44, 8));
        auto* field = new QLineEdit(latin1(values.texts[i]), this);
        field->setGeometry(du.rect(59, top, 129, 12));
        field->setMaxLength(LevelTextFieldLength);
        label->setBuddy(field);
        textFields_[i] = field;
    }
    hideBox_ = new QCheckBox(QStringLiteral("Hide level in Backyard Levels list"), this);
    hideBox_->setGeometry(du.rect(14, 89, 150, 10));
    hideBox_->setChecked(values.hideInList);

    (new QGroupBox(QStringLiteral("Ambient Lighting"), this))->setGeometry(du.rect(7, 106, 188, 41));
    (new QLabel(QStringLiteral("Start"), this))->setGeometry(du.rect(14, 118, 22, 8));
    startPercent_ = new QLabel(this);
    startPercent_->setGeometry(du.rect(37, 118, 20, 8));
    startSlider_ = ambientSlider(this, du.rect(59, 117, 129, 11), values.ambientStart);
    (new QLabel(QStringLiteral("Min."), this))->setGeometry(du.rect(14, 134, 22, 8));
    minimumPercent_ = new QLabel(this);
    minimumPercent_->setGeometry(du.rect(37, 134, 20, 8));
    minimumSlider_ = ambientSlider(this, du.rect(59, 130, 129, 11), values.ambientMinimum);
    showPercentages();

    (new QGroupBox(QStringLiteral("Multiplayer"), this))->setGeometry(du.rect(7, 150, 188, 38));
    multiplayerBox_ = new QCheckBox(QStringLiteral("Battle, Treasure or CTF MultiPlayer level"), this);
    multiplayerBox_->setGeometry(du.rect(14, 161, 170, 10));
    multiplayerBox_->setChecked(values.multiplayer);
    (new QLabel(QStringLiteral("Split screen"), this))->setGeometry(du.rect(14, 175, 50, 8));
    horizontalButton_ = new QRadioButton(QStringLiteral("Horizontal"), this);
    horizontalButton_->setGeometry(du.rect(69, 174, 55, 10));
    verticalButton_ = new QRadioButton(QStringLiteral("Vertical"), this);
    verticalButton_->setGeometry(du.rect(132, 174, 55, 10));
    horizontalButton_->setChecked(values.horizontal);
    verticalButton_->setChecked(values.vertical);

    helpList_ = new QTreeWidget(this);
    helpList_->setGeometry(du.rect(7, 195, 188, 58));
    helpList_->setColumnCount(2);
    helpList_->setHeaderLabels({QStringLiteral("Help String"), QStringLiteral("No.")});
    helpList_->setRootIsDecorated(false);
    helpList_->setSelectionMode(QAbstractItemView::SingleSelection);
    helpList_->setEditTriggers(QAbstractItemView::EditKeyPressed); // F2
    const int numberWidth = QFontMetrics(helpList_->font()).horizontalAdvance(QStringLiteral("99999"));
    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    helpList_->setColumnWidth(0, helpList_->width() - 2 * helpList_->frameWidth() - scrollWidth - numberWidth);
    helpList_->setColumnWidth(1, numberWidth);
    for (int i = 0; i < HelpStringCount; ++i) {
        auto* item = new QTreeWidgetItem(helpList_);
        item->setText(0, latin1(values.helpStrings[std::size_t(i)]));
        item->setText(1, QString::number(i));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }

    connect(ok, &QPushButton::clicked, this, &LevelPropertiesDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &LevelPropertiesDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (showHelp_)
            showHelp_("LevelProperties");
    });
    connect(startSlider_, &QSlider::valueChanged, this, &LevelPropertiesDialog::showPercentages);
    connect(minimumSlider_, &QSlider::valueChanged, this, &LevelPropertiesDialog::showPercentages);
    // Only the help string is edited: the number column stays as it is.
    connect(helpList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0)
            return;
        helpList_->setCurrentItem(item);
        helpList_->setFocus();
    });
}

void LevelPropertiesDialog::showPercentages()
{
    startPercent_->setText(QString::fromStdString(ambientPercentText(startSlider_->value())));
    minimumPercent_->setText(QString::fromStdString(ambientPercentText(minimumSlider_->value())));
}

void LevelPropertiesDialog::accept()
{
    LevelPropertyValues v;
    for (std::size_t i = 0; i < textFields_.size(); ++i)
        v.texts[i] = bytes(textFields_[i]->text());
    v.ambientStart = startSlider_->value();
    v.ambientMinimum = minimumSlider_->value();
    v.multiplayer = multiplayerBox_->isChecked();
    v.hideInList = hideBox_->isChecked();
    v.horizontal = horizontalButton_->isChecked();
    v.vertical = verticalButton_->isChecked();
    // The list holds each string whole, so one the user did not edit keeps its end.
    for (int i = 0; i < HelpStringCount; ++i)
        v.helpStrings[std::size_t(i)] = bytes(helpList_->topLevelItem(i)->text(0));
    storeLevelProperties(document_, v);
    QDialog::accept();
}

} // namespace tsl
