/*
 * Builds the search-and-replace dialog for sprite events. It has two 256-row event lists, for find
 * and for replace, tristate illumination boxes, difficulty combos and a profile bar. values()
 * turns the controls into a SearchReplaceProfile and showValues() does the reverse. Apply checks
 * that profile and passes it to the document's replaceSpriteEvents. Save and Delete go through the
 * shared SearchReplaceProfiles and then rebuild the combo, and picking a combo entry loads that
 * profile. current_ indexes the profiles collection, with -1 meaning none, and changed_ records
 * whether any Apply changed something.
 */
#include "dialogs/SearchReplaceEventsDialog.h"

#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace tsl {

namespace {

// Converts byte for byte using the string's length rather than a terminator, so no UTF-8 decoding
// is attempted.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Always makes exactly 256 rows in id order, so a row's position equals its event id; values() and
// showValues() rely on this to map rows to ids and back.
QTreeWidget* eventList(QWidget* parent, const EventDefinitionTable& definitions, QAbstractItemView::SelectionMode mode)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Event"), QStringLiteral("No.")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(mode);
    const QFontMetrics metrics(list->font());
    // The minimum size is 36 widths of 'x' across and 16 line heights down.
    list->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 36, metrics.height() * 16);
    // The number column is as wide as "99999"; the name takes the rest.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The extra line height pads the digits away from the column edge.
    list->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("99999")) + metrics.height());
    for (int id = 0; id < 256; ++id) {
        const std::string& name = definitions.definition(id).name;
        auto* item = new QTreeWidgetItem(list);
        // A definition with no name still gets a row, shown as "(empty)", so the row-equals-id
        // rule holds.
        item->setText(0, name.empty() ? QStringLiteral("(empty)") : latin1(name));
        item->setText(1, QString::number(id));
    }
    return list;
}

// A three-state box: 0 off, 1 on, 2 grey ("either" / "leave").
QCheckBox* illuminationBox(QWidget* parent, const char* toolTip)
{
    auto* box = new QCheckBox(QStringLiteral("Illuminate Surroundings"), parent);
    box->setTristate(true);
    box->setToolTip(QString::fromLatin1(toolTip));
    return box;
}

// Any state other than unchecked or checked, in practice the partial state, reads back as 2.
int stateValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    default: return 2;
    }
}

