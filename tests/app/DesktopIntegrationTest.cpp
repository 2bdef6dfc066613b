// The desktop entry and the shared-mime-info type installed for level files:
// the magic must recognise what the level writer writes (and not a tileset,
// which begins with the same note), and the entry must open that type.
#include "level/LevelDocument.h"
#include "level/LevelFormat.h"
#include "level/LevelSerializer.h"
#include "platform/StatusSink.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tsl {
namespace {

// The packaging files are read from the source tree.
const std::string kPackaging = std::string(TESSELLATE_SOURCE_DIR) + "/packaging/";

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string unescapeXml(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    // &amp; is replaced last, so an escaped "&amp;lt;" becomes "&lt;" and is not decoded a second
    // time.
    for (const auto& [entity, plain] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

// The string matches of the level type's magic, outermost first. They are
// nested, so all of them must hold.
struct StringMatch {
    std::size_t offset;
    std::string value;
};

std::vector<StringMatch> magicOf(const std::string& xml)
{
    // Only string matches whose attributes come in the order type, offset, value are found; other
    // match types are skipped, and offsets are decimal.
    static const std::regex match(
        R"re(<match\s+type="string"\s+offset="(\d+)"\s+value="([^"]*)")re");
    std::vector<StringMatch> matches;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), match); it != std::sregex_iterator(); ++it)
        matches.push_back({std::stoul((*it)[1].str()), unescapeXml((*it)[2].str())});
    return matches;
}

bool matchesMagic(const std::vector<StringMatch>& magic, const std::vector<std::uint8_t>& bytes)
{
    for (const StringMatch& m : magic) {
        // Input too short for a match fails it instead of being read past its end; a 4-byte value
        // at offset 180 needs at least 184 bytes.
        if (bytes.size() < m.offset + m.value.size())
            return false;
        if (std::string(bytes.begin() + m.offset, bytes.begin() + m.offset + m.value.size()) != m.value)
            return false;
    }
    return true;
}

std::string firstGroup(const std::string& text, const std::string& pattern)
{
    std::smatch found;
    const std::regex re(pattern);
    // Returns an empty string when the pattern finds nothing, so a missing key fails the equality
    // checks.
    return std::regex_search(text, found, re) ? found[1].str() : std::string();
}

class SilentStatus : public StatusSink {
public:
    // Discards the document's status messages.
    void setStatus(const std::string&) override {}
};

// The <mime-type> element of one type.
std::string mimeTypeBlock(const std::string& xml, const std::string& type)
{
    const std::size_t start = xml.find("<mime-type type=\"" + type + "\"");
    // An unknown type gives an empty block, which has no matches and so fails the size assertions.
    if (start == std::string::npos)
        return {};
    // If no closing tag follows, find returns npos and substr takes the rest of the text.
    return xml.substr(start, xml.find("</mime-type>", start) - start);
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    const std::string text = readText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(DesktopIntegration, EachFileTypesMagicRecognisesItsOwnFilesOnly)
{
    const std::string xml = readText(kPackaging + "tessellate-mime.xml");
    const std::vector<StringMatch> levelMagic = magicOf(mimeTypeBlock(xml, "application/x-bounder2-level"));
    const std::vector<StringMatch> tilesetMagic = magicOf(mimeTypeBlock(xml, "application/x-bounder2-tileset"));
    // Each type has two nested string matches, and both must hold.
    ASSERT_EQ(levelMagic.size(), 2u);
    ASSERT_EQ(tilesetMagic.size(), 2u);

    test::ScriptedPrompter prompter;
    SilentStatus status;
    LevelDocument doc(prompter, status);
    // A level written by the serializer for a new document, so the magic is checked against real
    // output.
    const auto level = LevelSerializer::write(doc);
    ASSERT_TRUE(level.has_value());
    const std::vector<std::uint8_t> tileset = readBytes(std::string(TESSELLATE_BIN_DIR) + "/Grassland.qmt");
    ASSERT_GT(tileset.size(), 200u);
    EXPECT_TRUE(matchesMagic(levelMagic, *level));
    // Each type's magic must reject the other type's file.
    EXPECT_FALSE(matchesMagic(levelMagic, tileset)) << "a tileset shares the note but is no level";
    EXPECT_TRUE(matchesMagic(tilesetMagic, tileset));
    EXPECT_FALSE(matchesMagic(tilesetMagic, *level));

    std::vector<std::uint8_t> otherNote = *level;
    // Altering byte 10 must break the level match.
    otherNote[10] ^= 0x20;
    EXPECT_FALSE(matchesMagic(levelMagic, otherNote));
    // The first 100 bytes of a level are too short to satisfy the level magic.
    EXPECT_FALSE(matchesMagic(levelMagic, std::vector<std::uint8_t>(level->begin(), level->begin() + 100)));

    EXPECT_NE(xml.find("<glob pattern=\"*.qmp\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<glob pattern=\"*.qmt\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<comment>Bounder 2 Levels</comment>"), std::string::npos);
}

TEST(DesktopIntegration, DesktopEntryStartsTheEditorWithALevel)
{
    const std::string entry = readText(kPackaging + "tessellate.desktop");
    // The first mime-type element in the XML gives the type the entry must name.
    const std::string mimeType = firstGroup(readText(kPackaging + "tessellate-mime.xml"), R"re(<mime-type type="([^"]+)")re");
    ASSERT_FALSE(mimeType.empty());
    // Each key pattern starts at a newline, so only a key at the start of a line matches; the
    // MimeType list must be exactly that type followed by the closing semicolon.
    EXPECT_EQ(firstGroup(entry, R"(\nMimeType=([^\n]*))"), mimeType + ";");
    // One file at a time: the editor's command line takes a single level.
    EXPECT_EQ(firstGroup(entry, R"(\nExec=([^\n]*))"), "tessellate %f");
    EXPECT_EQ(firstGroup(entry, R"(\nIcon=([^\n]*))"), "tessellate");
}

} // namespace
} // namespace tsl
