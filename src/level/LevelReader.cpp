// The level reader: level file bytes -> an emptied document.
//
// The header, the information block and the dictionary are decoded and
// checked against the data model before the document changes; the two big
// streams are inflated straight into the layers, and a failure there empties
// the document again. Either way a file that fails leaves the emptied level.
#include "platform/ByteView.h"
#include "level/LevelDocument.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "codec/StreamCodec.h"
#include "platform/Prompter.h"
#include "platform/StatusSink.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace tsl {

// The event map and the group map are inflated straight into arrays of native words, so their
// stored byte order is taken as is; this stops the build on any other byte order.
static_assert(std::endian::native == std::endian::little,
              "the event map and the group streams are read straight into memory");

namespace {

using namespace levelfile;

// One cell gets the singular sentence; any other count, such as 3, gets "3 cells ... they were
// read as empty cells."
std::string droppedCellsNote(std::size_t cells, const std::string& fileName)
{
    const std::string count = std::to_string(cells);
    return "The file \"" + fileName + "\" holds "
           + (cells == 1 ? "1 cell whose tile word this editor cannot use; it was read as an empty cell."
                         : count + " cells whose tile words this editor cannot use; they were read as empty cells.");
}

// A file that breaks the format or the data model after its header checked out.
struct Corrupted {};

// Raw per-layer values from the information block, held until the whole file has passed its checks
// and only then applied to the document.
struct DecodedLayer {
    std::uint32_t flags = 0, width = 0, storedWidth = 0, height = 0;
    bool hasContent = false;
};

// Used once per load: run() calls the steps in a fixed order, and the members below carry state
// from one step to the next.
struct Reader {
    Reader(LevelDocument& doc, std::span<const std::uint8_t> bytes, const std::string& fileName,
           PasswordHash acceptedHash)
        : doc(doc), prompter(doc.prompter()), status(doc.status()), file(bytes), fileName(fileName),
          acceptedHash(acceptedHash)
    {
    }

    LevelDocument& doc;
    Prompter& prompter;
    StatusSink& status;
    ByteView file;
    const std::string& fileName;
    PasswordHash acceptedHash;

    // Holds the file's password hash once checkPassword has read it; it goes back to NoPassword
    // when the user cancels or the envelope is damaged, and applyInfo hands it to the document.
    PasswordHash hash = NoPassword;
    // Zero-filled at full size, so a version 2.01 block, which is inflated starting at
    // Info201Offset, leaves the bytes before it zero.
    std::vector<std::uint8_t> infoBytes = std::vector<std::uint8_t>(InfoSize, 0);
    std::array<DecodedLayer, LayerCount> layers{};
    // The first tile slot that the file's dictionary uses for animated tiles; checked in
    // decodeAndCheckInfo and used in decodeDictionary.
    std::uint16_t animOffset = 0;
    std::vector<TileWord> dictionary; // four memory-form words per entry
    // Per entry, bit k set when word k had no memory form and was emptied.
    std::vector<std::uint8_t> droppedWords;
    // Lets applyCells skip counting dropped cells altogether when no dictionary word was emptied.
    bool anyDropped = false;
    std::size_t droppedCells = 0; // cells of the layers that got an emptied word

    void corruptedMessage() { prompter.message(LevelSerializer::corruptedText(fileName), PromptIcon::None); }

    bool checkNoteAndMagic()
    {
        const bool ok = LevelSerializer::hasLevelHead(file.slice(0, file.size()));
        if (!ok)
            prompter.message(LevelSerializer::notALevelText(fileName), PromptIcon::Stop);
        return ok;
    }

