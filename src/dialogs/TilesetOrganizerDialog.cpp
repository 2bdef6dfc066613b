/*
 * Shows every entry of the tileset list in a sortable table. The organizer adds, edits, removes
 * and builds entries through child dialogs. Rows are filled in the order organizerRowOrder gives
 * for the current sort column, and each row keeps its entry's position in the list as user data.
 * Every action maps the selected rows back to those positions, so the rows must be refilled after
 * any change to the list. refresh() does this: it rescans the program folder, refills the rows and
 * notifies the list's listeners. Build and Rebuild All pass copies of entries to the compiler
 * dialog, then to afterBuild.
 */
#include "dialogs/TilesetOrganizerDialog.h"

#include "dialogs/DialogText.h"
#include "dialogs/TilesetCompilerDialog.h"
#include "dialogs/TilesetEntryDialog.h"
#include "platform/Prompter.h"
#include "tileset/TilesetList.h"
#include "tileset/TilesetOrganizerOrder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tsl {

namespace {

// Each column gets share/80 of the usable width. The shares sum to 80, so together they fill it.
// With 480 pixels usable: 480*23/80 = 138 for Name and 480*19/80 = 114 for each of the others.
constexpr int ColumnShares[OrganizerColumnCount] = {23, 19, 19, 19}; // of 80
const char* const ColumnTitles[OrganizerColumnCount] = {"Name", "Tile Set", "Source Image", "Source Masks"};

} // namespace

TilesetOrganizerDialog::TilesetOrganizerDialog(TilesetOrganizerSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup))
{
    setWindowTitle(QStringLiteral("Use LVE or BBMOD or something for this instead."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setAllColumnsShowFocus(true);
    list_->setColumnCount(OrganizerColumnCount);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);
    list_->header()->setStretchLastSection(false);
    list_->setMinimumSize(520, 240);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    add_ = new QPushButton(QStringLiteral("&Add..."), this);
    remove_ = new QPushButton(QStringLiteral("Re&move"), this);
    refresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    build_ = new QPushButton(QStringLiteral("&Build"), this);
    rebuildAll_ = new QPushButton(QStringLiteral("&Rebuild All"), this);
    help_ = new QPushButton(QStringLiteral("&Help..."), this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ok_, add_, remove_, refresh_, build_, rebuildAll_, help_}) {
        if (button != ok_)
            button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &TilesetOrganizerDialog::accept);
    connect(add_, &QPushButton::clicked, this, &TilesetOrganizerDialog::addEntry);
    connect(remove_, &QPushButton::clicked, this, &TilesetOrganizerDialog::removeSelected);
    connect(refresh_, &QPushButton::clicked, this, &TilesetOrganizerDialog::refresh);
    connect(build_, &QPushButton::clicked, this, &TilesetOrganizerDialog::buildSelected);
    connect(rebuildAll_, &QPushButton::clicked, this, &TilesetOrganizerDialog::rebuildAll);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (setup_.showHelp)
            setup_.showHelp("tsOrganizer");
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TilesetOrganizerDialog::editFirstSelected);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &TilesetOrganizerDialog::sortBy);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &TilesetOrganizerDialog::refresh);

    fillList();
}

std::size_t TilesetOrganizerDialog::positionOf(const QTreeWidgetItem& row) const
{
    // The position stored by fillList. It stays right only until the list changes, which is why
    // every path that changes the list ends in refresh().
    return row.data(0, Qt::UserRole).value<qulonglong>();
}

void TilesetOrganizerDialog::fillList()
{
    // clear() removes all rows, so the current selection is lost on every refill and sort.
    list_->clear();
    QStringList titles;
    for (const char* title : ColumnTitles)
        titles << QString::fromLatin1(title);
    list_->setHeaderLabels(titles);
    for (std::size_t position : organizerRowOrder(setup_.list, OrganizerColumn(sortColumn_))) {
        const TilesetEntry& entry = setup_.list.at(position);
        auto* row = new QTreeWidgetItem(list_);
        for (int column = 0; column < OrganizerColumnCount; ++column)
            row->setText(column, dialogText(organizerColumnText(entry, OrganizerColumn(column))));
        row->setData(0, Qt::UserRole, qulonglong(position));
    }
    setColumnWidths();
}

