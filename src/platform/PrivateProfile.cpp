/*
 * Parses an INI text into a vector of Line records that keep each line's exact body and line end,
 * so text() rebuilds the input byte for byte. Each Line also records its kind, its trimmed name
 * and, for keys, where the value begins. Every lookup scans these records in order, tracking
 * whether the latest section header matches. Edits replace or insert single records through
 * parseLine, so the parsed fields always agree with the body. The free functions load with
 * fromFile, act on the profile and, for writes, save it back.
 */
#include "platform/PrivateProfile.h"

#include "platform/AsciiCase.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/LeadingInteger.h"

#include <algorithm>
#include <set>

namespace tsl {

namespace {

bool isBlank(char c)
{
    // '\n' is not listed because no body ever holds one: the constructor splits lines at it.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string withoutLineBreaks(std::string_view text)
{
    std::string result(text);
    // Each CR and each LF becomes one blank, so "a\r\nb" is written as "a  b" and cannot start a
    // new line in the saved file.
    std::replace_if(result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return result;
}

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

} // namespace

PrivateProfile::PrivateProfile(std::string_view text)
{
    // The first line end found decides newline_ for lines added later; a text without any '\n'
    // keeps the default "\n".
    bool endingChosen = false;
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        std::string_view body = lf == std::string_view::npos ? text : text.substr(0, lf);
        std::string ending;
        if (lf != std::string_view::npos) {
            ending = "\n";
            // A CR just before the LF belongs to the ending, not the body, so values in a CRLF
            // file never end in '\r' and the ending is written back unchanged.
            if (!body.empty() && body.back() == '\r') {
                body.remove_suffix(1);
                ending = "\r\n";
            }
            if (!endingChosen) {
                newline_ = ending;
                endingChosen = true;
            }
        }
        // A last piece without '\n' becomes a line with an empty ending; a text that ends in '\n'
        // adds no empty line after it.
        lines_.push_back(parseLine(std::string(body), ending, lines_.empty()));
        // Removing lf + 1 characters also drops the '\n' itself.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
}

PrivateProfile::Line PrivateProfile::parseLine(std::string body, std::string ending, bool firstLine)
{
    Line line;
    line.body = std::move(body);
    line.ending = std::move(ending);
    std::string_view view = line.body;
    std::size_t start = 0;
    // The mark is skipped only on the first line, so a header right after it still parses as a
    // section.
    if (firstLine && view.substr(0, Utf8Bom.size()) == Utf8Bom)
        start = Utf8Bom.size();
    while (start < view.size() && isBlank(view[start]))
        ++start;
    // Blank lines and comments stay LineKind::Other with no name, so no lookup matches them.
    if (start == view.size() || view[start] == ';')
        return line;
    // A '[' without a later ']' is not a section; the line falls through and may still be a key,
    // e.g. "[a=1" is key "[a".
    if (view[start] == '[') {
        std::size_t close = view.find(']', start + 1);
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            // Anything after ']' is ignored: "[ Main ] ; note" is section "Main".
            line.name = trimBlanks(view.substr(start + 1, close - start - 1));
            return line;
        }
    }
    // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c".
    std::size_t equals = view.find('=', start);
    if (equals == std::string_view::npos)
        return line;
    std::string_view name = trimBlanks(view.substr(start, equals - start));
    if (name.empty())
        return line;
    line.kind = LineKind::Key;
    line.name = name;
    // valueStart counts from the start of the body, so valueOf and writeString can cut the body at
    // it directly.
    line.valueStart = equals + 1;
    while (line.valueStart < view.size() && isBlank(view[line.valueStart]))
        ++line.valueStart;
    return line;
}

PrivateProfile PrivateProfile::fromFile(const std::string& path)
{
    try {
        std::vector<std::uint8_t> bytes = readFileBytes(path, MaxFileBytes);
        return PrivateProfile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileError& error) {
        if (error.cause() == FileErrorNotFound)
            return PrivateProfile();
        throw;
    }
}

std::string PrivateProfile::tooLargeText(const std::string& path)
{
    return path + ": the file is larger than 4 MiB, the most a configuration file may be; it was not read";
}

void PrivateProfile::saveTo(const std::string& path) const
{
    std::string content = text();
    writeFileSafely(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
}

std::string PrivateProfile::text() const
{
    std::string result;
    for (const Line& line : lines_) {
        result += line.body;
        result += line.ending;
    }
    return result;
}

std::optional<std::size_t> PrivateProfile::findKey(std::string_view section, std::string_view key) const
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Every header resets inSection, so a section that appears twice is searched in both parts
        // and the first matching key across them wins.
        if (line.kind == LineKind::Section)
            inSection = equalsIgnoringCase(line.name, section);
        else if (inSection && line.kind == LineKind::Key && equalsIgnoringCase(line.name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string_view> PrivateProfile::rawValue(std::string_view section, std::string_view key) const
{
    std::optional<std::size_t> index = findKey(section, key);
    if (!index)
        return std::nullopt;
    return valueOf(lines_[*index]);
}

std::string_view PrivateProfile::valueOf(const Line& line)
{
    // Trimming happens here rather than at parse time because the body must keep its blanks for
    // text(). A value that is a single '"' keeps it, since stripping needs at least two
    // characters.
    std::string_view value = trimBlanks(std::string_view(line.body).substr(line.valueStart));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string PrivateProfile::readString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, std::size_t maxLength) const
{
    // Only a missing key takes the default; a key with an empty value returns "".
    std::string_view value = rawValue(section, key).value_or(defaultValue);
    // substr clamps, so a maxLength beyond the value returns it whole, and maxLength 0 gives "".
    return std::string(value.substr(0, maxLength));
}

std::int32_t PrivateProfile::readInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    std::optional<std::string_view> value = rawValue(section, key);
    if (!value || value->empty())
        return defaultValue;
    // Unlike readString, an empty value gives the default here.
    return parseLeadingInteger(*value);
}

std::vector<std::string> PrivateProfile::keys(std::string_view section) const
{
    section = trimBlanks(section);
    std::vector<std::string> names;
    std::set<std::string> seen; // lower-cased
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == LineKind::Section) {
            inSection = equalsIgnoringCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Key && seen.insert(lowerAscii(line.name)).second) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::vector<std::pair<std::string_view, std::string_view>> PrivateProfile::entries(std::string_view section,
                                                                                    std::size_t maxLength) const
{
    section = trimBlanks(section);
    std::vector<std::pair<std::string_view, std::string_view>> found;
    std::set<std::string> seen; // lower-cased
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == LineKind::Section) {
            inSection = equalsIgnoringCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Key && seen.insert(lowerAscii(line.name)).second) {
            // The views point into line.name and line.body, so a later write that inserts or
            // replaces lines can invalidate them.
            found.emplace_back(line.name, valueOf(line).substr(0, maxLength));
        }
    }
    return found;
}

void PrivateProfile::insertLine(std::size_t position, std::string body)
{
    // The line before the new one may have been the file's last, without a line end.
    if (position > 0 && lines_[position - 1].ending.empty())
        lines_[position - 1].ending = newline_;
    // position == 0 is passed as firstLine, so a line inserted at the top is parsed as the file's
    // first.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position),
                  parseLine(std::move(body), newline_, position == 0));
}

void PrivateProfile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string cleanSection = withoutLineBreaks(trimBlanks(section));
    std::string cleanKey = withoutLineBreaks(trimBlanks(key));
    // The value is not trimmed or unquoted here; valueOf does that on read, so "  \"x\" " is read
    // back as x.
    std::string cleanValue = withoutLineBreaks(value);
    if (cleanKey.empty())
        return; // a line "=value" is not a key: it could never be read back

