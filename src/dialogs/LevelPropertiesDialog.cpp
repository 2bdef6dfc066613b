/*
 * Edits the level's text fields, list flag, ambient lighting, multiplayer settings and help
 * strings. The constructor takes one snapshot with levelPropertyValues and fills the controls from
 * it. Nothing is written until accept, which reads every control into a new LevelPropertyValues
 * and passes it to storeLevelProperties. Cancel only rejects, so the document keeps its values.
 * Text goes in and out as Latin-1 through latin1 and bytes, with Latin1Validator on every editable
 * text.
 */
#include "dialogs/LevelPropertiesDialog.h"

#include "dialogs/DialogText.h"
#include "dialogs/PropertyDialogButtons.h"
#include "level/LevelDocument.h"
#include "level/LevelProperties.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tsl {

namespace {

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string bytes(const QString& text)
{
    // The line edits and the help-string editor carry a Latin1Validator, so this text is expected
    // to fit Latin-1 at one byte per character.
    return text.toLatin1().toStdString();
}

// Indexed the same way as LevelPropertyValues::texts and textFields_.
constexpr const char* TextFieldLabels[LevelTextFieldCount] = {"B1 Filename", "Next level", "Start Pos",
                                                              "Water Height", "Music file"};

QSlider* ambientSlider(QWidget* parent, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // The range is set before the value; otherwise QSlider would clamp the value to its default
    // range. A stored value above AmbientLightingMaximum is still clamped to it, and OK stores the
    // clamped value.
    slider->setRange(0, AmbientLightingMaximum);
    // With a maximum of, say, 64, this draws a tick at every second step: 0, 2, 4 and so on up to
    // 64.
    slider->setTickInterval(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(value);
    return slider;
}

// The level file keeps 511 Latin-1 characters of a help string: the editor
// takes no more and no others, so nothing typed is lost by a save.
class HelpStringDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Limits only the line editor that the base delegate creates; another editor type is returned
    // unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // One less than HelpStringSize, the 511 characters of the comment above.
            line->setMaxLength(int(HelpStringSize) - 1);
            line->setValidator(new Latin1Validator(line));
        }
        return editor;
    }
};

} // namespace

