/*
 * Names, reads and manages the autosave recovery files. Each editor's pair is named from its
 * process id and start time through baseName, so a folder listing tells which editor owns a file
 * without reading it. allEntries collects the base names of both suffixes and readEntry reads each
 * note and checks its level file. abandonedEntries then drops the entries whose editor still runs.
 * Notes are written by formatRecoveryNote and read back by parseRecoveryNote in one fixed line
 * order. discard and adopt both refuse to touch the files of another running editor.
 */
#include "level/RecoveryFiles.h"

#include "codec/StreamCodec.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "platform/ByteView.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/UserDataFolder.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tsl {

namespace {

// This must be the note's whole first line; parseRecoveryNote rejects anything after it on that
// line.
constexpr std::string_view NoteFirstLine = "Tessellate recovery note 1";
constexpr std::string_view FilePrefix = "autosave-";
constexpr std::string_view LevelSuffix = ".qmp";
constexpr std::string_view NoteSuffix = ".note";
// A note is a few lines; anything longer is not one.
constexpr std::uint64_t MaxNoteSize = 64 * 1024;

std::string baseName(const ProcessIdentity& editor)
{
    return std::string(FilePrefix) + std::to_string(editor.pid) + "-" + std::to_string(editor.startTime);
}

// Only text that is entirely a number passes: trailing characters, empty text or a value out of
// range for Number fail.
template <typename Number> bool parseNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The editor from "autosave-<pid>-<start>"; nothing for any other name.
std::optional<ProcessIdentity> editorFromBase(std::string_view base)
{
    // Splits at the first dash after the prefix: "autosave-1234-5678" gives pid 1234 and start
    // 5678. With a second dash, the start part is "5678-9", which does not parse, and a pid of 0
    // or below is refused.
    if (!base.starts_with(FilePrefix))
        return std::nullopt;
    base.remove_prefix(FilePrefix.size());
    const std::size_t dash = base.find('-');
    ProcessIdentity editor;
    if (dash == std::string_view::npos || !parseNumber(base.substr(0, dash), editor.pid)
        || !parseNumber(base.substr(dash + 1), editor.startTime) || editor.pid <= 0)
        return std::nullopt;
    return editor;
}

std::string withoutSuffix(const std::string& name, std::string_view suffix)
{
    // An empty result means the name lacks the suffix. A name that is only the suffix also gives
    // empty and is treated the same way.
    return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : std::string();
}

// Whether the bytes are a whole level file: its head, and a length and
// check sum that match the header (a copy cut short by a crash fails).
bool isWholeLevel(const std::vector<std::uint8_t>& bytes, std::string& levelName)
{
    using namespace levelfile;
    // Rejected before any header field is read.
    if (!LevelSerializer::hasLevelHead(bytes) || bytes.size() < StreamsOffset)
        return false;
    const ByteView view(bytes.data(), bytes.size());
    // The name is read before the checks below, so readEntry has it even for a damaged copy.
    levelName = view.readText(HeaderOffset + header::B1Filename, TextFieldSize);
    return view.readU32(HeaderOffset + header::FileSize) == bytes.size()
           && view.readU32(HeaderOffset + header::Crc) == StreamCodec::tailCrc(bytes);
}

} // namespace

std::string formatRecoveryNote(const RecoveryNote& note)
{
    // The path goes last and runs to the end of the file, so any character
    // a file name may hold survives.
    return std::string(NoteFirstLine) + "\nsaved=" + std::to_string(note.savedAt) + "\npid="
           + std::to_string(note.editor.pid) + "\nstarted=" + std::to_string(note.editor.startTime)
           + "\noriginal=" + note.originalPath;
}

std::optional<RecoveryNote> parseRecoveryNote(std::string_view text)
{
    RecoveryNote note;
    // Consumes one line that starts with key and returns the rest of it. A missing key, or a line
    // with no newline, gives nothing, so every field before original= needs its newline.
    auto takeLine = [&](std::string_view key) -> std::optional<std::string_view> {
        if (!text.starts_with(key))
            return std::nullopt;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view value = text.substr(key.size(), end - key.size());
        text.remove_prefix(end + 1);
        return value;
    };
    // For the first line the key is the whole expected text, so head is empty only when nothing
    // else stands on that line.
    const auto head = takeLine(NoteFirstLine);
    const auto saved = takeLine("saved=");
    const auto pid = takeLine("pid=");
    const auto started = takeLine("started=");
    // The fields must come in exactly this order; a reordered, missing or non-numeric field
    // rejects the whole note.
    if (!head || !head->empty() || !saved || !pid || !started || !text.starts_with("original=")
        || !parseNumber(*saved, note.savedAt) || !parseNumber(*pid, note.editor.pid)
        || !parseNumber(*started, note.editor.startTime))
        return std::nullopt;
    // Everything after original= is the path, newlines included, matching formatRecoveryNote,
    // which writes it last; an empty path reads back empty.
    note.originalPath = std::string(text.substr(std::string_view("original=").size()));
    return note;
}

std::string originalPathRemark(const std::string& originalPath)
{
    // A level that was never saved has no path and no remark.
    if (originalPath.empty())
        return {};
    switch (saveTargetKind(originalPath)) {
    case SaveTargetKind::Ordinary:
    case SaveTargetKind::NewFile: return {};
    case SaveTargetKind::NotAbsolute: return " (not a full path)";
    case SaveTargetKind::Link:
        // A FileError while following the link is shown as a link that ends nowhere instead of
        // being passed on.
        try {
            return " (a symbolic link to " + finalLinkTarget(originalPath) + ")";
        } catch (const FileError&) {
            return " (a symbolic link that ends nowhere)";
        }
    case SaveTargetKind::NotAFile: return " (not a regular file)";
    case SaveTargetKind::NotWritable: return " (you may not write this file)";
    case SaveTargetKind::FolderMissing: return " (its folder does not exist)";
    case SaveTargetKind::FolderNotWritable: return " (you may not write in its folder)";
    }
    // Reached only for a SaveTargetKind value that no case names.
    return {};
}