    // False when the user cancels the password request.
    bool checkPassword()
    {
        status.setStatus("Verifying Security Envelope");
        // The three password bytes form a 24-bit hash, the first byte highest.
        hash = (file.readU8(HeaderOffset + header::Password) << 16) | (file.readU8(HeaderOffset + header::Password + 1) << 8)
               | file.readU8(HeaderOffset + header::Password + 2);
        // A file without a password, or with the hash the caller already accepts, skips the
        // prompt. Otherwise the user is asked until a typed password hashes to the stored value;
        // each wrong one shows the message and asks again.
        while (hash != NoPassword && hash != acceptedHash) {
            std::optional<std::string> typed = prompter.askPassword();
            if (!typed) {
                hash = NoPassword;
                return false;
            }
            if (passwordHashOf(*typed) == hash)
                break;
            prompter.message("The password you entered is incorrect. You must provide the correct password to load "
                             "this level.\n\nPlease type the exact password and retry.",
                             PromptIcon::Stop);
        }
        return true;
    }

    bool checkVersionAndIntegrity()
    {
        status.setStatus("Reading Level Header");
        if (!file.has(HeaderOffset, HeaderSize)) {
            corruptedMessage();
            return false;
        }
        const std::uint16_t version = file.readU16(HeaderOffset + header::Version);
        // Only the two known versions pass; for example 0x0203 would be reported as "2.03", the
        // high byte in decimal and the low byte in two hex digits.
        if (version != Version201 && version != Version202) {
            char text[128];
            std::snprintf(text, sizeof text, "Unsupported level file version %u.%02X, this level cannot be loaded",
                          version >> 8, version & 0xFFu);
            prompter.message(text, PromptIcon::None);
            return false;
        }
        status.setStatus("Checking File Integrity");
        // Both the stored file size and the stored checksum must match the bytes actually read;
        // either mismatch counts as corruption.
        if (file.readU32(HeaderOffset + header::FileSize) != file.size()
            || file.readU32(HeaderOffset + header::Crc) != StreamCodec::tailCrc(file.slice(0, file.size()))) {
            corruptedMessage();
            return false;
        }
        return true;
    }

    // The header holds two sizes per stream: field 2n is the compressed size of stream n and field
    // 2n+1 its inflated size.
    std::uint32_t streamSize(int field) const { return file.readU32(HeaderOffset + header::Streams + 4 * field); }

    // The compressed bytes of stream n (0..3); they follow each other from offset 262.
    std::span<const std::uint8_t> compressedStream(int n) const
    {
        // A 64-bit sum, so adding up to three 32-bit sizes cannot wrap around before the bounds
        // check.
        std::uint64_t offset = StreamsOffset;
        for (int k = 0; k < n; ++k)
            offset += streamSize(2 * k);
        const std::uint32_t size = streamSize(2 * n);
        // The offset is compared first so that the cast to size_t below never receives a value
        // past the file.
        if (offset > file.size() || !file.has(static_cast<std::size_t>(offset), size))
            throw Corrupted();
        return file.slice(static_cast<std::size_t>(offset), size);
    }

    // Both the declared inflated size must equal the size the caller expects and the stream must
    // inflate into exactly that much, or the file counts as corrupted.
    void inflate(int n, void* destination, std::size_t expectedSize)
    {
        if (streamSize(2 * n + 1) != expectedSize || !StreamCodec::read(compressedStream(n), destination, expectedSize))
            throw Corrupted();
    }

    void readInfo()
    {
        status.setStatus("Reading General Level Information");
        // A version 2.01 block is placed at Info201Offset in the buffer and a 2.02 block at 0; the
        // declared size must fit in the space that remains after that.
        const std::size_t at = file.readU16(HeaderOffset + header::Version) == Version201 ? Info201Offset : 0;
        const std::uint32_t size = streamSize(1);
        if (size > InfoSize - at || !StreamCodec::read(compressedStream(0), infoBytes.data() + at, size))
            throw Corrupted();
        // The last InfoZeroTail bytes are cleared whatever the file wrote there.
        std::fill(infoBytes.end() - InfoZeroTail, infoBytes.end(), 0);
    }

    bool envelopeDamaged() const
    {
        // Only a file without a password is tested: a certain pattern in the high bytes of both
        // scroll fields together with the high nibble of the current-layer byte marks the envelope
        // as damaged, and run refuses the file.
        return hash == NoPassword && infoBytes[info::ScrollX + 3] == 0xBA && infoBytes[info::ScrollY + 3] == 0xBE
               && (infoBytes[info::CurrentLayer] >> 4) == 0xF;
    }

