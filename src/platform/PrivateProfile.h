#pragma once
// Private-profile (INI) files with the behaviour of the Windows private-profile
// functions the editor's configuration file QMP.ini was designed around:
//
// - section and key names match ignoring ASCII case; blanks around them are
//   not part of the name;
// - a read returns the value without surrounding blanks, without one pair of
//   enclosing double quotes when the whole value is quoted, and cut to the
//   caller's length; a missing file, section or key gives the default;
// - when a key appears twice the first one wins (for reads and for writes);
// - a line without '=' is not a key, and a line whose first non-blank
//   character is ';' is a comment: both are kept but never match;
// - a write replaces the value in place, or adds the key after the last key
//   of its section, or adds the section at the end of the file; a delete
//   removes the key's line; every other byte of the file (comments, order,
//   blank lines, other sections, CRLF or LF line ends) stays as it was.
//
// PrivateProfile holds one file's text in memory, so a loader that reads
// hundreds of keys parses the file once; the free functions below are the
// one-call forms that read (and for writes, save) the file on every call.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tsl {

class PrivateProfile {
public:
    // Configuration strings are read with at most 254 characters unless a
    // caller says otherwise.
    static constexpr std::size_t DefaultMaxLength = 254;
    // The longest file read: far above any real configuration, far below
    // what would exhaust memory once the file's lines are held.
    static constexpr std::uint64_t MaxFileBytes = std::uint64_t(4) << 20;
    // "<name>: the file is larger than 4 MiB, ..." for a refused configuration.
    static std::string tooLargeText(const std::string& path);

    PrivateProfile() = default;
    explicit PrivateProfile(std::string_view text);

    // The file's content; a missing file is an empty profile (reads give the
    // defaults, a save creates it). Throws FileError for any other failure, so
    // a file that exists but cannot be read is never overwritten by a write;
    // a file over MaxFileBytes is refused unread (FileErrorTooLarge).
    static PrivateProfile fromFile(const std::string& path);
    // Saves through a temporary file and a rename. Throws FileError.
    void saveTo(const std::string& path) const;

    std::string text() const;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {},
                           std::size_t maxLength = DefaultMaxLength) const;
    // A blank-skipping optional sign and the digits after it ("12abc" is 12,
    // "abc" is 0); a missing key or an empty value gives the default.
    std::int32_t readInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // The names of the section's keys in file order, each once (as first spelled),
    // so a loader can visit the keys that exist instead of every name a count allows.
    std::vector<std::string> keys(std::string_view section) const;
    // The section's keys with their values as readString gives them, in file
    // order, each key once (the first one wins), found in one pass over the
    // file: a loader of many keys does not search the text once per key. The
    // views point into the profile and are valid until it changes.
    std::vector<std::pair<std::string_view, std::string_view>> entries(std::string_view section,
                                                                       std::size_t maxLength = DefaultMaxLength) const;

    // Line breaks inside the value become blanks: a value (a tileset's
    // description comes from a file's header) must never be able to add lines,
    // keys or sections to the configuration.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void deleteKey(std::string_view section, std::string_view key);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string body;   // the line without its line end
        std::string ending; // "\r\n", "\n", or "" for a last line without one
        LineKind kind = LineKind::Other;
        std::string name;           // section or key name, blanks removed
        std::size_t valueStart = 0; // for keys: first non-blank after '='
    };

    static Line parseLine(std::string body, std::string ending, bool firstLine);
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
    std::optional<std::string_view> rawValue(std::string_view section, std::string_view key) const;
    static std::string_view valueOf(const Line& line);
    void insertLine(std::size_t position, std::string body);

    std::vector<Line> lines_;
    std::string newline_ = "\n"; // the file's own line end, used for added lines
};

// One-call forms. Reads never fail: an unreadable file gives the default.
// Writes and deletes throw FileError and leave the file as it was.
std::string readPrivateProfileString(const std::string& path, std::string_view section, std::string_view key,
                                     std::string_view defaultValue = {},
                                     std::size_t maxLength = PrivateProfile::DefaultMaxLength);
std::int32_t readPrivateProfileInt(const std::string& path, std::string_view section, std::string_view key,
                                   std::int32_t defaultValue);
void writePrivateProfileString(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value);
void deletePrivateProfileKey(const std::string& path, std::string_view section, std::string_view key);

} // namespace tsl
