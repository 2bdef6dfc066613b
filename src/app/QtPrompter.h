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
    PromptAnswer askWithDefault(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                PromptAnswer enterAnswer) override;
    std::optional<std::string> askPassword() override;
    // In the status bar of the window it belongs to, for a while.
    void note(const std::string& text) override;
    static constexpr int kNoteMilliseconds = 30000;

private:
    PromptAnswer askBox(const std::string& text, PromptButtons buttons, PromptIcon icon,
                        std::optional<PromptAnswer> enterAnswer);
    QWidget* parent_ = nullptr;
};

} // namespace tsl
