/*
 * Implements the rules of the Select Tile Set dialog. A file name is derived from a description by
 * keeping only the allowed characters, trimming blanks at the ends and adding ".qmt", and is made
 * unique against the TilesetList with "(n)" suffixes. TilesetAutoNaming keeps one flag: start and
 * fileNameChanged recompute it through isAutomaticTilesetFileName, and descriptionChanged only
 * proposes a name while it is set. checkTilesetEntry must succeed first, and its fileName is what
 * storeTilesetEntry stores, because the store itself checks nothing.
 */
#include "tileset/TilesetEntryRules.h"

#include "platform/AsciiCase.h"
#include "tileset/TilesetList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tsl {

namespace {

constexpr std::string_view AllowedCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-][()&^%$#@!~`.";
constexpr std::string_view Extension = ".qmt";

// Filters first and trims second. For example, "  My Castle: Day! " loses the ':' to give "  My
// Castle Day! ", which trims to "My Castle Day!".
std::string baseNameOf(std::string_view description)
{
    std::string base;
    for (char c : description) {
        if (AllowedCharacters.find(c) != std::string_view::npos)
            base += c;
    }
    std::size_t first = base.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::size_t last = base.find_last_not_of(" \t");
    return base.substr(first, last - first + 1);
}

// Removes a final "(digits)" with at least one digit.
std::string_view withoutNumberSuffix(std::string_view name)
{
    // Needs at least "x()" in length and a closing parenthesis; the open + 2 test rejects an empty
    // "()". For example, "Castle(12)" has open = 6 and digits "12", so it gives "Castle".
    if (name.size() < 3 || name.back() != ')')
        return name;
    std::size_t open = name.rfind('(');
    if (open == std::string_view::npos || open + 2 > name.size() - 1)
        return name;
    std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    bool allDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    return allDigits ? name.substr(0, open) : name;
}

} // namespace

std::string tilesetFileNameFromDescription(std::string_view description)
{
    std::string base = baseNameOf(description);
    return base.empty() ? std::string() : base + std::string(Extension);
}

std::string uniqueTilesetFileName(std::string_view description, const TilesetList& list, const TilesetEntry* editing)
{
    std::string base = baseNameOf(description);
    if (base.empty())
        return {};
    // The first candidate has no number; the next ones are base(2).qmt, base(3).qmt and so on.
    // findByFileName ignores case, so "castle.QMT" already blocks "castle.qmt".
    std::string candidate = base + std::string(Extension);
    // Every taken name belongs to an entry, so a free number turns up within size() + 2 tries.
    for (std::size_t n = 2; list.findByFileName(candidate, editing); ++n)
        candidate = base + "(" + std::to_string(n) + ")" + std::string(Extension);
    return candidate;
}

bool isAutomaticTilesetFileName(std::string_view fileName, std::string_view description)
{
    std::string derived = tilesetFileNameFromDescription(description);
    // Strips the extension from the derived name, leaving it empty when the description gives
    // nothing.
    derived.resize(derived.size() >= Extension.size() ? derived.size() - Extension.size() : 0);
    if (endsWithIgnoringCase(fileName, Extension))
        fileName.remove_suffix(Extension.size());
    // Case-sensitive comparison. For example, "castle(3).QMT" against description "castle" becomes
    // "castle(3)", then "castle", and matches. Two empty texts also match, which is why a new
    // entry starts with auto-naming on.
    return withoutNumberSuffix(fileName) == derived;
}

std::string displayedSourceFileName(std::string_view name)
{
    // Any lower-case letter means the name was stored with deliberate case, so it is kept. A name
    // like "1AB.PCX" becomes "1ab.pcx", because only a leading letter is raised.
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return std::string(name);
    std::string shown = lowerAscii(name);
    if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z')
        shown[0] = char(shown[0] - 'a' + 'A');
    return shown;
}

