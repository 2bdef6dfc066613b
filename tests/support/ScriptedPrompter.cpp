/*
 * Stands in for user prompts in tests: every prompt is logged in shown, and questions and password
 * requests take queued answers in order.
 */
#include "support/ScriptedPrompter.h"

namespace tsl::test {

void ScriptedPrompter::message(const std::string& text, PromptIcon icon)
{
    shown.push_back({text, icon, false, PromptButtons::Ok});
}

PromptAnswer ScriptedPrompter::ask(const std::string& text, PromptButtons buttons, PromptIcon icon)
{
    shown.push_back({text, icon, true, buttons});
    // An exhausted queue falls back to defaultAnswer.
    if (answers.empty())
        return defaultAnswer;
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

PromptAnswer ScriptedPrompter::askWithDefault(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                              PromptAnswer enterAnswer)
{
    const PromptAnswer answer = ask(text, buttons, icon);
    // back() is the record that ask just appended.
    shown.back().enterAnswer = enterAnswer;
    return answer;
}

std::optional<std::string> ScriptedPrompter::askPassword()
{
    // Counted even when no password is left to give.
    ++passwordRequests;
    if (passwords.empty())
        return std::nullopt;
    auto password = passwords.front();
    passwords.pop_front();
    return password;
}

std::vector<std::string> ScriptedPrompter::texts() const
{
    std::vector<std::string> result;
    // Messages and questions alike, in the order they were shown.
    for (const auto& s : shown)
        result.push_back(s.text);
    return result;
}

} // namespace tsl::test