    // The limits of the data model; anything outside them is refused.
    void decodeAndCheckInfo()
    {
        const ByteView info(infoBytes);
        // Only the low nibble is the layer index; the high nibble is what envelopeDamaged looks
        // at.
        if ((info.readU8(info::CurrentLayer) & 0x0F) >= LayerCount)
            throw Corrupted();
        if (info.readU16(info::AnimCount) > AnimTileCount)
            throw Corrupted();
        for (int a = 0; a < info.readU16(info::AnimCount); ++a)
            if (info.readU8(info::AnimTiles + a * AnimRecordSize + anim::FrameCount) > MaxAnimFrames)
                throw Corrupted();
        animOffset = info.readU16(info::AnimOffset);
        // animOffset is either the overflow marker or lies from TileSlotCount - AnimTileCount to
        // TileSlotCount, so it leaves room for at most AnimTileCount animated indices above it.
        if (animOffset != AnimOffsetOverflow && (animOffset < TileSlotCount - AnimTileCount || animOffset > TileSlotCount))
            throw Corrupted();
        for (int i = 0; i < LayerCount; ++i) {
            DecodedLayer& layer = layers[i];
            layer.flags = info.readU32(info::LayerFlags + 4 * i);
            layer.hasContent = info.readU8(info::HasContent + i) != 0;
            layer.width = info.readU32(info::Width + 4 * i);
            layer.storedWidth = info.readU32(info::StoredWidth + 4 * i);
            layer.height = info.readU32(info::Height + 4 * i);
            // Width and height must be from 1 to MaxLayerSize, while the stored width may also be
            // 0, which means no groups per row.
            const auto inRange = [](std::uint32_t v) { return v >= 1 && v <= MaxLayerSize; };
            if (!inRange(layer.width) || !inRange(layer.height) || layer.storedWidth > MaxLayerSize)
                throw Corrupted();
        }
    }

    // Dictionary entries in memory form: the mirror bit back in bit 13 and
    // slots at or above animOffset turned into animated-tile indices.
    // A word that has no memory form (bits 11, 12 or 14 set, or an animated
    // index past 128) is one odd cell, not a broken file: other writers store
    // a mirrored animation they have no record for that way. It reads as an
    // empty cell and is counted, so the user hears what was dropped.
    void decodeDictionary(const std::vector<std::uint16_t>& fileWords)
    {
        dictionary.resize(fileWords.size());
        // One byte per dictionary entry of QuadWords words: word k of the whole dictionary sets
        // bit k % QuadWords in byte k / QuadWords.
        droppedWords.assign(fileWords.size() / QuadWords, 0);
        for (std::size_t k = 0; k < fileWords.size(); ++k) {
            std::uint32_t w = fileWords[k];
            if (w & FileMirrored)
                w = (w & ~std::uint32_t(FileMirrored)) | TileMirrored;
            // Subtracting animOffset only lowers the index part, so a mirror bit set above it
            // stays in place: a word whose index is animOffset + 2 becomes TileAnimated with index
            // 2.
            if ((w & TileIndexMask) >= animOffset)
                w = (w - animOffset + TileAnimated) & 0xFFFF;
            const bool valid = (w & 0x5C00) == 0 && (!(w & TileAnimated) || tileIndex(w) < AnimTileCount);
            if (!valid) {
                w = 0;
                droppedWords[k / QuadWords] |= static_cast<std::uint8_t>(1u << (k % QuadWords));
                anyDropped = true;
            }
            dictionary[k] = static_cast<TileWord>(w);
        }
    }

