#pragma once
// The list of known tilesets: the entries of QMP.ini's [TileSets] section
// (tilesets set up for compiling) completed with every TILE file found in the
// program folder.
#include "tileset/TilesetEntry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tsl {

class PrivateProfile;

class TilesetList {
public:
    static constexpr std::size_t MaxValueLength = 1023;

    // Reads [TileSets] from the configuration, then rescans programFolder.
    // A missing or unreadable configuration reads as an empty section.
    void load(const std::string& configPath, const std::string& programFolder);
    void load(const PrivateProfile& config, const std::string& programFolder);
    // Writes the entries with sources as keys "1" to "k" and "Amount" = k, and
    // removes the keys past k that the file held when it was read. An entry
    // whose file name is no single name is not written.
    // Throws FileError; the file is then left as it was.
    void save(const std::string& configPath) const;
    void save(PrivateProfile& config) const;

    // Drops the entries without sources, adds one for every TILE file of the
    // folder not yet listed, and sorts by description (byte by byte; entries
    // with equal descriptions keep their order, and folder files are visited
    // in name order, so the result does not depend on the folder's order).
    void rescan(const std::string& programFolder);

    TilesetEntry& addEntry();
    // Takes the entry out of the list; its file stays on disk.
    void removeAt(std::size_t position);
    // First entry other than except whose file name equals name ignoring case.
    TilesetEntry* findByFileName(const std::string& name, const TilesetEntry* except = nullptr) const;
    // First entry other than except whose description equals text exactly.
    TilesetEntry* findByDescription(const std::string& text, const TilesetEntry* except = nullptr) const;
    // "(auto mask)" as masks stores empty masks.
    static void setSources(TilesetEntry& entry, const std::string& sourceImage, const std::string& sourceMasks);

    std::size_t size() const { return entries_.size(); }
    TilesetEntry& at(std::size_t position) const { return *entries_.at(position); }
    // The "Amount" found at load; -1 when absent.
    std::int32_t amountRead() const { return amountRead_; }
    // One line per entry the last load left out because its file name is not
    // a single name in the program folder (see isSingleTilesetFileName).
    const std::vector<std::string>& refusedEntries() const { return refused_; }

    // Called when the set of entries changes in a way the tiles view's
    // tileset drop-down must show (after load, removeAt, an edited entry).
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }
    void notifyChanged() const;

private:
    std::vector<std::unique_ptr<TilesetEntry>> entries_;
    std::int32_t amountRead_ = -1;
    std::vector<std::string> refused_;
    std::function<void()> changeListener_;
};

} // namespace tsl