std::string confirmOriginalPathText(const std::string& originalPath)
{
    return "The recovered level is a copy of\n\n" + originalPath + originalPathRemark(originalPath)
        + "\n\nShould Save write the level there?\n\nYes: Save replaces that file. No: the level stays "
          "without a file name, and Save asks for one.";
}

std::string RecoveryEntry::displayName() const
{
    // The original file's name wins even when the header holds another name.
    if (note && !note->originalPath.empty())
        return fileNameOf(note->originalPath);
    return levelName.empty() ? "Untitled" : levelName;
}

RecoveryFolder::RecoveryFolder(std::string folder) : folder_(std::move(folder))
{
    // An empty folder becomes "/".
    if (folder_.empty() || folder_.back() != '/')
        folder_ += '/';
}

std::string RecoveryFolder::levelPathFor(const ProcessIdentity& editor) const
{
    return folder_ + baseName(editor) + std::string(LevelSuffix);
}

std::string RecoveryFolder::notePathFor(const ProcessIdentity& editor) const
{
    return folder_ + baseName(editor) + std::string(NoteSuffix);
}

RecoveryEntry RecoveryFolder::readEntry(const std::string& levelPath)
{
    RecoveryEntry entry;
    const std::size_t slash = levelPath.rfind('/');
    // The folder part keeps its trailing slash, or is empty for a bare name.
    const std::string folder = slash == std::string::npos ? std::string() : levelPath.substr(0, slash + 1);
    // Either file of the pair may be given. For ".../autosave-12-34.note" the base is
    // "autosave-12-34", and both paths are rebuilt from it, so levelPath becomes
    // ".../autosave-12-34.qmp".
    std::string base = withoutSuffix(fileNameOf(levelPath), LevelSuffix);
    if (base.empty())
        base = withoutSuffix(fileNameOf(levelPath), NoteSuffix);
    entry.levelPath = folder + base + std::string(LevelSuffix);
    entry.notePath = folder + base + std::string(NoteSuffix);
    // A base that is not of the form autosave-<pid>-<start> leaves a default ProcessIdentity.
    entry.editor = editorFromBase(base).value_or(ProcessIdentity{});
    try {
        // MaxNoteSize is passed as the read limit. A FileError here leaves note empty, and the
        // entry then cannot be readable.
        const std::vector<std::uint8_t> noteBytes = readFileBytes(entry.notePath, MaxNoteSize);
        entry.note = parseRecoveryNote(std::string_view(reinterpret_cast<const char*>(noteBytes.data()), noteBytes.size()));
    } catch (const FileError&) {
    }
    try {
        const std::vector<std::uint8_t> levelBytes = readFileBytes(entry.levelPath, levelfile::MaxLevelFileSize);
        // readable needs both a whole level file and a parsed note.
        entry.readable = isWholeLevel(levelBytes, entry.levelName) && entry.note.has_value();
    } catch (const FileError&) {
        entry.readable = false;
    }
    return entry;
}

std::vector<RecoveryEntry> RecoveryFolder::allEntries() const
{
    std::set<std::string> bases;
    // The set holds each base name once, whether one or both of its files exist; names not in the
    // autosave form are skipped.
    for (const std::string& name : fileNamesIn(folder_)) {
        for (const std::string_view suffix : {LevelSuffix, NoteSuffix}) {
            const std::string base = withoutSuffix(name, suffix);
            if (!base.empty() && editorFromBase(base))
                bases.insert(base);
        }
    }
    std::vector<RecoveryEntry> entries;
    for (const std::string& base : bases)
        entries.push_back(readEntry(folder_ + base + std::string(LevelSuffix)));
    // Entries without a note sort as saved at 0, so they come first. stable_sort keeps the set's
    // name order among equal times.
    std::stable_sort(entries.begin(), entries.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return (a.note ? a.note->savedAt : 0) < (b.note ? b.note->savedAt : 0);
    });
    return entries;
}

std::vector<RecoveryEntry> RecoveryFolder::abandonedEntries() const
{
    std::vector<RecoveryEntry> entries = allEntries();
    // Removes every entry whose editor processIsRunning reports as running.
    std::erase_if(entries, [](const RecoveryEntry& entry) { return processIsRunning(entry.editor); });
    return entries;
}

bool RecoveryFolder::discard(const RecoveryEntry& entry) const
{
    if (processIsRunning(entry.editor))
        return false;
    // Both removals are tried even when the first fails; the result is true only if both succeed.
    const bool level = removeFile(entry.levelPath);
    const bool note = removeFile(entry.notePath);
    return level && note;
}

bool RecoveryFolder::adopt(const RecoveryEntry& entry, const ProcessIdentity& self) const
{
    // Another running editor's files are left alone. This editor's own files already have the
    // right names and need no rename.
    if (processIsRunning(entry.editor) && !(entry.editor == self))
        return false;
    if (entry.editor == self)
        return true;
    if (!renameFile(entry.levelPath, levelPathFor(self)))
        return false;
    // If the note cannot follow, the level file is renamed back, so the pair is not split between
    // two names; the result of that rename is not checked.
    if (!renameFile(entry.notePath, notePathFor(self))) {
        renameFile(levelPathFor(self), entry.levelPath);
        return false;
    }
    return true;
}

} // namespace tsl