std::vector<std::string> listTilesetSourceFiles(const std::string& tilesFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With error codes, an unreadable folder or a failure partway through ends the listing early
    // instead of throwing.
    for (std::filesystem::directory_iterator it(tilesFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        std::string name = it->path().filename().string();
        // A type error is ignored and makes is_regular_file false, so such an entry is skipped.
        // Names starting with '.' count as hidden.
        if (it->is_regular_file(typeError) && name[0] != '.')
            names.push_back(std::move(name));
    }
    // Sorting before grouping keeps each extension group in byte order. Names matching none of the
    // five extensions are dropped.
    std::sort(names.begin(), names.end());
    std::vector<std::string> result;
    for (std::string_view extension : {".anm", ".bmp", ".pcx", ".lbm", ".png"}) {
        for (const std::string& name : names) {
            if (endsWithIgnoringCase(name, extension))
                result.push_back(name);
        }
    }
    return result;
}

void TilesetAutoNaming::start(std::string_view fileName, std::string_view description)
{
    on_ = isAutomaticTilesetFileName(fileName, description);
}

std::optional<std::string> TilesetAutoNaming::descriptionChanged(std::string_view description, const TilesetList& list,
                                                                 const TilesetEntry* editing) const
{
    // While off, the dialog keeps whatever file name the user typed.
    if (!on_)
        return std::nullopt;
    return uniqueTilesetFileName(description, list, editing);
}

void TilesetAutoNaming::fileNameChanged(std::string_view fileName, std::string_view description)
{
    on_ = isAutomaticTilesetFileName(fileName, description);
}

TilesetEntryCheck checkTilesetEntry(const TilesetEntryInput& input, const TilesetList& list, const TilesetEntry* editing)
{
    TilesetEntryCheck check;
    // The checks stop at the first failure, and that failure decides which control gets focus.
    if (input.sourceImage.empty()) {
        check.message = "You must select a Tile Source file for this entry.";
        check.focus = TilesetEntryField::Tileset;
        return check;
    }
    if (input.description.empty()) {
        check.message = "You must enter a name for this tileset.";
        check.focus = TilesetEntryField::Description;
        return check;
    }
    std::string fileName = input.fileName;
    // A name that is only ".qmt" (any case) counts as empty.
    if (fileName.empty() || (fileName.size() == Extension.size() && endsWithIgnoringCase(fileName, Extension))) {
        check.message = "You must enter a filename to save this tileset to.";
        check.focus = TilesetEntryField::Filename;
        return check;
    }
    // The extension is added before the remaining checks, so they test exactly the name that will
    // be stored.
    if (!endsWithIgnoringCase(fileName, Extension))
        fileName += Extension;
    if (!isSingleTilesetFileName(fileName)) {
        check.message = "The filename \"" + fileName + "\" must be a plain file name: tilesets are saved in the "
            "program folder, so it cannot name a folder or hold \"..\".";
        check.focus = TilesetEntryField::Filename;
        return check;
    }
    // The match ignores case and skips the entry being edited, so re-saving an entry under its own
    // name passes.
    if (const TilesetEntry* other = list.findByFileName(fileName, editing)) {
        check.message = "The filename \"" + fileName + "\" is already in use by tileset \"" + other->description
            + "\".\nYou must choose a unique filename for this tileset.";
        check.focus = TilesetEntryField::Filename;
        return check;
    }
    check.ok = true;
    check.fileName = fileName;
    return check;
}

TilesetEntry& storeTilesetEntry(TilesetList& list, TilesetEntry* editing, const TilesetEntryInput& input,
                                const std::string& checkedFileName)
{
    // When editing is null, a new entry is appended. addEntry does not notify, so the single
    // notifyChanged below reports the entry only after it is complete.
    TilesetEntry& entry = editing ? *editing : list.addEntry();
    entry.description = input.description;
    entry.fileName = checkedFileName;
    entry.remap = input.remap;
    // setSources turns the auto-mask text into empty masks and sets hasSources, so save will write
    // this entry back.
    TilesetList::setSources(entry, input.sourceImage, input.sourceMasks);
    list.notifyChanged();
    return entry;
}

} // namespace tsl
