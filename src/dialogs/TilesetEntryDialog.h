#pragma once
// "Select Tile Set": edits one entry of the tileset list (a new one for the
// organizer's Add, an existing one on a double-click): its description, the
// TILE file it is built into, its source picture and masks from the tiles
// folder, and the palette remap option. The file name follows the
// description while it is the name the description gives.
#include "tileset/TilesetEntryRules.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tsl {

class Prompter;
class TilesetList;

struct TilesetEntryDialogSetup {
    TilesetList& list;
    TilesetEntry* editing = nullptr; // null: OK adds a new entry
    std::string tilesFolder;         // the source pictures offered, with a trailing '/'
    Prompter& prompter;              // the OK checks' messages
    std::function<void(const std::string& topic)> showHelp;
};

class TilesetEntryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* AutoMask = "(auto mask)";

    explicit TilesetEntryDialog(TilesetEntryDialogSetup setup, QWidget* parent = nullptr);

    // After OK: the entry stored (the edited one or the new one).
    TilesetEntry* storedEntry() const { return stored_; }
    bool autoNaming() const { return naming_.on(); }

    // The controls, for tests.
    QLineEdit* descriptionEdit() const { return description_; }
    QLineEdit* fileNameEdit() const { return fileName_; }
    QComboBox* sourceList() const { return source_; }
    QComboBox* maskList() const { return mask_; }
    QCheckBox* remapBox() const { return remap_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* helpButton() const { return helpButton_; }

public Q_SLOTS:
    void accept() override;

private:
    void fillSourceLists();
    void showEntry();
    void descriptionChanged();
    void fileNameChanged();
    TilesetEntryInput input() const;
    QWidget* control(TilesetEntryField field) const;

    TilesetEntryDialogSetup setup_;
    TilesetAutoNaming naming_;
    TilesetEntry* stored_ = nullptr;

    QLineEdit* description_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* mask_ = nullptr;
    QCheckBox* remap_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

} // namespace tsl
