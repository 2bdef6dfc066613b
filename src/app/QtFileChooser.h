#pragma once
// Level file names from the standard file dialogs ("Bounder 2 Levels (*.qmp)").
#include "app/DocumentSession.h"

class QWidget;

namespace tsl {

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> chooseLevelToOpen() override;
    std::optional<std::string> chooseLevelToSave(const std::string& suggestedName) override;

private:
    QWidget* parent_;
};

} // namespace tsl
