#pragma once
// The tileset organizer: every entry of the tileset list with its file and
// sources, from which entries are added (Select Tile Set), edited (double-
// click), removed, and built ("Building Tile Set"). Refresh (F5) reads the
// program folder's TILE files again; a click on a column header sorts by it.
#include "tileset/TilesetEntry.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tsl {

class Prompter;
class TilesetList;

struct TilesetOrganizerSetup {
    TilesetList& list;
    std::string programFolder; // the TILE files, with a trailing '/'
    std::string tilesFolder;   // the source pictures, with a trailing '/'
    Prompter& prompter;        // the removal question
    std::function<void(const std::string& topic)> showHelp;
    // After "Building Tile Set" closed: the entries it was given, so the
    // level can show a tileset that was rebuilt.
    std::function<void(const std::vector<TilesetEntry>& built)> afterBuild;
};

class TilesetOrganizerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TilesetOrganizerDialog(TilesetOrganizerSetup setup, QWidget* parent = nullptr);

    int sortColumn() const { return sortColumn_; }
    // The list's position of the entry a row shows.
    std::size_t positionOf(const QTreeWidgetItem& row) const;

    // The controls, for tests.
    QTreeWidget* listView() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* refreshButton() const { return refresh_; }
    QPushButton* buildButton() const { return build_; }
    QPushButton* rebuildAllButton() const { return rebuildAll_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The list has its real width only once the dialog is laid out for showing.
    void showEvent(QShowEvent* event) override;

private:
    void fillList();
    void setColumnWidths();
    // After the list changed: its TILE files again, the rows, the tiles view's drop-down.
    void refresh();
    void addEntry();
    void editFirstSelected();
    void removeSelected();
    void buildSelected();
    void rebuildAll();
    void build(std::vector<TilesetEntry> entries);
    void sortBy(int column);
    std::vector<std::size_t> selectedPositions() const;

    TilesetOrganizerSetup setup_;
    int sortColumn_ = 0;

    QTreeWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* build_ = nullptr;
    QPushButton* rebuildAll_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace tsl
