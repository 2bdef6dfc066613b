#pragma once
// "Set event": the modal dialog in which the user chooses the event of a
// cell. It shows the defined events as a tree under headings and the names
// and value fields of the chosen event's parameters, the generator,
// illumination and difficulty of the word; values are brought into the
// ranges of the event chosen (the rules live in events/EventPicker).
#include "events/EventPicker.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tsl {

class Prompter;

struct EventPickerSetup {
    // The document's table; read again when its last load was not clean.
    EventDefinitionTable& definitions;
    std::string configPath;
    // The table's load warnings and the checks of the value fields.
    Prompter& prompter;
    // The level is a multiplayer level: only the events the game allows there.
    bool multiplayerLevel = false;
    // "Help...": opens a help topic.
    std::function<void(const std::string& topic)> showHelp;
};

class EventPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit EventPickerDialog(EventPickerSetup setup, QWidget* parent = nullptr);

    // Before the dialog runs: the word of the cell.
    void setEventWord(std::uint32_t word) { picker_.setEventWord(word); }
    // After OK: the chosen word, or NoEventChange while a heading is chosen.
    std::uint32_t eventWord() const { return picker_.eventWord(); }

    // The controls, for tests.
    QTreeWidget* tree() const { return tree_; }
    QCheckBox* generatorBox() const { return generatorBox_; }
    QCheckBox* illuminateBox() const { return illuminateBox_; }
    QComboBox* difficultyList() const { return difficultyList_; }
    QLineEdit* valueField(int slot) const { return valueFields_[std::size_t(slot)]; }
    QLabel* parameterName(int slot) const { return parameterNames_[std::size_t(slot)]; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* helpButton() const { return helpButton_; }
    const EventPicker& picker() const { return picker_; }
    // The tree item of an event id; nullptr when it is not listed.
    QTreeWidgetItem* itemOf(int id) const;

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Filled when the dialog first shows, as the word is set before that.
    void initialise();
    void fillTree();
    void currentItemChanged(QTreeWidgetItem* item);
    void generatorToggled(bool checked);
    EventPickerControls controls() const;
    void showControls(const EventPickerControls& controls);
    // Shows a failed check; the field takes the focus.
    void report(const EventPickerError& error);

    EventPickerSetup setup_;
    EventPicker picker_;
    bool initialised_ = false;
    bool filling_ = false;

    QTreeWidget* tree_ = nullptr;
    QCheckBox* generatorBox_ = nullptr;
    QCheckBox* illuminateBox_ = nullptr;
    QComboBox* difficultyList_ = nullptr;
    std::array<QLineEdit*, MaxEventParameters> valueFields_{};
    std::array<QLabel*, MaxEventParameters> parameterNames_{};
    QPushButton* okButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

} // namespace tsl