    // The emptied words of the groups of one row that land inside the layer.
    void countDropped(const std::uint16_t* indices, std::uint32_t count, std::uint32_t width)
    {
        // A row's last group can reach past the layer's width, so only the words that fall in a
        // column below the width are counted: with width 10 and three groups, group 2 covers
        // columns 8 to 11 and counts only 8 and 9.
        for (std::uint32_t g = 0; g < count; ++g) {
            const std::uint8_t mask = droppedWords[indices[g]];
            for (std::uint32_t k = 0; mask != 0 && k < QuadWords; ++k)
                if ((mask >> k & 1u) && QuadWords * g + k < width)
                    ++droppedCells;
        }
    }

    // A layer without content stores no groups; any other layer stores ceil(storedWidth / 4)
    // indices per row, for example three for a stored width of 10.
    std::size_t mapEntries() const
    {
        std::size_t entries = 0;
        for (const DecodedLayer& layer : layers)
            if (layer.hasContent)
                entries += static_cast<std::size_t>(layer.height) * ((layer.storedWidth + 3) / 4);
        return entries;
    }

    // Everything that can be checked before the document changes: the
    // declared sizes of the event map and the group map, and the dictionary.
    void readDictionaryAndCheckSizes()
    {
        const DecodedLayer& sprite = layers[SpriteLayerIndex];
        // The inflated event map must hold exactly one EventWord per sprite-layer cell, and the
        // group map two bytes per index that mapEntries expects, or the file is refused before
        // anything is applied.
        if (streamSize(3) != static_cast<std::uint64_t>(sprite.width) * sprite.height * sizeof(EventWord)
            || streamSize(7) != mapEntries() * 2)
            throw Corrupted();
        // The bounds check for the last stream throws here, inside run's first try block, rather
        // than in applyCells after the document has changed.
        compressedStream(3); // all four streams lie inside the file

        const std::uint32_t dictionaryBytes = streamSize(5);
        // Each dictionary entry takes 8 bytes, four 16-bit words, and there can be at most
        // MaxQuadEntries of them.
        if (dictionaryBytes % 8 != 0 || dictionaryBytes > MaxQuadEntries * 8)
            throw Corrupted();
        std::vector<std::uint16_t> fileWords(dictionaryBytes / 2);
        inflate(2, fileWords.data(), dictionaryBytes);
        decodeDictionary(fileWords);
    }

