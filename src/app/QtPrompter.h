#pragma once
// The editor's Prompter: message boxes titled "Tessellate", and the
// "Protected Level Password" dialog (260) for the level reader.
#include "platform/Prompter.h"

class QWidget;

namespace tsl {

class QtPrompter : public Prompter {
public:
    void setParent(QWidget* parent) { parent_ = parent; }
    void message(const std::string& text, PromptIcon icon) override;
    PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    std::optional<std::string> askPassword() override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace tsl
