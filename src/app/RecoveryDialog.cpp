/*
 * Lists recovery entries in a tree and lets the user recover or discard one at a time, keeping
 * entries_ and the list rows in the same order. Each action reads the current row through
 * chosen(), acts on entries_ at that index, and then either closes the dialog or rebuilds the
 * list. The recover callback decides whether recovery succeeded. The folder, held by reference,
 * does the discarding and must outlive the dialog.
 */
#include "app/RecoveryDialog.h"

#include "app/QtText.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tsl {

RecoveryDialog::RecoveryDialog(const RecoveryFolder& folder, std::vector<RecoveryEntry> entries,
                               std::function<bool(const RecoveryEntry&)> recover, QWidget* parent)
    : QDialog(parent), folder_(folder), entries_(std::move(entries)), recoverEntry_(std::move(recover))
{
    setWindowTitle(QStringLiteral("Recover Levels"));
    setObjectName(QStringLiteral("recoveryDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(QStringLiteral("Fennick ended without closing while these levels had changes "
                                                  "that were not saved. Autosave kept a copy of each."));
    explanation->setWordWrap(true); // the dialog's width follows the list, not the sentence
    layout->addWidget(explanation);
    list_ = new QTreeWidget;
    list_->setHeaderLabels({QStringLiteral("Level"), QStringLiteral("Original file"), QStringLiteral("Saved")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list_);
    auto* where = new QLabel(QStringLiteral("Recovery files are kept in %1").arg(toQt(folder_.path())));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setWordWrap(true);
    layout->addWidget(where);

    auto* buttons = new QDialogButtonBox;
    // Recover is enabled only for a readable row and Discard for any row; updateButtons keeps this
    // true as the current row changes.
    recover_ = buttons->addButton(QStringLiteral("&Recover"), QDialogButtonBox::AcceptRole);
    discard_ = buttons->addButton(QStringLiteral("&Discard"), QDialogButtonBox::DestructiveRole);
    later_ = buttons->addButton(QStringLiteral("&Later"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // The buttons act on the chosen row; only Later closes by itself.
    disconnect(buttons, nullptr, this, nullptr);
    connect(recover_, &QPushButton::clicked, this, &RecoveryDialog::recoverChosen);
    connect(discard_, &QPushButton::clicked, this, &RecoveryDialog::discardChosen);
    connect(later_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    fillList();
    resize(640, 280);
}

QString RecoveryDialog::savedText(const RecoveryEntry& entry)
{
    if (!entry.note)
        return QStringLiteral("-");
    // Formatted as year-month-day hours:minutes:seconds on a 24-hour clock.
    return QDateTime::fromSecsSinceEpoch(entry.note->savedAt).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void RecoveryDialog::fillList()
{
    list_->clear();
    for (const RecoveryEntry& entry : entries_) {
        QString name = toQt(entry.displayName());
        if (!entry.readable)
            name += QStringLiteral(" (cannot be read)");
        // A note without an original path, or no note at all, means the level was never saved to a
        // file.
        const QString original = entry.note && !entry.note->originalPath.empty()
                                     ? toQt(entry.note->originalPath + originalPathRemark(entry.note->originalPath))
                                     : QStringLiteral("(never saved)");
        new QTreeWidgetItem(list_, {name, original, savedText(entry)});
    }
    // An empty list leaves no current row, so both action buttons end up disabled.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1)); // the newest
    updateButtons();
}

int RecoveryDialog::chosen() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    // The row index equals the entries_ index because fillList adds one item per entry, in order;
    // the result is -1 when no row is current.
    return item ? list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void RecoveryDialog::updateButtons()
{
    const int row = chosen();
    recover_->setEnabled(row >= 0 && entries_[row].readable);
    discard_->setEnabled(row >= 0);
}

void RecoveryDialog::recoverChosen()
{
    const int row = chosen();
    if (row < 0 || !entries_[row].readable)
        return;
    // The entry is copied before the callback runs, so the value handed over does not refer into
    // entries_.
    const RecoveryEntry entry = entries_[row];
    if (recoverEntry_(entry)) {
        // Only a successful recovery removes the entry and closes the dialog; on failure the
        // dialog stays open and the entry stays listed.
        entries_.erase(entries_.begin() + row);
        accept();
    }
}

void RecoveryDialog::discardChosen()
{
    const int row = chosen();
    if (row < 0)
        return;
    folder_.discard(entries_[row]);
    // After the erase, the list is rebuilt so its rows match entries_ again, and the last
    // remaining row becomes current.
    entries_.erase(entries_.begin() + row);
    fillList();
    if (entries_.empty())
        reject();
}

} // namespace tsl
