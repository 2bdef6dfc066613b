// The help pages that ship in data/TSLHelp: one page per topic, reachable
// from the contents page, and no link that leads nowhere or off the machine.
#include "app/HelpTopics.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tsl {
namespace {

namespace fs = std::filesystem;

// The pages are checked in the source tree; the trailing slash lets file names be appended
// directly.
const std::string kSourceHelp = std::string(TESSELLATE_SOURCE_DIR) + "/data/TSLHelp/";

std::string readText(const std::string& path)
{
    // Binary mode keeps the bytes as stored; a file that cannot be opened yields an empty string,
    // which the later checks then report as a missing stylesheet link or empty stylesheet.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> pages()
{
    std::vector<std::string> names;
    // Only the folder's top level and only ".htm" files; the order is whatever the directory
    // iterator gives.
    for (const auto& entry : fs::directory_iterator(kSourceHelp))
        if (entry.path().extension() == ".htm")
            names.push_back(entry.path().filename().string());
    return names;
}

std::vector<std::string> linksOf(const std::string& html)
{
    // Captures the double-quoted value of every href or src attribute, in any letter case; values
    // in single quotes or without quotes do not match.
    static const std::regex link(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<std::string> targets;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
        targets.push_back((*it)[1].str());
    return targets;
}

bool hasId(const std::string& html, const std::string& id)
{
    // A plain text search for the exact id in double quotes; the letter case must match too.
    return html.find("id=\"" + id + "\"") != std::string::npos;
}

TEST(HelpPages, EveryTopicHasAPageWhereHelpLooksForIt)
{
    for (const char* topic : kHelpTopics) {
        // helpTopicPage gives the page's file name inside the help folder, which is appended to
        // the source folder here.
        EXPECT_TRUE(fileExists(kSourceHelp + helpTopicPage(topic))) << topic;
        // The build copies data/ beside the executables, which is the
        // program folder help computes its paths from.
        EXPECT_TRUE(fileExists(helpTopicPath(std::string(TESSELLATE_BIN_DIR) + "/", topic))) << topic;
    }
}

TEST(HelpPages, ContentsLinkToEveryTopic)
{
    const std::vector<std::string> links = linksOf(readText(kSourceHelp + "Index.htm"));
    const std::set<std::string> linked(links.begin(), links.end());
    for (const char* topic : kHelpTopics) {
        // The contents page does not need to link to itself.
        if (std::string(topic) != "Index")
            EXPECT_TRUE(linked.count(helpTopicPage(topic))) << topic;
    }
}

TEST(HelpPages, EveryLinkLeadsToAnExistingLocalFileAndAnchor)
{
    const std::vector<std::string> names = pages();
    // Guards against a wrong or empty folder, where the loop below would pass without checking
    // anything.
    ASSERT_GE(names.size(), 12u);
    for (const std::string& name : names) {
        const std::string html = readText(kSourceHelp + name);
        EXPECT_NE(html.find("href=\"style.css\""), std::string::npos) << name << " uses the shared stylesheet";
        for (const std::string& target : linksOf(html)) {
            SCOPED_TRACE(name + " -> " + target);
            ASSERT_FALSE(target.empty());
            // Help is read offline: nothing may come from elsewhere.
            EXPECT_EQ(target.find(':'), std::string::npos) << "no scheme (http:, file:, ...)";
            EXPECT_NE(target[0], '/') << "no absolute path";
            // "View_Layer.htm#zoom" splits into the file "View_Layer.htm" and the anchor "zoom";
            // "#zoom" alone has an empty file part and points into the page being checked.
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? std::string() : target.substr(hash + 1);
            const std::string filePath = kSourceHelp + (file.empty() ? name : file);
            ASSERT_TRUE(fileExists(filePath)) << "the linked file is missing (names are case-sensitive)";
            if (!anchor.empty())
                EXPECT_TRUE(hasId(readText(filePath), anchor)) << "the linked anchor is missing";
        }
    }
}

TEST(HelpPages, StylesheetLoadsNothingFromOutside)
{
    const std::string css = readText(kSourceHelp + "style.css");
    ASSERT_FALSE(css.empty());
    EXPECT_EQ(css.find("url("), std::string::npos);
    EXPECT_EQ(css.find("@import"), std::string::npos);
}

} // namespace
} // namespace tsl
