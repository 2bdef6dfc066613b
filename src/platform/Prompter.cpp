/*
 * Prints every text on standard error and answers at once: OK where the buttons include OK,
 * otherwise No, and no password.
 */
#include "platform/Prompter.h"

#include <cstdio>

namespace tsl {

void HeadlessPrompter::message(const std::string& text, PromptIcon)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

PromptAnswer HeadlessPrompter::ask(const std::string& text, PromptButtons buttons, PromptIcon)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (buttons) {
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        break;
    }
    // YesNo and YesNoCancel both fall through to No; the icon is ignored in every method.
    return PromptAnswer::No;
}

void HeadlessPrompter::note(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::optional<std::string> HeadlessPrompter::askPassword()
{
    return std::nullopt;
}

} // namespace tsl
