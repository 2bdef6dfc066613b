/*
 * Lists one row per named tile type, each row carrying its type number in a data role. It
 * preselects the row of the current type and reports the choice through type_. The OK button and a
 * double-click both go to accept, which reads the number from the selected row. Cancel leaves
 * type_ as it was given.
 */
#include "dialogs/TileTypeDialog.h"

#include "level/TileTypeNames.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tsl {

namespace {
// The type number is stored on each row because skipped unnamed types make a row's position differ
// from its type.
constexpr int kTypeRole = Qt::UserRole;
}

TileTypeDialog::TileTypeDialog(int currentType, const TileTypeNames& names, QWidget* parent)
    : QDialog(parent), type_(currentType)
{
    setWindowTitle(QStringLiteral("Set tile type"));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("No.")});
    list_->setToolTip(QStringLiteral("Available tile types"));
    list_->setMinimumSize(390, 230);
    const int numberWidth = list_->fontMetrics().horizontalAdvance(QStringLiteral("99999"));
    const int scrollWidth = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The name column gets what is left of at least 390 pixels after the scroll bar and the number
    // column.
    list_->setColumnWidth(0, std::max(list_->viewport()->width(), 390) - scrollWidth - numberWidth);
    list_->setColumnWidth(1, numberWidth);

    QTreeWidgetItem* current = nullptr;
    // Stops at kCount and also past keysRead, which is inclusive; with keysRead 10, types 0 to 10
    // are considered.
    for (int type = 0; type < TileTypeNames::kCount && type <= names.keysRead; ++type) {
        if (names.name(type).empty())
            continue;
        auto* row = new QTreeWidgetItem(list_, {QString::fromLatin1(names.name(type).c_str()), QString::number(type)});
        row->setData(0, kTypeRole, type);
        // If the current type has no name, no row matches and nothing is preselected.
        if (type == currentType)
            current = row;
    }
    if (current) {
        list_->setCurrentItem(current);
        current->setSelected(true);
        list_->scrollToItem(current);
    }

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TileTypeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TileTypeDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TileTypeDialog::accept);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Select type for this tile"), this));
    left->addWidget(list_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons, 0, Qt::AlignTop);
    list_->setFocus();
}

void TileTypeDialog::accept()
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // Reset before the check, so OK with no row selected reports -1.
    type_ = -1;
    if (!selected.isEmpty() && list_->indexOfTopLevelItem(selected.first()) < TileTypeNames::kCount)
        type_ = selected.first()->data(0, kTypeRole).toInt();
    QDialog::accept();
}

} // namespace tsl