void TilesetOrganizerDialog::setColumnWidths()
{
    // The columns fill the list as if its vertical scroll bar were showing.
    const int width = list_->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar extent is subtracted even when no scroll bar shows. std::max keeps a viewport
    // narrower than the scroll bar from giving negative widths.
    for (int column = 0; column < OrganizerColumnCount; ++column)
        list_->setColumnWidth(column, std::max(0, width * ColumnShares[column] / 80));
}

void TilesetOrganizerDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The widths are proportional, so they are set again on every resize.
    setColumnWidths();
}

void TilesetOrganizerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setColumnWidths();
}

void TilesetOrganizerDialog::refresh()
{
    // Rescan comes before fillList so the rows show the folder's current files. Listeners are told
    // only after the rows are rebuilt.
    setup_.list.rescan(setup_.programFolder);
    fillList();
    setup_.list.notifyChanged();
}

void TilesetOrganizerDialog::addEntry()
{
    // A null entry makes the dialog's OK add a new entry to the list. The list is refilled only if
    // OK was accepted.
    TilesetEntryDialog dialog(TilesetEntryDialogSetup{setup_.list, nullptr, setup_.tilesFolder, setup_.prompter,
                                                      setup_.showHelp},
                              this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void TilesetOrganizerDialog::editFirstSelected()
{
    const std::vector<std::size_t> positions = selectedPositions();
    if (positions.empty())
        return;
    // The topmost selected row in display order is edited. The dialog holds a pointer into the
    // list, so the list must not change while it is open.
    TilesetEntryDialog dialog(TilesetEntryDialogSetup{setup_.list, &setup_.list.at(positions.front()),
                                                      setup_.tilesFolder, setup_.prompter, setup_.showHelp},
                              this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void TilesetOrganizerDialog::removeSelected()
{
    std::vector<std::size_t> positions = selectedPositions();
    if (positions.empty())
        return;
    const std::string question = positions.size() == 1
        ? std::string("Are you sure you want to delete this tileset?")
        : "Are you sure you want to delete these " + std::to_string(positions.size()) + " tilesets?";
    // Only a No answer cancels; any other answer goes on to remove.
    if (setup_.prompter.ask(question, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::No)
        return;
    // Highest first, so the lower positions still name their entries.
    std::sort(positions.rbegin(), positions.rend());
    for (std::size_t position : positions)
        setup_.list.removeAt(position);
    refresh();
}

void TilesetOrganizerDialog::buildSelected()
{
    std::vector<TilesetEntry> entries;
    // The entries are copied in display order, so the build sees them as sorted, not in list
    // order.
    for (std::size_t position : selectedPositions())
        entries.push_back(setup_.list.at(position));
    if (!entries.empty())
        build(std::move(entries));
}

void TilesetOrganizerDialog::rebuildAll()
{
    std::vector<TilesetEntry> entries;
    // Entries without sources are left out, since there is nothing to build them from.
    for (std::size_t position = 0; position < setup_.list.size(); ++position)
        if (setup_.list.at(position).hasSources)
            entries.push_back(setup_.list.at(position));
    if (!entries.empty())
        build(std::move(entries));
}

void TilesetOrganizerDialog::build(std::vector<TilesetEntry> entries)
{
    TilesetCompilerDialog dialog(entries, setup_.tilesFolder, setup_.programFolder, this);
    dialog.exec();
    // afterBuild is called whatever way the compiler dialog was closed, with the entries it was
    // given.
    if (setup_.afterBuild)
        setup_.afterBuild(entries);
}

void TilesetOrganizerDialog::sortBy(int column)
{
    // Out-of-range column indexes are ignored. Clicking the same column again just refills in the
    // same order; there is no reverse order.
    if (column < 0 || column >= OrganizerColumnCount)
        return;
    sortColumn_ = column;
    fillList();
}

std::vector<std::size_t> TilesetOrganizerDialog::selectedPositions() const
{
    // In the order the rows are shown.
    std::vector<std::size_t> positions;
    // Reads the rows top to bottom, so the positions follow the displayed sort rather than
    // ascending order.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        if (row->isSelected())
            positions.push_back(positionOf(*row));
    }
    return positions;
}

} // namespace tsl
