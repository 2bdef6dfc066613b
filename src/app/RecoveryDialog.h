#pragma once
// The start-up offer of levels an editor left behind when it ended without
// closing: one row per recovery file (level, original file, time saved) and
// Recover, Discard and Later. Recover opens the chosen level and closes the
// dialog (one level is open at a time); Discard deletes the chosen files and
// leaves the others on offer; Later closes and keeps everything for the
// next start. A file that cannot be read is shown as such: it can only be
// discarded.
#include "level/RecoveryFiles.h"

#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace tsl {

class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    // recover: opens the entry's level; false when it could not (its message
    // was shown), and the entry stays on offer.
    RecoveryDialog(const RecoveryFolder& folder, std::vector<RecoveryEntry> entries,
                   std::function<bool(const RecoveryEntry&)> recover, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    QPushButton* recoverButton() const { return recover_; }
    QPushButton* discardButton() const { return discard_; }
    QPushButton* laterButton() const { return later_; }
    // The entries still on offer.
    const std::vector<RecoveryEntry>& entries() const { return entries_; }

    // The time a copy was saved, in local time.
    static QString savedText(const RecoveryEntry& entry);

private:
    void fillList();
    void updateButtons();
    int chosen() const;
    void recoverChosen();
    void discardChosen();

    const RecoveryFolder& folder_;
    std::vector<RecoveryEntry> entries_;
    std::function<bool(const RecoveryEntry&)> recoverEntry_;
    QTreeWidget* list_;
    QPushButton* recover_;
    QPushButton* discard_;
    QPushButton* later_;
};

} // namespace tsl
