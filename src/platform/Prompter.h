#pragma once
// The only way core code talks to the user. The editor implements it with
// message boxes and dialogs, convert mode with standard error, tests with a
// scripted fake that records the exact texts.
#include <optional>
#include <string>

namespace tsl {

enum class PromptIcon { None, Information, Warning, Stop, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal message with one OK button.
    virtual void message(const std::string& text, PromptIcon icon) = 0;
    // A modal question; returns the button the user chose.
    virtual PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon) = 0;
    // The same question with `enterAnswer` as the default button instead of
    // the first one, for questions whose first button throws data away: a
    // user who presses Enter without reading keeps the data. A prompter
    // without default buttons (headless runs, fakes) may ask as ask() does.
    virtual PromptAnswer askWithDefault(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                        PromptAnswer enterAnswer)
    {
        return ask(text, buttons, icon);
    }
    // The "Protected Level Password" request of the level reader: the typed
    // password, or nothing when the user cancels.
    virtual std::optional<std::string> askPassword() = 0;
    // One line that needs no answer (what a read had to leave out). The
    // editor shows it in the status bar, headless runs on standard error;
    // a prompter with neither shows it as a message.
    virtual void note(const std::string& text) { message(text, PromptIcon::Information); }
};

// Answers for a run without a user (convert mode, the CLI): messages go to
// standard error, questions get the answer that keeps the level's data and
// still saves ("No"; "Ok" for OK/Cancel), a password request is cancelled.
class HeadlessPrompter : public Prompter {
public:
    void message(const std::string& text, PromptIcon icon) override;
    PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    std::optional<std::string> askPassword() override;
    void note(const std::string& text) override;
};

} // namespace tsl
