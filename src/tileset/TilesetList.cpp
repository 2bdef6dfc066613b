/*
 * Keeps the list of known tilesets: entries from the TileSets section of a configuration file,
 * plus TILE files in the program folder that have a readable title. Entries are held through
 * unique_ptr, so pointers from addEntry and the find functions survive growth and sorting, but not
 * removeAt or a rescan that drops them. load reads the configuration, rescans the folder, then
 * notifies. save writes back only entries with sources, numbered from 1, and deletes leftover
 * numbered keys.
 */
#include "tileset/TilesetList.h"

#include "platform/AsciiCase.h"
#include "platform/FileError.h"
#include "platform/PrivateProfile.h"
#include "tileset/TilesetListValue.h"
#include "tileset/TilesetTitle.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace tsl {

namespace {

constexpr std::string_view Section = "TileSets";

// The keys "1", "2", ... (decimal without leading zeros) of the section whose
// number lies in [first, last], by number. Visiting these gives the result of
// reading every key from first to last, without a loop as long as a count in
// a hand-edited file may claim.
std::map<std::int64_t, std::string> numberedKeys(const PrivateProfile& config, std::int64_t first, std::int64_t last)
{
    // Keys longer than 10 digits are skipped, so stoll cannot overflow. For example, keys "1",
    // "3", "07" and "x" with range [1, 5] give {1: "1", 3: "3"}.
    std::map<std::int64_t, std::string> found;
    for (const std::string& key : config.keys(Section)) {
        if (key.empty() || key.size() > 10 || key[0] == '0'
            || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::int64_t number = std::stoll(key);
        if (number >= first && number <= last)
            found.emplace(number, key);
    }
    return found;
}

} // namespace

void TilesetList::load(const std::string& configPath, const std::string& programFolder)
{
    PrivateProfile config;
    try {
        // With the file unreadable, config stays empty, Amount reads as -1 and the range [1, -1]
        // visits no keys.
        config = PrivateProfile::fromFile(configPath);
    } catch (const FileError&) {
        // Read like the platform's profile functions: an unreadable file has no keys.
    }
    load(config, programFolder);
}

void TilesetList::load(const PrivateProfile& config, const std::string& programFolder)
{
    entries_.clear();
    refused_.clear();
    amountRead_ = config.readInt(Section, "Amount", -1);
    for (const auto& [number, key] : numberedKeys(config, 1, amountRead_)) {
        std::array<std::string, 5> fields = splitTilesetListValue(config.readString(Section, key, {}, MaxValueLength));
        // A numbered key whose five fields are all empty is skipped silently, unlike a bad file
        // name, which is recorded in refused_.
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); }))
            continue;
        if (!isSingleTilesetFileName(fields[0])) {
            refused_.push_back("[TileSets] " + key + ": \"" + fields[0] + "\" is not a file name in the program "
                               "folder (it has a folder, \"..\" or nothing); the entry is left out");
            continue;
        }
        TilesetEntry& entry = addEntry();
        entry.fileName = fields[0];
        entry.description = fields[1];
        entry.remap = equalsIgnoringCase(fields[4], "Yes");
        // Field 3 is the source image and field 2 the masks; setSources also marks the entry as
        // having sources.
        setSources(entry, fields[3], fields[2]);
    }
    // Rescanning after the configuration is read means a folder file whose name is already listed
    // is not added twice.
    rescan(programFolder);
    notifyChanged();
}

void TilesetList::save(const std::string& configPath) const
{
    // Reads the existing file first, so that only the TileSets keys written or deleted below
    // change.
    PrivateProfile config = PrivateProfile::fromFile(configPath);
    save(config);
    config.saveTo(configPath);
}

void TilesetList::save(PrivateProfile& config) const
{
    std::int64_t written = 0;
    for (const auto& entry : entries_) {
        if (entry->hasSources && isSingleTilesetFileName(entry->fileName))
            config.writeString(Section, std::to_string(++written), formatTilesetListValue(*entry));
    }
    config.writeString(Section, "Amount", std::to_string(written));
    // Example: with Amount 5 at load and 3 entries written now, keys 4, 5 and 6 are deleted. When
    // amountRead_ is -1 the range is empty.
    for (const auto& [number, key] : numberedKeys(config, written + 1, std::int64_t{amountRead_} + 1))
        config.deleteKey(Section, key);
}

void TilesetList::rescan(const std::string& programFolder)
{
    // Drops the entries found in the folder last time so they are re-found fresh; entries with
    // sources stay.
    std::erase_if(entries_, [](const std::unique_ptr<TilesetEntry>& entry) { return !entry->hasSources; });

    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(programFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (endsWithIgnoringCase(name, ".qmt"))
            names.push_back(std::move(name));
    }
    // Sorting the names gives folder entries a fixed order among themselves before the stable sort
    // below.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (findByFileName(name))
            continue;
        // A .qmt file without a readable title is not listed.
        if (std::optional<std::string> description = readTilesetTitle(programFolder, name)) {
            TilesetEntry& entry = addEntry();
            entry.fileName = name;
            entry.description = *description;
        }
    }

    // The sort is by byte order of description. Being stable, it keeps entries with equal
    // descriptions in insertion order: configuration entries first, then folder files by name.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a->description < b->description; });
}

TilesetEntry& TilesetList::addEntry()
{
    entries_.push_back(std::make_unique<TilesetEntry>());
    return *entries_.back();
}

void TilesetList::removeAt(std::size_t position)
{
    // An out-of-range position is ignored and the listener is not notified.
    if (position >= entries_.size())
        return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    notifyChanged();
}

// except lets a dialog look for clashes while ignoring the entry it is editing.
TilesetEntry* TilesetList::findByFileName(const std::string& name, const TilesetEntry* except) const
{
    for (const auto& entry : entries_) {
        if (entry.get() != except && equalsIgnoringCase(entry->fileName, name))
            return entry.get();
    }
    return nullptr;
}

// Unlike findByFileName, this compares case-sensitively.
TilesetEntry* TilesetList::findByDescription(const std::string& text, const TilesetEntry* except) const
{
    for (const auto& entry : entries_) {
        if (entry.get() != except && entry->description == text)
            return entry.get();
    }
    return nullptr;
}

void TilesetList::setSources(TilesetEntry& entry, const std::string& sourceImage, const std::string& sourceMasks)
{
    entry.sourceImage = sourceImage;
    entry.sourceMasks = sourceMasks == AutoMaskText ? std::string() : sourceMasks;
    entry.hasSources = true;
}

void TilesetList::notifyChanged() const
{
    if (changeListener_)
        changeListener_();
}

} // namespace tsl
