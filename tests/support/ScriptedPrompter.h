#pragma once
// A Prompter for tests: records every text it is shown and answers from
// scripts set up by the test.
#include "platform/Prompter.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tsl::test {

struct Shown {
    std::string text;
    PromptIcon icon;
    bool question;
    PromptButtons buttons;
    // The button Enter chooses when the question names one (askWithDefault).
    std::optional<PromptAnswer> enterAnswer = std::nullopt;
};

class ScriptedPrompter : public Prompter {
public:
    void message(const std::string& text, PromptIcon icon) override;
    PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
    PromptAnswer askWithDefault(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                PromptAnswer enterAnswer) override;
    std::optional<std::string> askPassword() override;
    void note(const std::string& text) override { notes.push_back(text); }

    // Answers for ask(), in order; when empty, ask() answers defaultAnswer.
    std::deque<PromptAnswer> answers;
    PromptAnswer defaultAnswer = PromptAnswer::No;
    // Passwords for askPassword(), in order; std::nullopt (or an empty queue) cancels.
    std::deque<std::optional<std::string>> passwords;
    int passwordRequests = 0;

    std::vector<Shown> shown;
    std::vector<std::string> notes; // the one-line notes, kept apart from the messages
    std::vector<std::string> texts() const;
    std::string last() const { return shown.empty() ? std::string() : shown.back().text; }
};

} // namespace tsl::test
