#include "dialogs/SearchReplaceEventsDialog.h"

#include "dialogs/DialogUnits.h"
#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace tsl {

namespace {

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QTreeWidget* eventList(QWidget* parent, const QRect& place, const EventDefinitionTable& definitions,
                       QAbstractItemView::SelectionMode mode)
{
    auto* list = new QTreeWidget(parent);
    list->setGeometry(place);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Event"), QStringLiteral("No.")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(mode);
    const int numberWidth = QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("99999"));
    const int scrollWidth = parent->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setColumnWidth(0, place.width() - 2 * list->frameWidth() - scrollWidth - numberWidth);
    list->setColumnWidth(1, numberWidth);
    for (int id = 0; id < 256; ++id) {
        const std::string& name = definitions.definition(id).name;
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, name.empty() ? QStringLiteral("(empty)") : latin1(name));
        item->setText(1, QString::number(id));
    }
    return list;
}

// A hidden three-state box: 0 off, 1 on, 2 grey ("either" / "leave").
QCheckBox* illuminationBox(QWidget* parent, const QRect& place, const char* toolTip)
{
    auto* box = new QCheckBox(QStringLiteral("Illuminate Surroundings"), parent);
    box->setGeometry(place);
    box->setTristate(true);
    box->setToolTip(QString::fromLatin1(toolTip));
    return box;
}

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
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

QComboBox* difficultyList(QWidget* parent, const QRect& place, const QString& first, const char* toolTip)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(place);
    list->addItems({first, QStringLiteral("Normal"), QStringLiteral("Easy"), QStringLiteral("Hard"),
                    QStringLiteral("Only MultiPlayer")});
    list->setToolTip(QString::fromLatin1(toolTip));
    return list;
}

void showIndex(QComboBox* list, int value)
{
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

} // namespace

SearchReplaceEventsDialog::SearchReplaceEventsDialog(SearchReplaceSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup))
{
    setWindowTitle(QStringLiteral("Search and Replace Events"));
    setObjectName(QStringLiteral("SearchReplaceEventsDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    const DialogUnits du(font());
    setFixedSize(du.x(413), du.y(226));

    EventDefinitionTable& definitions = setup_.document.eventDefinitions;
    definitions.load(setup_.configPath, setup_.document.prompter());

    (new QLabel(QStringLiteral("Find what:"), this))->setGeometry(du.rect(7, 6, 60, 8));
    eventSpecificBox_ = new QCheckBox(QStringLiteral("Event specific"), this);
    eventSpecificBox_->setGeometry(du.rect(142, 6, 60, 10));
    eventSpecificBox_->setToolTip(QStringLiteral("Enable to search for specific events"));
    findList_ = eventList(this, du.rect(7, 17, 195, 181), definitions, QAbstractItemView::ExtendedSelection);
    findList_->setToolTip(QStringLiteral("Events to search for"));
    (new QLabel(QStringLiteral("Replace with"), this))->setGeometry(du.rect(211, 6, 60, 8));
    replaceEventBox_ = new QCheckBox(QStringLiteral("Replace event"), this);
    replaceEventBox_->setGeometry(du.rect(342, 6, 64, 10));
    replaceEventBox_->setToolTip(QStringLiteral("Check to replace with event"));
    replaceList_ = eventList(this, du.rect(211, 17, 195, 181), definitions, QAbstractItemView::SingleSelection);
    replaceList_->setToolTip(QStringLiteral("Event to replace selection with"));

    findIlluminationBox_ = illuminationBox(this, du.rect(7, 187, 90, 10),
                                           "Select specific illumination to find, leave grey to disable");
    replaceIlluminationBox_ =
        illuminationBox(this, du.rect(211, 187, 90, 10), "Select illumination to replace with");
    auto* findDifficultyLabel = new QLabel(QStringLiteral("Difficulty"), this);
    findDifficultyLabel->setGeometry(du.rect(101, 188, 30, 8));
    findDifficultyList_ = difficultyList(this, du.rect(133, 185, 69, 12), QStringLiteral("Don't care"),
                                         "Select difficulty level to find");
    auto* replaceDifficultyLabel = new QLabel(QStringLiteral("Difficulty"), this);
    replaceDifficultyLabel->setGeometry(du.rect(305, 188, 30, 8));
    replaceDifficultyList_ = difficultyList(this, du.rect(337, 185, 69, 12), QStringLiteral("Don't change"),
                                            "Select difficulty level to replace with");
    for (QWidget* hidden : std::initializer_list<QWidget*>{findIlluminationBox_, replaceIlluminationBox_,
                                                           findDifficultyLabel, findDifficultyList_,
                                                           replaceDifficultyLabel, replaceDifficultyList_}) {
        hidden->hide();
        hidden->setEnabled(false);
    }

    (new QLabel(QStringLiteral("Profile"), this))->setGeometry(du.rect(7, 208, 24, 8));
    profileBox_ = new QComboBox(this);
    profileBox_->setGeometry(du.rect(32, 206, 169, 12));
    profileBox_->setEditable(true);
    profileBox_->setInsertPolicy(QComboBox::NoInsert);
    profileBox_->setToolTip(QStringLiteral("Current Search & Replace profile"));

    auto button = [&](const char* text, int x, const char* toolTip) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setGeometry(du.rect(x, 206, 35, 14));
        b->setAutoDefault(false);
        if (toolTip)
            b->setToolTip(QString::fromLatin1(toolTip));
        return b;
    };
    saveButton_ = button("&Save", 207, "Save current Search & Replace profile");
    deleteButton_ = button("&Delete", 245, "Delete current Search & Replace profile");
    auto* help = button("&Help...", 296, nullptr);
    cancelButton_ = button("&Cancel", 334, nullptr);
    applyButton_ = button("Apply", 373, "Apply Search & Replace operation on maps");
    applyButton_->setDefault(true);

    connect(applyButton_, &QPushButton::clicked, this, &SearchReplaceEventsDialog::apply);
    connect(saveButton_, &QPushButton::clicked, this, &SearchReplaceEventsDialog::saveProfile);
    connect(deleteButton_, &QPushButton::clicked, this, &SearchReplaceEventsDialog::deleteProfile);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { done(changed_ ? 1 : 0); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (setup_.showHelp)
            setup_.showHelp("srEvents");
    });
    connect(eventSpecificBox_, &QCheckBox::toggled, this, &SearchReplaceEventsDialog::enableLists);
    connect(replaceEventBox_, &QCheckBox::toggled, this, &SearchReplaceEventsDialog::enableLists);
    connect(profileBox_, &QComboBox::activated, this,
            [this](int index) { chooseProfile(profileBox_->itemText(index)); });

    refillProfileBox();
    showValues(SearchReplaceProfile{});
}