    if (std::optional<std::size_t> index = findKey(cleanSection, cleanKey)) {
        Line& line = lines_[*index];
        // The key's spelling, its '=' and the blanks up to valueStart are kept; only the rest
        // changes, e.g. "Size = 10 ; old" written with 12 becomes "Size = 12".
        std::string body = line.body.substr(0, line.valueStart) + cleanValue;
        // Re-parsing keeps kind, name and valueStart in step with the new body.
        line = parseLine(std::move(body), std::move(line.ending), *index == 0);
        return;
    }

    // Not there yet: after the last key of the section's first occurrence, so
    // the comments and blank lines that lead into the next section stay with it.
    std::optional<std::size_t> insertAt;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != LineKind::Section || !equalsIgnoringCase(lines_[i].name, cleanSection))
            continue;
        // With no keys in the section yet, the new key goes right after its header.
        insertAt = i + 1;
        for (std::size_t j = i + 1; j < lines_.size() && lines_[j].kind != LineKind::Section; ++j) {
            if (lines_[j].kind == LineKind::Key)
                insertAt = j + 1;
        }
        // Only the section's first occurrence is considered.
        break;
    }
    if (!insertAt) {
        // A blank line separates a new section from earlier text, unless the profile is empty or
        // already ends with a blank line.
        if (!lines_.empty() && !trimBlanks(lines_.back().body).empty())
            insertLine(lines_.size(), std::string());
        // insertLine first gives a previous last line without an ending the file's newline, so the
        // header never joins it.
        insertLine(lines_.size(), "[" + cleanSection + "]");
        // The key then goes after the new header, at the very end.
        insertAt = lines_.size();
    }
    insertLine(*insertAt, cleanKey + "=" + cleanValue);
}

void PrivateProfile::deleteKey(std::string_view section, std::string_view key)
{
    std::optional<std::size_t> index = findKey(section, key);
    if (!index)
        return;
    // Only the first matching key is removed, so a later duplicate becomes the one read.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
}

std::string readPrivateProfileString(const std::string& path, std::string_view section, std::string_view key,
                                     std::string_view defaultValue, std::size_t maxLength)
{
    try {
        return PrivateProfile::fromFile(path).readString(section, key, defaultValue, maxLength);
    } catch (const FileError&) {
        // Any FileError, including a refused oversize file, gives the default cut to maxLength
        // just as a found value would be.
        return std::string(defaultValue.substr(0, maxLength));
    }
}

std::int32_t readPrivateProfileInt(const std::string& path, std::string_view section, std::string_view key,
                                   std::int32_t defaultValue)
{
    try {
        return PrivateProfile::fromFile(path).readInt(section, key, defaultValue);
    } catch (const FileError&) {
        return defaultValue;
    }
}

void writePrivateProfileString(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value)
{
    // A file that cannot be read throws here, before anything is written.
    PrivateProfile profile = PrivateProfile::fromFile(path);
    profile.writeString(section, key, value);
    profile.saveTo(path);
}

void deletePrivateProfileKey(const std::string& path, std::string_view section, std::string_view key)
{
    PrivateProfile profile = PrivateProfile::fromFile(path);
    std::string before = profile.text();
    profile.deleteKey(section, key);
    // Comparing the texts skips the save when the key was absent, so deleting a missing key never
    // creates or rewrites the file.
    if (profile.text() != before)
        profile.saveTo(path);
}

} // namespace tsl
