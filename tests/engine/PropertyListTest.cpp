/*
 * Checks the reader that turns XML and binary property lists into json, from strings and from
 * files. Accepted input is compared with expected json, while refused input must give an empty
 * result and a log line with the reason. Binary lists come from libplist's own writers or, for
 * shapes such as self-reference and heavy sharing, from the test support code. Limits on depth,
 * number of values, amount of text and file size are each exceeded, and the depth limit is also
 * met exactly.
 */
#include "engine/platform/PropertyList.h"

#include <gtest/gtest.h>

#include <plist/plist.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/BinaryPlistWriter.h"
#include "tests/support/LogCapture.h"
#include "engine/platform/FileUtils.h"

using engine::PropertyList;
using nlohmann::json;

namespace {

using test::LogCapture;

// The body goes in unescaped, so a test can put broken markup or raw bytes inside a correct
// envelope and know that the refusal comes from the body.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

// A tree in one of its written forms, by libplist's own writers: the forms real tools save.
template <auto write, auto release>
std::string written(plist_t tree) {
    // The writer and its release function are bound together as template arguments, so a call
    // cannot free a buffer with the wrong one. The tree stays the caller's to free.
    char* bytes = nullptr;
    std::uint32_t size = 0;
    write(tree, &bytes, &size);
    // Copied by size and not as a C string, because the binary form contains zero bytes. The copy
    // must be made before the library's buffer is released.
    std::string out(bytes, size);
    release(bytes);
    return out;
}
constexpr auto binaryOf = written<plist_to_bin, plist_to_bin_free>;
constexpr auto xmlOf = written<plist_to_xml, plist_to_xml_free>;

// A one-key particle description in the binary form.
std::string smallBinary() {
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the new node, so freeing the dictionary below frees both.
    plist_dict_set_item(dict, "maxParticles", plist_new_real(120));
    std::string out = binaryOf(dict);
    plist_free(dict);
    return out;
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
    // The expected text is spelled as UTF-8 bytes, so the check pins the exact encoding and not
    // just matching glyphs.
    EXPECT_EQ(d.at("utf8"), "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    // White space is content in a string, whereas the padded real further down must still read as
    // 1000.
    EXPECT_EQ(d.at("blank"), " ");
    EXPECT_EQ(d.at("empty"), "");
    EXPECT_EQ(d.at("cdata"), "x<y>");
    // The kind is checked beside the value because json converts between number kinds in get, so a
    // real stored as an integer or the reverse could otherwise go unnoticed.
    EXPECT_TRUE(d.at("angle").is_number_float());
    EXPECT_DOUBLE_EQ(d.at("angle").get<double>(), -12.5);
    EXPECT_DOUBLE_EQ(d.at("exp").get<double>(), 1000.0);
    EXPECT_DOUBLE_EQ(d.at("plus").get<double>(), 0.25);
    EXPECT_TRUE(d.at("count").is_number_integer());
    EXPECT_EQ(d.at("count").get<int>(), 42);
    EXPECT_EQ(d.at("neg").get<int>(), -7);
    // This is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly, so it
    // has to be kept as unsigned.
    EXPECT_EQ(d.at("big").get<std::uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ(d.at("yes"), true);
    EXPECT_EQ(d.at("no"), false);
    EXPECT_EQ(d.at("blob"), "\n          H4sIAAAA\n        ");  // base64 text kept as written
    EXPECT_EQ(d.at("when"), "2013-05-01T10:00:00Z");
    EXPECT_EQ(d.at("list"), json::parse(R"([1, "two", [], {}])"));
}

TEST(PropertyListTest, ReadsABareValueAndRepeatedKeys) {
    // Neither the XML declaration nor the <plist> wrapper is required, and for a repeated key the
    // last value wins.
    auto v = PropertyList::parseString("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, json::parse(R"({"a": 2})"));
    auto arr = PropertyList::parseString(plist("<array/>"));
    // An empty container is a result and not a failure, so the returned optional must be set even
    // though the json in it has no elements.
    ASSERT_TRUE(arr);
    EXPECT_EQ(*arr, json::array());
}

TEST(PropertyListTest, MalformedInputIsEmptyWithALogLine) {
    const std::string binary = smallBinary();
    std::string badTable = binary;
    // The last eight bytes of a binary list give the table's offset, high byte first. This list is
    // far shorter than 255 bytes, so 0xff in the lowest byte points beyond its end.
    badTable[badTable.size() - 1] = static_cast<char>(0xff);  // the offset table lies past the end
    // The first object at offset 2, inside the magic: "list00" reads as a UTF-16 string there.
    std::string inHeader = test::sharedReferences(2, std::string(40, 'x'));
    // 2^17 shared UIDs, each of which becomes a dictionary of a key and an integer.
    test::BinaryPlistWriter uids;
    uids.uid(1);
    // Object k holds object k-1 twice, so the top one unfolds to 2^17 = 131072 UIDs under 131071
    // arrays. That is 262143 values, one below the limit, so the refusal depends on counting what
    // each UID turns into.
    for (std::size_t k = 1; k <= 17; ++k) uids.array({k - 1, k - 1});
    // The table's first entry belongs to object 0, so writing 2 there moves that object into the
    // header. The cast keeps a byte above 127 from becoming a negative index.
    inHeader[static_cast<unsigned char>(inHeader.back())] = 2;  // one-byte offsets, the table at the last byte's value
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // The logged part pins the reason, so an input that is refused for some other fault still
    // fails its case. The binary cases with sharing or depth are small or quick to build but would
    // be costly to unfold, so they also check that the limits act early.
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
        {"binary magic only", "bplist00", "not a readable binary property list"},
        {"binary of another version", "bplist15" + binary.substr(8), "only version 00"},
        {"binary cut short", binary.substr(0, binary.size() - 8), "not a readable binary property list"},
        {"binary table past the end", badTable, "not a readable binary property list"},
        {"binary too deep", test::nestedArrays(PropertyList::kMaxDepth + 1), "nesting deeper than"},
        // Far deeper than the library's recursive reader survives.
        {"binary of hostile depth", test::nestedArrays(200000), "nesting deeper than"},
        {"binary holding itself", test::nestedArrays(3, true), "contains itself"},
        {"binary object inside the header", inHeader, "not a readable binary property list"},
        // Object k is [k-1, k-1]: a few hundred bytes that copy out to 2^19 values; with a 4 KiB
        // string at the bottom, 4096 copies of it (16 MiB) in under 5,000 values.
        {"binary of shared references",
         test::sharedReferences(18),
         "more than 262144 values once shared ones are copied out"},
        {"binary of shared UIDs", uids.bytes(17), "more than 262144 values once shared ones are copied out"},
        {"binary of a shared string",
         test::sharedReferences(12, std::string(4096, 's')),
         "more than 8388608 bytes of text once shared values are copied out"},
        {"XML of too many values",
         plist("<array>" + [] {
             std::string all;
             // kMaxValues elements alone would still fit; the array around them is the one value
             // too many.
             for (std::uint64_t i = 0; i < PropertyList::kMaxValues; ++i) all += "<true/>";
             return all;
         }() + "</array>"),
         "more than 262144 values"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the demand for exactly one line is not upset by the
        // cases before it.
        LogCapture log;
        // The second argument is the name that the log line must carry after the PropertyList
        // prefix, which is how a reader of the log finds the file at fault.
        auto v = PropertyList::parseString(c.text, "case.plist");
        EXPECT_FALSE(v) << c.what;
        // Stops here when there is no line, because the checks below read lines[0].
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
    // The innermost array is empty, so kMaxDepth arrays are exactly kMaxDepth levels and still
    // accepted; one more is refused.
    EXPECT_TRUE(PropertyList::parseString(plist(nested(PropertyList::kMaxDepth))));
    LogCapture log;
    EXPECT_FALSE(PropertyList::parseString(plist(nested(PropertyList::kMaxDepth + 1))));
    EXPECT_TRUE(log.contains("nesting deeper than"));
    // Far deeper than any stack would take if walked recursively without a limit.
    EXPECT_FALSE(PropertyList::parseString(plist(nested(200000))));

    // Dictionaries are levels too, alone or between arrays.
    auto nestedDicts = [](int depth, bool mixed) {
        std::string s;
        // When mixed, even levels are dictionaries and odd ones arrays. The key is written with
        // the dictionary's opening tag, so whatever comes next, container or final value, is its
        // value.
        for (int i = 0; i < depth; ++i) s += mixed && i % 2 ? "<array>" : "<dict><key>k</key>";
        s += "<true/>";
        // Counts down so that each closing tag is chosen by the same index as its opening tag,
        // innermost first.
        for (int i = depth - 1; i >= 0; --i) s += mixed && i % 2 ? "</array>" : "</dict>";
        return s;
    };
    for (bool mixed : {false, true}) {
        // The <true/> at the bottom takes up a level of its own, so one container fewer than in
        // the array test already reaches the limit, and kMaxDepth containers go past it.
        EXPECT_TRUE(PropertyList::parseString(plist(nestedDicts(PropertyList::kMaxDepth - 1, mixed)))) << mixed;
        LogCapture dicts;
        EXPECT_FALSE(PropertyList::parseString(plist(nestedDicts(PropertyList::kMaxDepth, mixed)))) << mixed;
        EXPECT_TRUE(dicts.contains("nesting deeper than")) << mixed;
        EXPECT_FALSE(PropertyList::parseString(plist(nestedDicts(200000, mixed)))) << mixed;
    }
}

TEST(PropertyListTest, ParseFileUsesTheSearchPaths) {
    auto dir = std::filesystem::temp_directory_path() / ("plist-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "particles");
    std::ofstream(dir / "particles" / "shower.plist")
        << plist("<dict><key>maxParticles</key><real>120</real></dict>");
    auto& files = engine::FileUtils::instance();
    // FileUtils is shared by the process, so the paths are kept here and put back at the end for
    // the tests that follow.
    auto saved = files.getSearchPaths();
    files.setSearchPaths({dir.string()});

    auto v = PropertyList::parseFile("particles/shower.plist");
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->at("maxParticles").get<double>(), 120.0);
    // An absolute path is accepted as well as one relative to a search path.
    EXPECT_TRUE(PropertyList::parseFile((dir / "particles" / "shower.plist").string()));

    LogCapture log;
    EXPECT_FALSE(PropertyList::parseFile("particles/missing.plist"));
    EXPECT_TRUE(log.contains("particles/missing.plist"));
    // A file far past any real description is refused from its size, unread, in one line.
    std::filesystem::resize_file(dir / "particles" / "shower.plist", PropertyList::kMaxFileBytes + 1);
    // Drops the line about the missing file, so that the count of one below covers the size
    // refusal alone.
    log.lines.clear();
    EXPECT_FALSE(PropertyList::parseFile("particles/shower.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("shower.plist is " + std::to_string(PropertyList::kMaxFileBytes + 1) +
                             " bytes, over the limit of " + std::to_string(PropertyList::kMaxFileBytes)))
        << log.lines[0];

    files.setSearchPaths(saved);
    std::filesystem::remove_all(dir);
}

// Frame sheets and particle files saved in the binary form read as their XML form reads.
TEST(PropertyListTest, BinaryListsReadAsTheirXmlFormDoes) {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "name", plist_new_string("a & b"));
    plist_dict_set_item(dict, "utf8", plist_new_string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
    plist_dict_set_item(dict, "angle", plist_new_real(-12.5));
    plist_dict_set_item(dict, "count", plist_new_uint(42));
    // The call takes an unsigned value, so -7 is handed over as its 64-bit pattern and must come
    // back as -7 below.
    plist_dict_set_item(dict, "neg", plist_new_uint(static_cast<std::uint64_t>(-7)));
    plist_dict_set_item(dict, "yes", plist_new_bool(1));
    // The length is passed separately because these are raw bytes. Three bytes make exactly four
    // base64 characters, H4sI, with no padding.
    plist_dict_set_item(dict, "blob", plist_new_data("\x1f\x8b\x08", 3));
    plist_dict_set_item(dict, "when", plist_new_date(389354400, 0));
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_uint(1));
    plist_array_append_item(list, plist_new_string("two"));
    plist_array_append_item(list, plist_new_dict());
    plist_dict_set_item(dict, "list", list);
    const std::string binary = binaryOf(dict), xml = xmlOf(dict);
    // Freed only once both forms are written. The nodes added above, the list among them, belong
    // to the dictionary, so this one call releases them all.
    plist_free(dict);

    LogCapture log;
    auto fromBinary = PropertyList::parseString(binary, "sheet.plist");
    ASSERT_TRUE(fromBinary) << (log.lines.empty() ? "" : log.lines[0]);
    // Both forms come from the same tree, so this comparison also covers values without a check of
    // their own below, such as the date.
    EXPECT_EQ(*fromBinary, *PropertyList::parseString(xml));
    const json& d = *fromBinary;
    EXPECT_EQ(d.at("name"), "a & b");
    EXPECT_EQ(d.at("utf8"), "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    EXPECT_DOUBLE_EQ(d.at("angle").get<double>(), -12.5);
    EXPECT_EQ(d.at("count").get<int>(), 42);
    EXPECT_EQ(d.at("neg").get<int>(), -7);
    EXPECT_EQ(d.at("yes"), true);
    std::string blob = d.at("blob").get<std::string>();
    // The XML form may wrap and indent base64 text, and that layout is kept in the string, so
    // white space is removed before the characters are compared.
    std::erase_if(blob, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
    EXPECT_EQ(blob, "H4sI");  // base64 text, as an XML list keeps it
    EXPECT_EQ(d.at("list"), json::parse(R"([1, "two", {}])"));
    // Reading a good list has to be silent; the capture began before the first parse.
    EXPECT_TRUE(log.lines.empty());

    // Through the file reader too, as particle descriptions are read.
    auto dir = std::filesystem::temp_directory_path() / ("plist-binary-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "sheet.plist", std::ios::binary) << binary;
    auto fromFile = PropertyList::parseFile((dir / "sheet.plist").string());
    // Removed before the assertions, so a failed one does not leave the directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(*fromFile, d);

    EXPECT_TRUE(PropertyList::parseString(smallBinary()));
    // The accepted side of the depth limit; one level more is among the refused cases above.
    EXPECT_TRUE(PropertyList::parseString(test::nestedArrays(PropertyList::kMaxDepth)));
    // A value shared by many places reads as copied out to each, within the limits.
    auto shared = PropertyList::parseString(test::sharedReferences(3, "leaf"));
    ASSERT_TRUE(shared);
    // Three levels of pairs over a single string give 2 x 2 x 2 = 8 copies of it.
    EXPECT_EQ(*shared, json::parse(R"([[["leaf", "leaf"], ["leaf", "leaf"]], [["leaf", "leaf"], ["leaf", "leaf"]]])"));
    // Sixteen levels unfold to about 2^17 = 131072 values, half the limit, so sharing as such is
    // not what gets a list refused.
    EXPECT_TRUE(PropertyList::parseString(test::sharedReferences(16)));
}