LevelPropertiesDialog::LevelPropertiesDialog(LevelDocument& document,
                                             std::function<void(const std::string&)> showHelp, QWidget* parent)
    : QDialog(parent), document_(document), showHelp_(std::move(showHelp))
{
    setWindowTitle(QStringLiteral("Level properties"));
    setObjectName(QStringLiteral("LevelPropertiesDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The snapshot that fills every control; the document is read here and is not read again.
    const LevelPropertyValues values = levelPropertyValues(document_);

    const PropertyDialogButtons buttons = addPropertyDialogButtons(this);
    QPushButton* ok = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    helpButton_ = buttons.help;
    const QFontMetrics metrics(font());

    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* generalForm = new QFormLayout(general);
    for (std::size_t i = 0; i < textFields_.size(); ++i) {
        auto* field = new QLineEdit(latin1(values.texts[i]), general);
        // Typing stops at the length the level file keeps, so a saved name is never cut short.
        field->setMaxLength(LevelTextFieldLength);
        field->setValidator(new Latin1Validator(field));
        // Room for a whole 32-character name.
        field->setMinimumWidth(metrics.horizontalAdvance(QString(LevelTextFieldLength, QLatin1Char('x'))));
        generalForm->addRow(QString::fromLatin1(TextFieldLabels[i]), field);
        textFields_[i] = field;
    }
    hideBox_ = new QCheckBox(QStringLiteral("Hide level in Backyard Levels list"), this);
    hideBox_->setChecked(values.hideInList);

    auto* lighting = new QGroupBox(QStringLiteral("Ambient Lighting"), this);
    auto* lightingGrid = new QGridLayout(lighting);
    startPercent_ = new QLabel(lighting);
    minimumPercent_ = new QLabel(lighting);
    // "100%" is the widest text the labels show: the sliders do not move with it.
    startPercent_->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("100%")));
    minimumPercent_->setMinimumWidth(startPercent_->minimumWidth());
    startSlider_ = ambientSlider(lighting, values.ambientStart);
    minimumSlider_ = ambientSlider(lighting, values.ambientMinimum);
    lightingGrid->addWidget(new QLabel(QStringLiteral("Start"), lighting), 0, 0);
    lightingGrid->addWidget(startPercent_, 0, 1);
    lightingGrid->addWidget(startSlider_, 0, 2);
    lightingGrid->addWidget(new QLabel(QStringLiteral("Min."), lighting), 1, 0);
    lightingGrid->addWidget(minimumPercent_, 1, 1);
    lightingGrid->addWidget(minimumSlider_, 1, 2);
    lightingGrid->setColumnStretch(2, 1);
    // Called once by hand, because the sliders got their values before the valueChanged
    // connections below exist.
    showPercentages();

    auto* multiplayer = new QGroupBox(QStringLiteral("Multiplayer"), this);
    auto* multiplayerGrid = new QGridLayout(multiplayer);
    multiplayerBox_ = new QCheckBox(QStringLiteral("Battle, Treasure or CTF MultiPlayer level"), multiplayer);
    multiplayerBox_->setChecked(values.multiplayer);
    horizontalButton_ = new QRadioButton(QStringLiteral("Horizontal"), multiplayer);
    verticalButton_ = new QRadioButton(QStringLiteral("Vertical"), multiplayer);
    // A stored value other than 0 or 1 checks neither button.
    horizontalButton_->setChecked(values.horizontal);
    verticalButton_->setChecked(values.vertical);
    multiplayerGrid->addWidget(multiplayerBox_, 0, 0, 1, 3);
    multiplayerGrid->addWidget(new QLabel(QStringLiteral("Split screen"), multiplayer), 1, 0);
    multiplayerGrid->addWidget(horizontalButton_, 1, 1);
    multiplayerGrid->addWidget(verticalButton_, 1, 2);

    helpList_ = new QTreeWidget(this);
    helpList_->setColumnCount(2);
    helpList_->setHeaderLabels({QStringLiteral("Help String"), QStringLiteral("No.")});
    helpList_->setRootIsDecorated(false);
    helpList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only by key (F2), not by double-click or by typing.
    helpList_->setEditTriggers(QAbstractItemView::EditKeyPressed); // F2
    // Only column 0 gets the length and Latin-1 limits; the number column keeps the default
    // delegate.
    helpList_->setItemDelegateForColumn(0, new HelpStringDelegate(helpList_));
    helpList_->setMinimumHeight(metrics.height() * 8);
    // The number column is as wide as "99999"; the string takes the rest.
    const int numberWidth = QFontMetrics(helpList_->font()).horizontalAdvance(QStringLiteral("99999"));
    // The last section must not stretch, or the fixed number column would grow instead of the
    // string column.
    helpList_->header()->setStretchLastSection(false);
    helpList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    helpList_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    helpList_->setColumnWidth(1, numberWidth + metrics.height());
    // The rows are in index order, so topLevelItem(i) in accept is help string i and column 1
    // shows that i.
    for (int i = 0; i < HelpStringCount; ++i) {
        auto* item = new QTreeWidgetItem(helpList_);
        item->setText(0, latin1(values.helpStrings[std::size_t(i)]));
        item->setText(1, QString::number(i));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(hideBox_);
    left->addWidget(lighting);
    left->addWidget(multiplayer);
    left->addWidget(helpList_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons.column);

    // The text fields keep the order they were created in, and the chain goes on from the last of
    // them.
    QWidget* previous = textFields_.back();
    for (QWidget* next : std::initializer_list<QWidget*>{hideBox_, startSlider_, minimumSlider_, multiplayerBox_,
                                                         horizontalButton_, verticalButton_, helpList_, ok,
                                                         cancel, helpButton_}) {
        setTabOrder(previous, next);
        previous = next;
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
    // Each label shows the slider's value as ambientPercentText formats it.
    startPercent_->setText(QString::fromStdString(ambientPercentText(startSlider_->value())));
    minimumPercent_->setText(QString::fromStdString(ambientPercentText(minimumSlider_->value())));
}

void LevelPropertiesDialog::accept()
{
    // Built from the controls alone; no field is checked here, so OK always stores and closes.
    LevelPropertyValues v;
    for (std::size_t i = 0; i < textFields_.size(); ++i)
        v.texts[i] = bytes(textFields_[i]->text());
    v.ambientStart = startSlider_->value();
    v.ambientMinimum = minimumSlider_->value();
    v.multiplayer = multiplayerBox_->isChecked();
    v.hideInList = hideBox_->isChecked();
    // If neither radio button is checked, as for a stored value other than 0 or 1, both flags are
    // saved as false.
    v.horizontal = horizontalButton_->isChecked();
    v.vertical = verticalButton_->isChecked();
    // The list holds each string whole, so one the user did not edit keeps its end.
    for (int i = 0; i < HelpStringCount; ++i)
        v.helpStrings[std::size_t(i)] = bytes(helpList_->topLevelItem(i)->text(0));
    // Stores before closing, so the document holds the new values by the time exec() returns
    // Accepted.
    storeLevelProperties(document_, v);
    QDialog::accept();
}

} // namespace tsl
