#include "dialogs/EventPickerDialog.h"

#include "dialogs/DialogUnits.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace tsl {

namespace {

// Parameter 1 is the lowest name in the right-hand column.
constexpr int NameTops[MaxEventParameters] = {162, 142, 122, 102, 82, 62};
// The value fields lie below the client area (189 units high): the dialog
// carries the values without showing them.
constexpr int ValueFieldPlaces[MaxEventParameters][2] = {{165, 230}, {90, 234}, {27, 235},
                                                         {171, 201}, {109, 198}, {29, 204}};

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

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
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    const DialogUnits du(font());
    setFixedSize(du.x(287), du.y(189));

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setGeometry(du.rect(243, 7, 37, 13));
    okButton_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(du.rect(243, 23, 37, 13));
    helpButton_ = new QPushButton(QStringLiteral("&Help..."), this);
    helpButton_->setGeometry(du.rect(243, 49, 37, 13));
    helpButton_->setAutoDefault(false);
    auto* caption = new QLabel(QStringLiteral("Select event for this tile"), this);
    caption->setGeometry(du.rect(7, 7, 82, 8));

    tree_ = new QTreeWidget(this);
    tree_->setGeometry(du.rect(7, 16, 227, 166));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
    tree_->setToolTip(QStringLiteral("List of available events"));

    generatorBox_ = new QCheckBox(QStringLiteral("Create a generator for this event"), this);
    generatorBox_->setGeometry(du.rect(7, 158, 121, 10));
    generatorBox_->setToolTip(QStringLiteral("Create an event that generates the selected event"));
    illuminateBox_ = new QCheckBox(QStringLiteral("Illuminate Surroundings"), this);
    illuminateBox_->setGeometry(du.rect(7, 171, 89, 10));
    illuminateBox_->setToolTip(QStringLiteral("Set to illuminate surroundings"));
    auto* difficultyLabel = new QLabel(QStringLiteral("Difficulty"), this);
    difficultyLabel->setGeometry(du.rect(130, 172, 28, 8));
    difficultyList_ = new QComboBox(this);
    difficultyList_->setGeometry(du.rect(166, 170, 68, 12));
    difficultyList_->addItems({QStringLiteral("Normal"), QStringLiteral("Easy"), QStringLiteral("Hard"),
                               QStringLiteral("Only Multiplayer")});
    for (QWidget* hidden : std::initializer_list<QWidget*>{generatorBox_, illuminateBox_, difficultyLabel,
                                                           difficultyList_}) {
        hidden->hide();
        hidden->setEnabled(false);
    }

    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        auto* name = new QLabel(this);
        name->setGeometry(du.rect(243, NameTops[slot], 37, 16));
        name->setWordWrap(true);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        parameterNames_[slot] = name;
        auto* field = new QLineEdit(this);
        field->setGeometry(du.rect(ValueFieldPlaces[slot][0], ValueFieldPlaces[slot][1], 37, 12));
        field->setEnabled(false);
        field->hide();
        valueFields_[slot] = field;
    }

    connect(okButton_, &QPushButton::clicked, this, &EventPickerDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &EventPickerDialog::reject);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (setup_.showHelp)
            setup_.showHelp("SetEvent");
    });
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
        if (!selected.isEmpty())
            currentItemChanged(selected.front());
    });
    connect(generatorBox_, &QCheckBox::toggled, this, &EventPickerDialog::generatorToggled);
}

void EventPickerDialog::showEvent(QShowEvent* event)
{
    if (!initialised_)
        initialise();
    QDialog::showEvent(event);
}

void EventPickerDialog::initialise()
{
    initialised_ = true;
    EventPickerControls c;
    picker_.transferToControls(c);
    showControls(c);
    fillTree();
    tree_->setFocus();
}

void EventPickerDialog::fillTree()
{
    filling_ = true;
    tree_->clear();
    setup_.definitions.load(setup_.configPath, setup_.prompter);
    const int select = picker_.eventToSelect();
    const EventTree tree = buildEventTree(setup_.definitions, select, setup_.multiplayerLevel);
    addNodes(tree.topLevel, nullptr, tree_);
    filling_ = false;
    if (QTreeWidgetItem* item = itemOf(select)) {
        tree_->setCurrentItem(item); // raises the selection change: the values meet the event's ranges
        tree_->scrollToItem(item);
    }
}

QTreeWidgetItem* EventPickerDialog::itemOf(int id) const
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    return nullptr;
}

void EventPickerDialog::currentItemChanged(QTreeWidgetItem* item)
{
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
    EventPickerControls c;
    c.difficulty = difficultyList_->currentIndex();
    c.illuminate = illuminateBox_->isChecked();
    c.generator = generatorBox_->isChecked();
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        c.valueTexts[slot] = valueFields_[slot]->text().toStdString();
        c.valueShown[slot] = !valueFields_[slot]->isHidden();
        c.parameterNames[slot] = parameterNames_[slot]->text().toLatin1().toStdString();
    }
    return c;
}

void EventPickerDialog::showControls(const EventPickerControls& c)
{
    const QSignalBlocker blockGenerator(generatorBox_);
    difficultyList_->setCurrentIndex(c.difficulty);
    illuminateBox_->setChecked(c.illuminate);
    generatorBox_->setChecked(c.generator);
    for (std::size_t slot = 0; slot < MaxEventParameters; ++slot) {
        valueFields_[slot]->setText(QString::fromStdString(c.valueTexts[slot]));
        valueFields_[slot]->setVisible(c.valueShown[slot]); // below the client area all the same
        parameterNames_[slot]->setText(latin1(c.parameterNames[slot]));
    }
}

void EventPickerDialog::report(const EventPickerError& error)
{
    setup_.prompter.message(error.message, PromptIcon::Warning);
    valueFields_[error.field]->setFocus();
}

void EventPickerDialog::accept()
{
    if (picker_.currentId() >= 0) {
        EventPickerControls c = controls();
        if (const auto error = picker_.readControls(c)) {
            report(*error);
            return; // the dialog stays open
        }
        showControls(c);
    }
    QDialog::accept();
}

} // namespace tsl
