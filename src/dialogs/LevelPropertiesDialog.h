/*
 * Declares the modal level-properties dialog, which holds the document by reference and a help
 * callback that takes a topic string. It keeps pointers to its controls, null-initialised, and
 * exposes them through getters so tests can drive the dialog directly. Writing back to the
 * document happens in the overridden accept slot. showPercentages is a private helper alongside
 * the two sliders and their percentage labels.
 */
#pragma once
// "Level properties": the modal dialog for the level-wide properties (file
// names, ambient lighting, multiplayer, the sixteen help strings). It writes
// into the document only on OK.
#include "level/LevelPropertyValues.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;

namespace tsl {

class LevelDocument;

class LevelPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // The help callback is stored in showHelp_ and called with a topic string.
    LevelPropertiesDialog(LevelDocument& document, std::function<void(const std::string&)> showHelp,
                          QWidget* parent = nullptr);

    // The controls, for tests.
    QLineEdit* textField(LevelTextField field) const { return textFields_[std::size_t(field)]; }
    QSlider* startSlider() const { return startSlider_; }
    QSlider* minimumSlider() const { return minimumSlider_; }
    QLabel* startPercent() const { return startPercent_; }
    QLabel* minimumPercent() const { return minimumPercent_; }
    QCheckBox* multiplayerBox() const { return multiplayerBox_; }
    QCheckBox* hideBox() const { return hideBox_; }
    QRadioButton* horizontalButton() const { return horizontalButton_; }
    QRadioButton* verticalButton() const { return verticalButton_; }
    QTreeWidget* helpList() const { return helpList_; }
    QPushButton* helpButton() const { return helpButton_; }

public Q_SLOTS:
    void accept() override;

private:
    // Private helper declared beside the start and minimum sliders and their percentage labels.
    void showPercentages();

    // Held by reference, so the document has to outlive the dialog.
    LevelDocument& document_;
    std::function<void(const std::string&)> showHelp_;
    // One line edit per LevelTextField value, indexed by the enum cast to std::size_t exactly as
    // textField does; the braces value-initialise every slot to a null pointer.
    std::array<QLineEdit*, LevelTextFieldCount> textFields_{};
    QSlider* startSlider_ = nullptr;
    QSlider* minimumSlider_ = nullptr;
    QLabel* startPercent_ = nullptr;
    QLabel* minimumPercent_ = nullptr;
    QCheckBox* multiplayerBox_ = nullptr;
    QCheckBox* hideBox_ = nullptr;
    QRadioButton* horizontalButton_ = nullptr;
    QRadioButton* verticalButton_ = nullptr;
    QTreeWidget* helpList_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

} // namespace tsl
