#include "engine/platform/PropertyList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"
#include "engine/platform/FileUtils.h"

using engine::PropertyList;
using nlohmann::json;

namespace {

using test::LogCapture;

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

}  // namespace

TEST(PropertyListTest, ConvertsEveryValueKind) {
    auto v = PropertyList::parseString(plist(R"(
      <dict>
        <key>name</key><string>a &amp; b</string>
        <key>utf8</key><string>café € 😀</string>
        <key>blank</key><string> </string>
        <key>empty</key><string/>
        <key>cdata</key><string>x<![CDATA[<y>]]></string>
        <key>angle</key><real>-12.5</real>
        <key>exp</key><real> 1e3 </real>
        <key>plus</key><real>+0.25</real>
        <key>count</key><integer>42</integer>
        <key>neg</key><integer>-7</integer>
        <key>big</key><integer>18446744073709551615</integer>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>blob</key><data>
          H4sIAAAA
        </data>
        <key>when</key><date>2013-05-01T10:00:00Z</date>
        <key>list</key><array><integer>1</integer><string>two</string><array/><dict/></array>
        <!-- a comment is ignored -->
      </dict>)"));
    ASSERT_TRUE(v);
    const json& d = *v;
    EXPECT_EQ(d.at("name"), "a & b");
    EXPECT_EQ(d.at("utf8"), "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    EXPECT_EQ(d.at("blank"), " ");
    EXPECT_EQ(d.at("empty"), "");
    EXPECT_EQ(d.at("cdata"), "x<y>");
    EXPECT_TRUE(d.at("angle").is_number_float());
    EXPECT_DOUBLE_EQ(d.at("angle").get<double>(), -12.5);
    EXPECT_DOUBLE_EQ(d.at("exp").get<double>(), 1000.0);
    EXPECT_DOUBLE_EQ(d.at("plus").get<double>(), 0.25);
    EXPECT_TRUE(d.at("count").is_number_integer());
    EXPECT_EQ(d.at("count").get<int>(), 42);
    EXPECT_EQ(d.at("neg").get<int>(), -7);
    EXPECT_EQ(d.at("big").get<std::uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ(d.at("yes"), true);
    EXPECT_EQ(d.at("no"), false);
    EXPECT_EQ(d.at("blob"), "\n          H4sIAAAA\n        ");  // base64 text kept as written
    EXPECT_EQ(d.at("when"), "2013-05-01T10:00:00Z");
    EXPECT_EQ(d.at("list"), json::parse(R"([1, "two", [], {}])"));
}

TEST(PropertyListTest, ReadsABareValueAndRepeatedKeys) {
    auto v = PropertyList::parseString("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, json::parse(R"({"a": 2})"));
    auto arr = PropertyList::parseString(plist("<array/>"));
    ASSERT_TRUE(arr);
    EXPECT_EQ(*arr, json::array());
}

TEST(PropertyListTest, MalformedInputIsEmptyWithALogLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"not XML", "<plist><dict>", "bad XML"},
        {"empty input", "", "bad XML"},
        {"key without value", plist("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {"key followed by key", plist("<dict><key>a</key><key>b</key><true/></dict>"), "key \"a\" has no value"},
        {"value without key", plist("<dict><string>x</string></dict>"), "where a <key> was expected"},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>"), "unknown element <float>"},
        {"key outside dict", plist("<array><key>a</key></array>"), "<key> outside a <dict>"},
        {"element in string", plist("<string>a<b/></string>"), "element <b> inside <string>"},
        {"text in dict", plist("<dict>oops<key>a</key><true/></dict>"), "text inside <dict>"},
        {"text in true", plist("<true>1</true>"), "text inside <true>"},
        {"empty plist", plist(""), "empty <plist>"},
        {"two values", plist("<true/><false/>"), "more than one value"},
        {"bad integer", plist("<integer>12x</integer>"), "bad <integer>"},
        {"real in integer", plist("<integer>1.5</integer>"), "bad <integer>"},
        {"integer out of range", plist("<integer>-99999999999999999999</integer>"), "bad <integer>"},
        {"empty integer", plist("<integer/>"), "empty <integer>"},
        {"bad real", plist("<real>one</real>"), "bad <real>"},
        {"two signs", plist("<real>+-1</real>"), "bad <real>"},
        {"invalid UTF-8 string", plist("<string>a\xad</string>"), "invalid UTF-8 inside <string>"},
        {"invalid UTF-8 key", plist("<dict><key>\xc0\x80</key><true/></dict>"), "invalid UTF-8 inside <key>"},
        {"encoded surrogate", plist("<string>\xed\xa0\x80</string>"), "invalid UTF-8"},
        {"infinite real", plist("<real>1e999</real>"), "bad <real>"},
        {"nan real", plist("<real>nan</real>"), "bad <real>"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto v = PropertyList::parseString(c.text, "case.plist");
        EXPECT_FALSE(v) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("PropertyList: case.plist: "), std::string::npos) << log.lines[0];
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.lines[0];
    }
}

TEST(PropertyListTest, NestingLimit) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<array>";
        for (int i = 0; i < depth; ++i) s += "</array>";
        return s;
    };
    EXPECT_TRUE(PropertyList::parseString(plist(nested(PropertyList::kMaxDepth))));
    LogCapture log;
    EXPECT_FALSE(PropertyList::parseString(plist(nested(PropertyList::kMaxDepth + 1))));
    EXPECT_TRUE(log.contains("nesting deeper than"));
    // Far deeper than any stack would take if walked recursively without a limit.
    EXPECT_FALSE(PropertyList::parseString(plist(nested(200000))));
}

TEST(PropertyListTest, ParseFileUsesTheSearchPaths) {
    auto dir = std::filesystem::temp_directory_path() / ("plist-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "particles");
    std::ofstream(dir / "particles" / "shower.plist")
        << plist("<dict><key>maxParticles</key><real>120</real></dict>");
    auto& files = engine::FileUtils::instance();
    auto saved = files.getSearchPaths();
    files.setSearchPaths({dir.string()});

    auto v = PropertyList::parseFile("particles/shower.plist");
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->at("maxParticles").get<double>(), 120.0);
    EXPECT_TRUE(PropertyList::parseFile((dir / "particles" / "shower.plist").string()));

    LogCapture log;
    EXPECT_FALSE(PropertyList::parseFile("particles/missing.plist"));
    EXPECT_TRUE(log.contains("particles/missing.plist"));

    files.setSearchPaths(saved);
    std::filesystem::remove_all(dir);
}