    // The first step that changes the document; it runs only after every check above has passed.
    void applyInfo()
    {
        const ByteView info(infoBytes);
        doc.restorePassword(hash);
        LevelProperties& p = doc.properties;
        // The hide-in-list flag comes from the header, not from the information block, and only
        // the value 1 sets it.
        p.hideInList = file.readU8(HeaderOffset + header::HideInList) == 1;
        // Together with the scroll position, this restores the editor's view from the file; only
        // the low nibble, checked earlier against LayerCount, is used.
        doc.frame.currentLayer = info.readU8(info::CurrentLayer) & 0x0F;
        p.ambientMin = info.readU8(info::AmbientMin);
        p.ambientStart = info.readU8(info::AmbientStart);
        p.splitScreen = info.readU8(info::SplitScreen);
        p.multiplayer = info.readU8(info::Multiplayer) != 0;
        for (int t = 0; t < TileSlotCount; ++t) {
            doc.tileset.slots[t].tileEvent = info.readU32(info::TileEvents + 4 * t);
            doc.tileset.slots[t].tileType = info.readU8(info::TileTypes + t);
        }
        // Only the low 24 bits of each scroll field become the view position.
        doc.frame.scrollX = info.readU32(info::ScrollX) & 0xFFFFFF;
        doc.frame.scrollY = info.readU32(info::ScrollY) & 0xFFFFFF;
        doc.listener().scrollLayerViewTo(doc.frame.scrollX, doc.frame.scrollY);

        for (int i = 0; i < LayerCount; ++i) {
            Layer& layer = doc.layer(i);
            const std::uint32_t flags = layers[i].flags;
            layer.tileWidth = flags & FlagTileWidth;
            layer.tileHeight = flags & FlagTileHeight;
            layer.limitVisibleRegion = flags & FlagLimitVisible;
            layer.textureMode = flags & FlagTextureMode;
            // Only the outermost layer can show the star field.
            layer.starBackground = i == LayerCount - 1 && (flags & FlagStarBackground);
            layer.spare1 = info.readU8(info::Spare1 + i);
            layer.spare2 = info.readU8(info::Spare2 + i);
            layer.depth = info.readI32(info::Depth + 4 * i);
            layer.speedX = info.readI32(info::SpeedX + 4 * i);
            layer.speedY = info.readI32(info::SpeedY + 4 * i);
            layer.autoSpeedX = info.readI32(info::AutoSpeedX + 4 * i);
            layer.autoSpeedY = info.readI32(info::AutoSpeedY + 4 * i);
            layer.textureType = info.readU8(info::TextureType + i);
            for (int k = 0; k < 3; ++k)
                layer.textureParams[k] = info.readU8(info::TextureParams + 3 * i + k);
            layer.resizeUnfilled(layers[i].width, layers[i].height); // applyCells writes every cell
        }

        for (int h = 0; h < HelpStringCount; ++h)
            p.helpStrings[h] = info.readText(info::HelpStrings + h * HelpStringSize, HelpStringSize);
        p.tilesetName = info.readText(info::Tileset, TextFieldSize);
        p.startPosition = info.readText(info::StartPosition, TextFieldSize);
        p.nextLevel = info.readText(info::NextLevel, TextFieldSize);
        p.waterHeight = info.readText(info::WaterHeight, TextFieldSize);
        p.musicFile = info.readText(info::MusicFile, TextFieldSize);
        doc.setB1Filename(info.readText(info::B1Filename, TextFieldSize), false);

        // The record count and each record's frame count were already bounded in
        // decodeAndCheckInfo, so these loops stay inside the animated-tile table and each frame
        // array.
        for (int a = 0; a < info.readU16(info::AnimCount); ++a) {
            const std::size_t at = info::AnimTiles + a * AnimRecordSize;
            AnimTile& anim = doc.animTile(a);
            anim.wait = info.readU16(at + anim::Wait);
            anim.randomAdder = info.readU16(at + anim::RandomAdder);
            anim.pingPongWait = info.readU16(at + anim::PingPongWait);
            anim.pingPong = info.readU8(at + anim::PingPong) != 0;
            anim.speed = info.readU8(at + anim::Speed);
            anim.numFrames = info.readU8(at + anim::FrameCount);
            for (int f = 0; f < anim.numFrames; ++f)
                anim.frames[f] = info.readU16(at + anim::Frames + 2 * f);
            // Marks the slot as used.
            anim.inUse = true;
        }
    }

