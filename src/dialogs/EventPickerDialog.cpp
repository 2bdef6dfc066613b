/*
 * Shows the event tree and the event's parameter fields, and leaves their rules to the picker
 * object. Each user action reads the controls into an EventPickerControls value, passes it to the
 * picker and shows what the picker returns. The tree is filled on the first show, after the event
 * definitions are reloaded from the configuration path; selection changes are ignored while it
 * fills. accept asks the picker to read the controls. If the picker reports an error, the dialog
 * stays open with a warning and focuses the field the error names.
 */
#include "dialogs/EventPickerDialog.h"

#include "dialogs/DialogLayout.h"
#include "dialogs/PropertyDialogButtons.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace tsl {

namespace {

// The same mapping as dialogText: each byte becomes the character of the same code.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Builds the items depth first; each keeps its node id under Qt::UserRole, which itemOf and
// currentItemChanged read back. Nodes with a null parent go straight into the tree.
void addNodes(const std::vector<EventTreeNode>& nodes, QTreeWidgetItem* parent, QTreeWidget* tree)
{
    for (const EventTreeNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, latin1(node.text));
        item->setData(0, Qt::UserRole, node.id);
        addNodes(node.children, item, tree);
    }
}

} // namespace

EventPickerDialog::EventPickerDialog(EventPickerSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), picker_(setup_.definitions)
{
    setWindowTitle(QStringLiteral("Set event"));
    setObjectName(QStringLiteral("EventPickerDialog"));
    // Help comes from the dialog's own Help button, so the title bar's question mark is removed.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const PropertyDialogButtons buttons = addPropertyDialogButtons(this);
    okButton_ = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    helpButton_ = buttons.help;
    auto* caption = new QLabel(QStringLiteral("Select event for this tile"), this);

    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
    tree_->setToolTip(QStringLiteral("List of available events"));
    // Room for the longest event names and a good part of a category.
    const QFontMetrics metrics(font());
    tree_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 40, metrics.height() * 18);

    generatorBox_ = new QCheckBox(QStringLiteral("Create a generator for this event"), this);
    generatorBox_->setToolTip(QStringLiteral("Create an event that generates the selected event"));
    illuminateBox_ = new QCheckBox(QStringLiteral("Illuminate Surroundings"), this);
    illuminateBox_->setToolTip(QStringLiteral("Set to illuminate surroundings"));
    auto* difficultyLabel = new QLabel(QStringLiteral("Difficulty"), this);
    difficultyList_ = new QComboBox(this);
    difficultyList_->addItems({QStringLiteral("Normal"), QStringLiteral("Easy"), QStringLiteral("Hard"),
                               QStringLiteral("Only Multiplayer")});
    difficultyLabel->setBuddy(difficultyList_);

    // The parameters are read from the top down, parameter 1 first: the
    // order in which Tab reaches their fields.
    auto* parameters = new QGridLayout;
    parameters->setColumnStretch(1, 1);
    // Each value field fits "-8388608" plus one line height of margin, and may grow to twice that.
    const int fieldWidth = metrics.horizontalAdvance(QStringLiteral("-8388608")) + metrics.height();
    // One name label and one value field per parameter slot, in grid rows 0 upward.
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        auto* name = new QLabel(this);
        auto* field = new QLineEdit(this);
        field->setMinimumWidth(fieldWidth);
        field->setMaximumWidth(fieldWidth * 2);
        name->setBuddy(field);
        keepPlaceWhenHidden(name); // the column keeps its shape from event to event
        keepPlaceWhenHidden(field);
        parameters->addWidget(name, int(slot), 0);
        parameters->addWidget(field, int(slot), 1);
        parameterNames_[slot] = name;
        valueFields_[slot] = field;
    }

    auto* attributes = new QHBoxLayout;
    attributes->addWidget(illuminateBox_);
    attributes->addStretch(1);
    attributes->addWidget(difficultyLabel);
    attributes->addWidget(difficultyList_);
    auto* left = new QVBoxLayout;
    left->addWidget(caption);
    left->addWidget(tree_, 1);
    left->addWidget(generatorBox_);
    left->addLayout(attributes);

    // The parameters stand in the button column, below Help and above its stretch.
    QVBoxLayout* right = buttons.column;
    // Each insert lands before the last item, the column's stretch, so the spacing ends up between
    // Help and the parameter grid.
    right->insertSpacing(right->count() - 1, metrics.height());
    right->insertLayout(right->count() - 1, parameters);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // Tab goes from the tree to the values, then to the word's other parts.
    QWidget* previous = tree_;
    // The list names value fields 0 to 5 one by one, so a change in the number of parameter slots
    // needs it changed too.
    for (QWidget* next : std::initializer_list<QWidget*>{valueFields_[0], valueFields_[1], valueFields_[2],
                                                         valueFields_[3], valueFields_[4], valueFields_[5],
                                                         generatorBox_, illuminateBox_, difficultyList_,
                                                         okButton_, cancel, helpButton_}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(okButton_, &QPushButton::clicked, this, &EventPickerDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &EventPickerDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (setup_.showHelp)
            setup_.showHelp("SetEvent");
    });
    // Only the first selected item counts, and with single selection it is the only one. An
    // emptied selection, as after clear, changes nothing.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
        if (!selected.isEmpty())
            currentItemChanged(selected.front());
    });
    // Only user clicks reach this, because showControls blocks the box's signals while it sets the
    // box.
    connect(generatorBox_, &QCheckBox::toggled, this, &EventPickerDialog::generatorToggled);
}

