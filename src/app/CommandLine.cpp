/*
 * Turns command-line text into a request. Blanks are trimmed, an optional "/convert:" prefix is
 * taken, one quote is stripped at each end, and ".qmp" is appended unless the name already ends in
 * it, compared without case.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace tsl {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimLeft(std::string s)
{
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isBlank));
    return s;
}

std::string trim(std::string s)
{
    s = trimLeft(std::move(s));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), isBlank).base(), s.end());
    return s;
}

} // namespace

std::optional<CommandLineRequest> parseCommandLine(const std::string& text)
{
    CommandLineRequest request;
    std::string name = trim(text);
    if (name.empty())
        return std::nullopt;
    constexpr std::string_view ConvertSwitch = "/convert:";
    if (name.starts_with(ConvertSwitch)) {
        // The switch's name may follow after blanks, as in "/convert:  a.qmp".
        name = trimLeft(name.substr(ConvertSwitch.size()));
        request.convert = true;
    }
    // Each end's quote is removed on its own, so an unmatched quote is dropped too.
    if (!name.empty() && name.front() == '"')
        name.erase(0, 1);
    if (!name.empty() && name.back() == '"')
        name.pop_back();
    // "Level.QMP" keeps its name; "ab" is compared whole, fails and becomes "ab.qmp".
    std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending != ".qmp")
        name += ".qmp";
    request.levelPath = name;
    return request;
}

std::string joinArguments(int argc, const char* const* argv)
{
    std::string text;
    // Starts at 1 to skip the program's own name, with one space between arguments.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

} // namespace tsl
