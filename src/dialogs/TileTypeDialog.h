#pragma once
// "Set tile type": the modal dialog in which the user chooses the type of
// one tile of the tileset from the named tile types. Types without a name
// get no row, so a row's position and its type number may differ.
#include <QDialog>

class QTreeWidget;

namespace tsl {

struct TileTypeNames;

class TileTypeDialog : public QDialog {
    Q_OBJECT
public:
    TileTypeDialog(int currentType, const TileTypeNames& names, QWidget* parent = nullptr);

    // After the dialog: the type chosen with OK, -1 when OK found no row
    // selected, the tile's own type after Cancel.
    int type() const { return type_; }

    QTreeWidget* list() const { return list_; }

public Q_SLOTS:
    void accept() override;

private:
    int type_;
    QTreeWidget* list_ = nullptr;
};

} // namespace tsl
