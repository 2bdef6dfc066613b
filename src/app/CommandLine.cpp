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
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), [](char c) { return !isBlank(c); }));
    return s;
}

std::string trim(std::string s)
{
    s = trimLeft(std::move(s));
    while (!s.empty() && isBlank(s.back()))
        s.pop_back();
    return s;
}

} // namespace

CommandLine CommandLine::parse(const std::string& text)
{
    CommandLine line;
    std::string name = trim(text);
    if (name.empty())
        return line;
    line.empty = false;
    static const std::string kConvert = "/convert:";
    if (name.compare(0, kConvert.size(), kConvert) == 0) {
        name = trimLeft(name.substr(kConvert.size()));
        line.convert = true;
    }
    if (!name.empty() && name.front() == '"')
        name.erase(0, 1);
    if (!name.empty() && name.back() == '"')
        name.pop_back();
    std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (tail != ".qmp")
        name += ".qmp";
    line.fileName = name;
    return line;
}

std::string joinArguments(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

} // namespace tsl
