#pragma once
// "Layer properties": the modal dialog that edits the size, speeds, flags
// and texture effect of the eight layers, one at a time. The user picks the
// layer in a list; leaving a layer (another layer or OK) checks and stores
// its values (the rules live in level/LayerPropertiesForm), so Cancel drops
// only the unsaved changes of the layer shown.
#include "level/LayerPropertiesForm.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tsl {

class LevelDocument;

class LayerPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    LayerPropertiesDialog(LevelDocument& document, int layer, std::function<void(const std::string&)> showHelp,
                          QWidget* parent = nullptr);

    // The controls, for tests.
    QComboBox* layerList() const { return layerList_; }
    QLineEdit* field(LayerField field) const { return fields_[std::size_t(field)]; }
    QCheckBox* tileWidthBox() const { return tileWidthBox_; }
    QCheckBox* tileHeightBox() const { return tileHeightBox_; }
    QCheckBox* limitBox() const { return limitBox_; }
    QCheckBox* textureModeBox() const { return textureModeBox_; }
    QComboBox* textureTypeList() const { return textureTypeList_; }
    QLabel* parameterLabel(int parameter) const { return parameterLabels_[std::size_t(parameter)]; }
    QCheckBox* starsBox() const { return starsBox_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* helpButton() const { return helpButton_; }

public Q_SLOTS:
    void accept() override;

private:
    void showValues(const LayerPropertyValues& values);
    LayerPropertyValues values() const;
    void applyEnabling(const LayerPropertyValues& values);
    void showParameterNames(int textureType);
    // Checks and stores the layer shown; a failed check is shown and its
    // field takes the focus.
    bool saveShownLayer();
    void layerChosen(int index);

    LevelDocument& document_;
    LayerPropertiesForm form_;
    std::function<void(const std::string&)> showHelp_;

    QComboBox* layerList_ = nullptr;
    std::array<QLineEdit*, 9> fields_{};
    std::array<QLabel*, 6> fieldLabels_{}; // by LayerField: width, height, the speeds
    QCheckBox* tileWidthBox_ = nullptr;
    QCheckBox* tileHeightBox_ = nullptr;
    QCheckBox* limitBox_ = nullptr;
    QCheckBox* textureModeBox_ = nullptr;
    QComboBox* textureTypeList_ = nullptr;
    std::array<QLabel*, 3> parameterLabels_{};
    QCheckBox* starsBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

} // namespace tsl