void EventPickerDialog::showEvent(QShowEvent* event)
{
    // The tree is built on the first show only; later shows keep the tree and values as they were
    // left.
    if (!initialised_)
        initialise();
    QDialog::showEvent(event);
}

void EventPickerDialog::initialise()
{
    initialised_ = true;
    EventPickerControls c;
    // The picker fills the controls first, so names and values are in place before the tree's
    // selection change reads them back.
    picker_.transferToControls(c);
    showControls(c);
    fillTree();
    tree_->setFocus();
}

void EventPickerDialog::fillTree()
{
    // filling_ makes currentItemChanged ignore the selection changes that clearing and inserting
    // items may raise. It is reset before setCurrentItem so that this selection goes through.
    filling_ = true;
    tree_->clear();
    // The definitions are loaded again each time the tree is filled, with the prompter passed
    // along.
    setup_.definitions.load(setup_.configPath, setup_.prompter);
    const int select = picker_.eventToSelect();
    const EventTree tree = buildEventTree(setup_.definitions, select, setup_.multiplayerLevel);
    addNodes(tree.topLevel, nullptr, tree_);
    filling_ = false;
    // When the event to select has no item in the tree, nothing is selected and the fields keep
    // what initialise showed.
    if (QTreeWidgetItem* item = itemOf(select)) {
        tree_->setCurrentItem(item); // raises the selection change: the values meet the event's ranges
        tree_->scrollToItem(item);
    }
}

// Searches every item at every depth; the first item whose stored id matches wins, and nullptr is
// returned when none does.
QTreeWidgetItem* EventPickerDialog::itemOf(int id) const
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    return nullptr;
}

void EventPickerDialog::currentItemChanged(QTreeWidgetItem* item)
{
    // Reads the controls as they are and lets the picker adapt them to the newly chosen event. It
    // shows the result and only then reports an error, so the warning appears over the updated
    // fields.
    if (filling_ || !item)
        return;
    EventPickerControls c = controls();
    const auto error = picker_.selectionChanged(item->data(0, Qt::UserRole).toInt(), c);
    showControls(c);
    if (error)
        report(*error);
}

void EventPickerDialog::generatorToggled(bool checked)
{
    EventPickerControls c = controls();
    picker_.generatorToggled(checked, c);
    showControls(c);
}

EventPickerControls EventPickerDialog::controls() const
{
    // Values are read as UTF-8 with toStdString, but names as Latin-1, matching how showControls
    // writes each of them.
    EventPickerControls c;
    c.difficulty = difficultyList_->currentIndex();
    c.illuminate = illuminateBox_->isChecked();
    c.generator = generatorBox_->isChecked();
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        c.valueTexts[slot] = valueFields_[slot]->text().toStdString();
        // isHidden rather than isVisible, so a field counts as shown even before the dialog itself
        // is on screen.
        c.valueShown[slot] = !valueFields_[slot]->isHidden();
        c.parameterNames[slot] = parameterNames_[slot]->text().toLatin1().toStdString();
    }
    return c;
}

void EventPickerDialog::showControls(const EventPickerControls& c)
{
    // Without the blocker, setting the generator box would raise toggled and re-enter
    // generatorToggled while the controls are being shown.
    const QSignalBlocker blockGenerator(generatorBox_);
    difficultyList_->setCurrentIndex(c.difficulty);
    illuminateBox_->setChecked(c.illuminate);
    generatorBox_->setChecked(c.generator);
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        valueFields_[slot]->setText(QString::fromStdString(c.valueTexts[slot]));
        valueFields_[slot]->setVisible(c.valueShown[slot]);
        parameterNames_[slot]->setText(latin1(c.parameterNames[slot]));
        parameterNames_[slot]->setVisible(c.valueShown[slot]);
    }
}

void EventPickerDialog::report(const EventPickerError& error)
{
    setup_.prompter.message(error.message, PromptIcon::Warning);
    // error.field indexes the value fields, so it must be below MaxEventParameters.
    valueFields_[error.field]->setFocus();
}

void EventPickerDialog::accept()
{
    // With no event chosen (a negative current id), the dialog closes without reading the fields.
    if (picker_.currentId() >= 0) {
        EventPickerControls c = controls();
        if (const auto error = picker_.readControls(c)) {
            report(*error);
            return; // the dialog stays open
        }
        // The controls are shown as the picker left them before the dialog closes.
        showControls(c);
    }
    QDialog::accept();
}

} // namespace tsl