void showState(QCheckBox* box, int value)
{
    // Any value other than 0 or 1 shows as grey; a stored 7, for example, displays partially
    // checked and reads back through stateValue as 2.
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

QComboBox* difficultyList(QWidget* parent, const QString& first, const char* toolTip)
{
    auto* list = new QComboBox(parent);
    // The profile stores the index: 0 is the "don't care" or "don't change" entry, then Normal 1,
    // Easy 2, Hard 3, Only MultiPlayer 4.
    list->addItems({first, QStringLiteral("Normal"), QStringLiteral("Easy"), QStringLiteral("Hard"),
                    QStringLiteral("Only MultiPlayer")});
    list->setToolTip(QString::fromLatin1(toolTip));
    return list;
}

void showIndex(QComboBox* list, int value)
{
    // An out-of-range value such as 5 or -1 leaves no entry selected (index -1), which values()
    // later reads back as 0.
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

} // namespace

SearchReplaceEventsDialog::SearchReplaceEventsDialog(SearchReplaceSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup))
{
    setWindowTitle(QStringLiteral("Search and Replace Events"));
    setObjectName(QStringLiteral("SearchReplaceEventsDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    EventDefinitionTable& definitions = setup_.document.eventDefinitions;
    // Loaded before either list is built, because eventList reads the names from this table; the
    // document's prompter is handed in for whatever load reports.
    definitions.load(setup_.configPath, setup_.document.prompter());

    eventSpecificBox_ = new QCheckBox(QStringLiteral("Event specific"), this);
    eventSpecificBox_->setToolTip(QStringLiteral("Enable to search for specific events"));
    // The find side accepts many events at once, while the replace list below allows only a single
    // target.
    findList_ = eventList(this, definitions, QAbstractItemView::ExtendedSelection);
    findList_->setToolTip(QStringLiteral("Events to search for"));
    replaceEventBox_ = new QCheckBox(QStringLiteral("Replace event"), this);
    replaceEventBox_->setToolTip(QStringLiteral("Check to replace with event"));
    replaceList_ = eventList(this, definitions, QAbstractItemView::SingleSelection);
    replaceList_->setToolTip(QStringLiteral("Event to replace selection with"));

    findIlluminationBox_ = illuminationBox(this, "Select specific illumination to find, leave grey to disable");
    replaceIlluminationBox_ = illuminationBox(this, "Select illumination to replace with");
    findDifficultyList_ =
        difficultyList(this, QStringLiteral("Don't care"), "Select difficulty level to find");
    replaceDifficultyList_ =
        difficultyList(this, QStringLiteral("Don't change"), "Select difficulty level to replace with");

    // The find side and the replace side are built alike, side by side.
    auto side = [this](const char* caption, QCheckBox* flag, QTreeWidget* list, QCheckBox* illumination,
                       QComboBox* difficulty) {
        auto* head = new QHBoxLayout;
        head->addWidget(new QLabel(QString::fromLatin1(caption), this));
        head->addStretch(1);
        head->addWidget(flag);
        auto* foot = new QHBoxLayout;
        foot->addWidget(illumination);
        foot->addStretch(1);
        auto* difficultyLabel = new QLabel(QStringLiteral("Difficulty"), this);
        difficultyLabel->setBuddy(difficulty);
        foot->addWidget(difficultyLabel);
        foot->addWidget(difficulty);
        auto* column = new QVBoxLayout;
        column->addLayout(head);
        column->addWidget(list, 1);
        column->addLayout(foot);
        return column;
    };
    auto* sides = new QHBoxLayout;
    // Equal stretch factors give the find and replace columns equal widths.
    sides->addLayout(side("Find what:", eventSpecificBox_, findList_, findIlluminationBox_, findDifficultyList_), 1);
    sides->addLayout(
        side("Replace with", replaceEventBox_, replaceList_, replaceIlluminationBox_, replaceDifficultyList_), 1);

    auto* profileLabel = new QLabel(QStringLiteral("&Profile"), this); // Alt+P: the box
    profileBox_ = new QComboBox(this);
    profileBox_->setEditable(true);
    // Typed text is not added to the list; it only becomes the description that values() hands to
    // Save.
    profileBox_->setInsertPolicy(QComboBox::NoInsert);
    profileBox_->setToolTip(QStringLiteral("Current Search & Replace profile"));
    profileBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    profileLabel->setBuddy(profileBox_);

    auto button = [&](const char* text, const char* toolTip) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setAutoDefault(false);
        if (toolTip)
            b->setToolTip(QString::fromLatin1(toolTip));
        return b;
    };
    saveButton_ = button("&Save", "Save current Search & Replace profile");
    deleteButton_ = button("&Delete", "Delete current Search & Replace profile");
    auto* help = button("&Help...", nullptr);
    cancelButton_ = button("&Cancel", nullptr);
    applyButton_ = button("Apply", "Apply Search & Replace operation on maps");
    // Every button has autoDefault off, so Enter always triggers Apply rather than whichever
    // button has focus.
    applyButton_->setDefault(true);
    auto* foot = new QHBoxLayout;
    foot->addWidget(profileLabel);
    foot->addWidget(profileBox_, 1);
    for (QPushButton* b : {saveButton_, deleteButton_, help, cancelButton_, applyButton_})
        foot->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addLayout(foot);

    // Chains the tab order down the find side, then the replace side, then the footer from left to
    // right.
    QWidget* previous = eventSpecificBox_;
    for (QWidget* next : std::initializer_list<QWidget*>{
             findList_, findIlluminationBox_, findDifficultyList_, replaceEventBox_, replaceList_,
             replaceIlluminationBox_, replaceDifficultyList_, profileBox_, saveButton_, deleteButton_, help,
             cancelButton_, applyButton_}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(applyButton_, &QPushButton::clicked, this, &SearchReplaceEventsDialog::apply);
    connect(saveButton_, &QPushButton::clicked, this, &SearchReplaceEventsDialog::saveProfile);
    connect(deleteButton_, &QPushButton::clicked, this, &SearchReplaceEventsDialog::deleteProfile);
    // Cancel's result code reports whether any Apply changed something: 1 if so, 0 if not.
    connect(cancelButton_, &QPushButton::clicked, this, [this] { done(changed_ ? 1 : 0); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (setup_.showHelp)
            setup_.showHelp("srEvents");
    });
    connect(eventSpecificBox_, &QCheckBox::toggled, this, &SearchReplaceEventsDialog::enableLists);
    connect(replaceEventBox_, &QCheckBox::toggled, this, &SearchReplaceEventsDialog::enableLists);
    connect(profileBox_, &QComboBox::activated, this,
            [this](int index) { chooseProfile(profileBox_->itemText(index)); });

    // With current_ still -1 the combo shows no selection and empty text, and the controls show a
    // default profile.
    refillProfileBox();
    showValues(SearchReplaceProfile{});
}

SearchReplaceProfile SearchReplaceEventsDialog::values() const
{
    SearchReplaceProfile p;
    // The description is whatever the combo's edit text holds, converted to Latin-1 for storage.
    p.description = profileBox_->currentText().toLatin1().toStdString();
    p.illuminationFind = stateValue(findIlluminationBox_);
    p.illuminationReplace = stateValue(replaceIlluminationBox_);
    p.replaceFlag = replaceEventBox_->isChecked() ? 1 : 0;
    // A difficulty combo with nothing selected reports -1, which is clamped to 0, its first entry.
    p.difficultyFind = std::max(findDifficultyList_->currentIndex(), 0);
    p.difficultyReplace = std::max(replaceDifficultyList_->currentIndex(), 0);
    p.eventSpecific = eventSpecificBox_->isChecked() ? 1 : 0;
    for (int id = 0; id < findList_->topLevelItemCount(); ++id)
        p.findEvents.set(std::size_t(id), findList_->topLevelItem(id)->isSelected());
    const QList<QTreeWidgetItem*> chosen = replaceList_->selectedItems();
    // Because rows are in id order, the row index of the first selected item is the event id; -1
    // means nothing is chosen.
    p.replaceWith = chosen.isEmpty() ? -1 : replaceList_->indexOfTopLevelItem(chosen.front());
    return p;
}

void SearchReplaceEventsDialog::showValues(const SearchReplaceProfile& p)
{
    showState(findIlluminationBox_, p.illuminationFind);
    showState(replaceIlluminationBox_, p.illuminationReplace);
    showIndex(findDifficultyList_, p.difficultyFind);
    showIndex(replaceDifficultyList_, p.difficultyReplace);
    eventSpecificBox_->setChecked(p.eventSpecific != 0);
    replaceEventBox_->setChecked(p.replaceFlag != 0);
    // Remembers the first selected find row so the list can scroll it into view after the loop.
    QTreeWidgetItem* firstFound = nullptr;
    for (int id = 0; id < findList_->topLevelItemCount(); ++id) {
        QTreeWidgetItem* item = findList_->topLevelItem(id);
        item->setSelected(p.findEvents[std::size_t(id)]);
        if (!firstFound && item->isSelected())
            firstFound = item;
    }
    if (firstFound)
        findList_->scrollToItem(firstFound);
    // Cleared first so a profile without a valid replaceWith leaves nothing selected from the
    // previous profile.
    replaceList_->clearSelection();
    if (p.replaceWith >= 0 && p.replaceWith < replaceList_->topLevelItemCount()) {
        QTreeWidgetItem* item = replaceList_->topLevelItem(p.replaceWith);
        replaceList_->setCurrentItem(item);
        item->setSelected(true);
        replaceList_->scrollToItem(item);
    }
    // Called directly because setChecked emits toggled only when the state actually changes, so
    // the enabled state could otherwise lag behind the boxes.
    enableLists();
}

void SearchReplaceEventsDialog::enableLists()
{
    findList_->setEnabled(eventSpecificBox_->isChecked());
    replaceList_->setEnabled(replaceEventBox_->isChecked());
}

void SearchReplaceEventsDialog::message(const std::string& text)
{
    setup_.document.prompter().message(text, PromptIcon::None);
}

void SearchReplaceEventsDialog::apply()
{
    const SearchReplaceProfile criteria = values();
    // Both checks refuse before anything in the document is touched.
    if (criteria.eventSpecific && criteria.findEvents.none()) {
        message("You have chosen an event-specific search, but\nhave not selected any events to be replaced.\n\n"
                "Select one or multiple events to be replaced.");
        return;
    }
    if (criteria.replaceFlag && criteria.replaceWith < 0) {
        message("You have chosen to replace events, but have\nnot selected an event to replace them by.\n\n"
                "Select an event to replace the found entries with.");
        return;
    }
    const std::uint32_t changes = setup_.document.replaceSpriteEvents(criteria);
    if (changes > 0)
        changed_ = true;
    // Forty bytes hold the sixteen fixed characters plus the ten digits of the largest 32-bit
    // count.
    char text[40];
    std::snprintf(text, sizeof text, "%u changes made.", changes);
    message(text);
}

void SearchReplaceEventsDialog::refillProfileBox()
{
    QStringList descriptions;
    for (int i = 0; i < setup_.profiles.count(); ++i)
        descriptions << latin1(setup_.profiles.profile(i).description);
    // Sorted by description, so a combo index is not a profile index; the current entry is found
    // again by its text.
    descriptions.sort();
    profileBox_->clear();
    profileBox_->addItems(descriptions);
    const QString current = current_ >= 0 ? latin1(setup_.profiles.profile(current_).description) : QString();
    profileBox_->setCurrentIndex(current_ >= 0 ? profileBox_->findText(current) : -1);
    // Set after the index so the edit text shows the current description, or is empty when no
    // profile is current.
    profileBox_->setEditText(current);
}

void SearchReplaceEventsDialog::showCurrentProfile()
{
    // A negative current_ shows a default-constructed profile, which resets every control.
    showValues(current_ >= 0 ? setup_.profiles.profile(current_) : SearchReplaceProfile{});
}

void SearchReplaceEventsDialog::chooseProfile(const QString& description)
{
    // When no profile has this description, showCurrentProfile shows the reset state, provided
    // indexOf returns a negative index.
    current_ = setup_.profiles.indexOf(description.toLatin1().toStdString());
    showCurrentProfile();
}

void SearchReplaceEventsDialog::saveProfile()
{
    const SearchReplaceProfiles::SaveResult result = setup_.profiles.saveProfile(values());
    // A non-empty refusal means nothing was saved; current_ and the combo stay as they were.
    if (!result.refusal.empty()) {
        message(result.refusal);
        return;
    }
    current_ = result.index;
    refillProfileBox();
}

void SearchReplaceEventsDialog::deleteProfile()
{
    // Removes by the combo's text, not by current_; a false result means no saved profile has that
    // text.
    if (!setup_.profiles.remove(profileBox_->currentText().toLatin1().toStdString())) {
        message("The current profile has not been saved and cannot be deleted");
        return;
    }
    // Keeps current_ within range. For example, with current_ at 2 and three profiles, a deletion
    // leaves two and current_ becomes 1; deleting the last profile gives -1.
    if (current_ >= setup_.profiles.count())
        current_ = setup_.profiles.count() - 1;
    showCurrentProfile();
    refillProfileBox();
}

} // namespace tsl
