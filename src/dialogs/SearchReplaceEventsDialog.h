#pragma once
// "Search and Replace Events": finds event words on the sprite layer by id,
// illumination and difficulty and replaces them (one undo step per Apply),
// with named profiles of its settings. The illumination and difficulty
// controls are not shown: they carry the values of a profile all the same.
// Matching and the profile rules live in events/.
#include "events/EventReplacer.h"
#include "events/SearchReplaceProfile.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;

namespace tsl {

class EventDefinitionTable;
class LevelDocument;

struct SearchReplaceSetup {
    LevelDocument& document;
    SearchReplaceProfiles& profiles;
    // The event lists read the table again when its last load was not clean.
    std::string configPath;
    std::function<void(const std::string& topic)> showHelp;
};

class SearchReplaceEventsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SearchReplaceEventsDialog(SearchReplaceSetup setup, QWidget* parent = nullptr);

    // Whether an Apply changed a cell; also the dialog's result on Cancel.
    bool changed() const { return changed_; }
    int currentProfile() const { return current_; }

    // The controls, for tests.
    QTreeWidget* findList() const { return findList_; }
    QTreeWidget* replaceList() const { return replaceList_; }
    QCheckBox* eventSpecificBox() const { return eventSpecificBox_; }
    QCheckBox* replaceEventBox() const { return replaceEventBox_; }
    QCheckBox* findIlluminationBox() const { return findIlluminationBox_; }
    QCheckBox* replaceIlluminationBox() const { return replaceIlluminationBox_; }
    QComboBox* findDifficultyList() const { return findDifficultyList_; }
    QComboBox* replaceDifficultyList() const { return replaceDifficultyList_; }
    QComboBox* profileBox() const { return profileBox_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* applyButton() const { return applyButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    void apply();
    void saveProfile();
    void deleteProfile();
    // The profile of that description becomes current (the reset when none has it).
    void chooseProfile(const QString& description);

private:
    SearchReplaceProfile values() const;
    void showValues(const SearchReplaceProfile& values);
    void showCurrentProfile();
    void refillProfileBox();
    void enableLists();
    void message(const std::string& text);

    SearchReplaceSetup setup_;
    bool changed_ = false;
    int current_ = -1;

    QTreeWidget* findList_ = nullptr;
    QTreeWidget* replaceList_ = nullptr;
    QCheckBox* eventSpecificBox_ = nullptr;
    QCheckBox* replaceEventBox_ = nullptr;
    QCheckBox* findIlluminationBox_ = nullptr;
    QCheckBox* replaceIlluminationBox_ = nullptr;
    QComboBox* findDifficultyList_ = nullptr;
    QComboBox* replaceDifficultyList_ = nullptr;
    QComboBox* profileBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace tsl