SearchReplaceProfile SearchReplaceEventsDialog::values() const
{
    SearchReplaceProfile p;
    p.description = profileBox_->currentText().toLatin1().toStdString();
    p.illuminationFind = stateValue(findIlluminationBox_);
    p.illuminationReplace = stateValue(replaceIlluminationBox_);
    p.replaceFlag = replaceEventBox_->isChecked() ? 1 : 0;
    p.difficultyFind = std::max(findDifficultyList_->currentIndex(), 0);
    p.difficultyReplace = std::max(replaceDifficultyList_->currentIndex(), 0);
    p.eventSpecific = eventSpecificBox_->isChecked() ? 1 : 0;
    for (int id = 0; id < findList_->topLevelItemCount(); ++id)
        p.findEvents.set(std::size_t(id), findList_->topLevelItem(id)->isSelected());
    const QList<QTreeWidgetItem*> chosen = replaceList_->selectedItems();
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
    QTreeWidgetItem* firstFound = nullptr;
    for (int id = 0; id < findList_->topLevelItemCount(); ++id) {
        QTreeWidgetItem* item = findList_->topLevelItem(id);
        item->setSelected(p.findEvents[std::size_t(id)]);
        if (!firstFound && item->isSelected())
            firstFound = item;
    }
    if (firstFound)
        findList_->scrollToItem(firstFound);
    replaceList_->clearSelection();
    if (p.replaceWith >= 0 && p.replaceWith < replaceList_->topLevelItemCount()) {
        QTreeWidgetItem* item = replaceList_->topLevelItem(p.replaceWith);
        replaceList_->setCurrentItem(item);
        item->setSelected(true);
        replaceList_->scrollToItem(item);
    }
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
    LevelDocument& document = setup_.document;
    Layer& sprite = document.layer(SpriteLayerIndex);
    const std::uint32_t changes = replaceEvents(criteria, std::span(sprite.events().data(), sprite.events().size()),
                                                [&] { document.recordRect(SpriteLayerIndex, 0, 0, sprite.width(),
                                                                          sprite.height()); });
    if (changes > 0) {
        changed_ = true;
        document.setModified(true);
        document.listener().repaintLayerCells(
            SpriteLayerIndex, {0, 0, std::int32_t(sprite.width()), std::int32_t(sprite.height())});
    }
    char text[40];
    std::snprintf(text, sizeof text, "%u changes made.", changes);
    message(text);
}

void SearchReplaceEventsDialog::refillProfileBox()
{
    QStringList descriptions;
    for (int i = 0; i < setup_.profiles.count(); ++i)
        descriptions << latin1(setup_.profiles.profile(i).description);
    descriptions.sort();
    profileBox_->clear();
    profileBox_->addItems(descriptions);
    const QString current = current_ >= 0 ? latin1(setup_.profiles.profile(current_).description) : QString();
    profileBox_->setCurrentIndex(current_ >= 0 ? profileBox_->findText(current) : -1);
    profileBox_->setEditText(current);
}

void SearchReplaceEventsDialog::showCurrentProfile()
{
    showValues(current_ >= 0 ? setup_.profiles.profile(current_) : SearchReplaceProfile{});
}

void SearchReplaceEventsDialog::chooseProfile(const QString& description)
{
    current_ = setup_.profiles.indexOf(description.toLatin1().toStdString());
    showCurrentProfile();
}

void SearchReplaceEventsDialog::saveProfile()
{
    const SearchReplaceProfiles::SaveResult result = setup_.profiles.saveProfile(values());
    if (!result.refusal.empty()) {
        message(result.refusal);
        return;
    }
    current_ = result.index;
    refillProfileBox();
}

void SearchReplaceEventsDialog::deleteProfile()
{
    if (!setup_.profiles.remove(profileBox_->currentText().toLatin1().toStdString())) {
        message("The current profile has not been saved and cannot be deleted");
        return;
    }
    if (current_ >= setup_.profiles.count())
        current_ = setup_.profiles.count() - 1;
    showCurrentProfile();
    refillProfileBox();
}

} // namespace tsl