    // The event map goes straight into the sprite layer, and the group map is
    // inflated row by row into the layers, so no copy of either is held.
    void applyCells()
    {
        EventCells& events = doc.layer(SpriteLayerIndex).events();
        // The sprite layer was sized in applyInfo to the same width times height that
        // readDictionaryAndCheckSizes checked against the event stream's declared size.
        if (!StreamCodec::read(compressedStream(1), events.data(), events.size() * sizeof(EventWord)))
            throw Corrupted();

        // Indices read from the group map must be below this count.
        const std::size_t entries = dictionary.size() / 4;
        StreamCodec::Inflater groups(compressedStream(3));
        // Sized for a row at the widest possible stored width, so each row's indices fit without
        // allocating.
        std::array<std::uint16_t, (MaxLayerSize + 3) / 4> indices;
        for (int i = 0; i < LayerCount; ++i) {
            Layer& layer = doc.layer(i);
            if (!layers[i].hasContent) { // no groups stored: all empty (the events are already in)
                std::fill(layer.tiles().begin(), layer.tiles().end(), TileWord(0));
                continue;
            }
            const std::uint32_t width = layer.width();
            const std::uint32_t count = (layers[i].storedWidth + 3) / 4;
            // Groups that lie wholly inside the width are copied four words at a time; the rest
            // are clipped. With width 10 and stored width 10: count 3, whole 2, covered 10, so
            // groups 0 and 1 fill columns 0 to 7 and group 2 fills only 8 and 9. With stored width
            // 6: count 2, whole 2, covered 8, and columns 8 and 9 are cleared.
            const std::uint32_t whole = std::min(count, width / 4);
            // Columns the groups do not reach (a stored width below the width).
            const std::uint32_t covered = std::min(width, 4 * count);
            for (std::uint32_t y = 0; y < layer.height(); ++y) {
                // Each row takes exactly count indices from the one inflater that runs across all
                // layers in order, so a short stream fails here.
                if (!groups.read(indices.data(), count * sizeof(std::uint16_t)))
                    throw Corrupted();
                std::uint16_t highest = 0;
                for (std::uint32_t g = 0; g < count; ++g)
                    highest = std::max(highest, indices[g]);
                // Checking the row's highest index once covers every index of the row.
                if (count > 0 && highest >= entries)
                    throw Corrupted();
                if (anyDropped)
                    countDropped(indices.data(), count, width);
                TileWord* row = layer.tileRow(y);
                std::uint32_t g = 0;
                for (; g < whole; ++g)
                    std::memcpy(row + 4 * g, &dictionary[4 * std::size_t(indices[g])], 4 * sizeof(TileWord));
                for (; g < count; ++g) {
                    const TileWord* quad = &dictionary[4 * std::size_t(indices[g])];
                    for (std::uint32_t k = 0; k < 4 && 4 * g + k < width; ++k)
                        row[4 * g + k] = quad[k];
                }
                std::fill(row + covered, row + width, TileWord(0));
            }
        }
        // Bytes left over after the last layer's last row also mark the group map as corrupted.
        if (!groups.atEnd())
            throw Corrupted();
    }

    // The first three checks report their own message and return before any exception can arise.
    // Failures while reading and checking leave the document untouched. Once applyInfo has run, a
    // failing stream empties the document again. The dropped-cells note appears only after a
    // successful load.
    bool run()
    {
        if (!checkNoteAndMagic() || !checkPassword() || !checkVersionAndIntegrity())
            return false;
        try {
            readInfo();
            if (envelopeDamaged()) {
                // Cleared so that the damaged file's hash is not kept.
                hash = NoPassword;
                prompter.message("The security envelope of this level has been damaged.\n\nThis level cannot be loaded",
                                 PromptIcon::None);
                return false;
            }
            decodeAndCheckInfo();
            readDictionaryAndCheckSizes();
        } catch (const Corrupted&) {
            corruptedMessage();
            return false;
        } catch (const ByteView::OutOfBytes&) {
            corruptedMessage();
            return false;
        }
        applyInfo();
        try {
            applyCells();
        } catch (const Corrupted&) {
            // A stream that fails while it fills the layers: drop the half-read level.
            doc.deleteContents();
            corruptedMessage();
            return false;
        }
        if (droppedCells > 0)
            prompter.note(droppedCellsNote(droppedCells, fileName));
        return true;
    }
};

} // namespace

std::string LevelSerializer::notALevelText(const std::string& fileName)
{
    return "The file \"" + fileName + "\" is not a level file, it cannot be loaded";
}

std::string LevelSerializer::corruptedText(const std::string& fileName)
{
    return "The file \"" + fileName + "\" is corrupted, it cannot be loaded";
}

// A level file must be long enough, begin with the expected note, and have "LEVL" at HeaderOffset.
bool LevelSerializer::hasLevelHead(std::span<const std::uint8_t> bytes)
{
    using namespace levelfile;
    const ByteView view(bytes);
    return view.has(0, NoteSize + 8) && std::equal(Note.begin(), Note.end(), view.slice(0, NoteSize).begin())
           && std::memcmp(view.slice(HeaderOffset, 4).data(), "LEVL", 4) == 0;
}

bool LevelSerializer::read(LevelDocument& doc, std::span<const std::uint8_t> file, const std::string& fileName,
                           PasswordHash acceptedHash)
{
    Reader reader(doc, file, fileName, acceptedHash);
    const bool loaded = reader.run();
    // The status line is cleared whether the load succeeded or not.
    doc.status().setStatus("");
    return loaded;
}

} // namespace tsl
