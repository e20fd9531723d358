// The configuration file reader: line, field and quoting rules, values picked for the device
// class, numbers and points, substring lookups, and reading through the host.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/platform/FileUtils.h"
#include "game/shell/ConfigCSV.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {

using game::ConfigCSV;
using G::DeviceClass;
using Lines = std::vector<std::string>;

// The name given here is the one the log and error texts carry, which the tests below look for as
// test.csv.
engine::Ptr<ConfigCSV> csv(std::string_view text) { return ConfigCSV::createFromText(text, "test.csv"); }

// Turns a number result into text so the tables can hold plain strings. std::to_string prints six
// decimals, so 5 becomes "number 5.000000". An empty list gives just "list", which stays distinct
// from "none" for no value at all.
std::string show(const std::optional<ConfigCSV::Number>& n) {
    if (!n) return "none";
    if (auto* d = std::get_if<double>(&*n)) return "number " + std::to_string(*d);
    std::string s = "list";
    for (double v : std::get<std::vector<double>>(*n)) s += " " + std::to_string(v);
    return s;
}

TEST(ConfigCSV, SplitLines) {
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    // The LF cases fit one reading: two LFs in a row count as a single break, as CR LF does. Three
    // LFs are then a pair and a single, four are two pairs, and both leave exactly one empty line.
    // Text that ends in a break yields a last empty line.
    const Case cases[] = {
        {"crlfWithFinalBreak", "a\r\nb\r\n", {"a", "b", ""}},
        {"singleEmptyLfLineDisappears", "a\n\nb", {"a", "b"}},
        {"twoEmptyLfLinesLeaveOne", "a\n\n\nb", {"a", "", "b"}},
        {"threeEmptyLfLinesLeaveOne", "a\n\n\n\nb", {"a", "", "b"}},
        {"emptyCrlfLineStays", "a\r\n\r\nb", {"a", "", "b"}},
        {"bareCarriageReturn", "a\rb", {"a", "b"}},
        {"empty", "", {""}},
        {"noBreak", "a", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigCSV::splitLines(c.text), c.lines);
    }
}

TEST(ConfigCSV, FieldsAndQuoting) {
    struct Case {
        const char* line;
        std::optional<Lines> fields;  // none: the line is an error
        char separator = ',';
    };
    // A separator ends a field and does not open another, so "a,b," has two fields and ",," two
    // empty ones. A quote has its special meaning only as the first character of a field. After
    // the closing quote only a separator or the end of the line may follow.
    const Case cases[] = {
        {"a,b,", Lines{"a", "b"}},
        {",,", Lines{"", ""}},
        {"", Lines{}},
        {"k,A,,C", Lines{"k", "A", "", "C"}},
        {"\"1,2\"", Lines{"1,2"}},
        {"\"\"", Lines{""}},
        {"\"\",", Lines{""}},
        {"\"say \"\"hi\"\"\"", Lines{"say \"hi\""}},
        {"\"a\"\"b\",c", Lines{"a\"b", "c"}},
        {"\"a\"\"\"\"b\"", Lines{"a\"\"b"}},
        {" \"x\",y", Lines{" \"x\"", "y"}},  // blank before the quote: plain text
        {"x \"y\" z,w", Lines{"x \"y\" z", "w"}},
        {"a;b,c", Lines{"a", "b,c"}, ';'},
        {"\"x\"y", std::nullopt},
        {"\"x\" ,y", std::nullopt},  // blank after the closing quote
        {"\"unterminated", std::nullopt},
        {"a,\"b", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.fields) {
            EXPECT_EQ(ConfigCSV::parseCSVLine(c.line, c.separator), *c.fields);
        } else {
            EXPECT_THROW(ConfigCSV::parseCSVLine(c.line, c.separator), std::runtime_error);
        }
    }
    int calls = 0;
    // The callback takes the list by non-const reference and sees it with the fields already
    // split, once per line.
    auto fields = ConfigCSV::parseCSVLine("p,q", ',', [&](Lines& f) {
        ++calls;
        EXPECT_EQ(f, (Lines{"p", "q"}));
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fields.size(), 2u);
}

TEST(ConfigCSV, RowsAreTrimmedAndEmptyLinesAddNone) {
    test::Harness h;
    // Blanks are trimmed inside quotes too: the quoted "  two  " is read as "two". parseCSVLine
    // keeps such blanks, as its table shows, so the trimming belongs to building the rows.
    auto c = csv("key , v1\n k1 ,\t one \n\nk2,\"  two  \"\n\n\nk3,three\n");
    EXPECT_EQ(c->keys(), (Lines{"key", "k1", "k2", "k3"}));
    ASSERT_EQ(c->rows().size(), 4u);
    EXPECT_EQ(c->line("k1"), (Lines{"k1", "one"}));
    EXPECT_EQ(c->string("k2"), "two");
    EXPECT_EQ(c->string("k3"), "three");
    // The six lines are the four with text, the empty one left by the three LFs before k3, and the
    // empty one after the final break. The count is taken before empty lines are dropped, so it
    // differs from the four rows.
    EXPECT_TRUE(h.logged("total 6 CSV lines in file test.csv"));
    EXPECT_TRUE(h.logged("ConfigCSV: CSV parsed in "));
}

// An expected empty string means that the lookup gives a value which is empty, not that it gives
// none.
struct DeviceCase {
    const char* name;
    test::DeviceSetup setup;
    // string() of k (A, B, C), k2 (A, empty, C), k3 (A only), k4 (empty, B)
    const char* k;
    const char* k2;
    const char* k3;
    const char* k4;
};

class ConfigCSVDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ConfigCSVDevices, PickTheDeviceValueWithTheSmallPhoneFallback) {
    const auto& d = GetParam();
    test::Harness h(d.setup);
    auto c = csv("key,small,tall,tablet\r\nk,A,B,C\r\nk2,A,,C\r\nk3,A\r\nk4,,B\r\nbare\r\n");
    EXPECT_EQ(c->rows().size(), 6u) << "the final empty line added a row";
    // The small phone reads field 2, the tall phone field 3 and the tablet field 4; an empty or
    // missing field falls back to field 2. For k2 the tall phone finds field 3 empty and gets "A".
    // For k4 the tablet has no field 4 and falls back to an empty field 2, so the answer is "" and
    // not nullopt.
    EXPECT_EQ(c->string("k"), d.k);
    EXPECT_EQ(c->string("k2"), d.k2);
    EXPECT_EQ(c->string("k3"), d.k3);
    EXPECT_EQ(c->string("k4"), d.k4);
    EXPECT_EQ(c->string("bare"), std::nullopt) << "a missing field 2 gives no value";
    EXPECT_TRUE(c->line("key").empty()) << "the header matched";
    EXPECT_EQ(c->string("key"), std::nullopt);
    EXPECT_EQ(c->string("absent"), std::nullopt);
    EXPECT_EQ(c->number("absent"), std::nullopt);
    EXPECT_EQ(c->point("absent"), std::nullopt);
}

// The Android case has the tall phone's device class and expects the tall phone's values: the
// target and the sizes given do not change the column.
INSTANTIATE_TEST_SUITE_P(
    Devices, ConfigCSVDevices,
    ::testing::Values(DeviceCase{"SmallPhone", {DeviceClass::SmallPhone}, "A", "A", "A", ""},
                      DeviceCase{"TallPhone", {DeviceClass::TallPhone}, "B", "A", "A", "B"},
                      DeviceCase{"Tablet", {DeviceClass::Tablet}, "C", "C", "A", ""},
                      DeviceCase{"Android",
                                 {DeviceClass::TallPhone, false, G::Target::Android, {1536, 2048}, {768, 1024}},
                                 "B", "A", "A", "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigCSV, NumbersPointsAndSizes) {
    // The rows built below have a single value field, which is the small phone's own, so no
    // fallback takes part.
    test::Harness h({DeviceClass::SmallPhone});
    struct Case {
        const char* cell;  // as written in the file
        const char* number;
        std::optional<engine::Vec2> point;
    };
    // The count of items decides the kind of result. One item gives a number, or none if it cannot
    // be read; "1," counts as one item because the last separator adds none. Several items give a
    // list of those that are numbers, which may be empty, as for "x,y". A point needs exactly two
    // numbers left over, so "1,x,3" makes the point (1, 3).
    const Case cases[] = {
        {"\"1,2\"", "list 1.000000 2.000000", engine::Vec2{1, 2}},
        {"5", "number 5.000000", std::nullopt},
        {"\"1,x,3\"", "list 1.000000 3.000000", engine::Vec2{1, 3}},  // items that are no numbers drop out
        {"\"1,2,3\"", "list 1.000000 2.000000 3.000000", std::nullopt},
        {"\"1,\"", "number 1.000000", std::nullopt},
        {"\" -1.5e2 , 3 \"", "list -150.000000 3.000000", engine::Vec2{-150, 3}},
        {"\"1, 2\"", "list 1.000000 2.000000", engine::Vec2{1, 2}},
        {"2.5", "number 2.500000", std::nullopt},
        {"+.5", "number 0.500000", std::nullopt},
        {"abc", "none", std::nullopt},
        {"0x10", "none", std::nullopt},
        {"inf", "none", std::nullopt},
        {"1e999", "none", std::nullopt},
        {"1.", "number 1.000000", std::nullopt},
        {".", "none", std::nullopt},
        {"\"\"", "list", std::nullopt},            // empty text: no items
        {"\"x,y\"", "list", std::nullopt},         // no item is a number
        {"\"\"\"a\"\"b\"", "none", std::nullopt},  // text "a"b is no list of numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The cell goes into the row as it stands, so the quotes in the table are the file's own
        // quoting.
        auto file = csv(std::string("key,v\nk,") + c.cell + "\n");
        // Only plain decimal notation counts: strtod would accept 0x10 and inf, but here they give
        // none, as does 1e999, which does not fit a double.
        EXPECT_EQ(show(file->number("k")), c.number);
        EXPECT_EQ(file->point("k"), c.point);
        auto size = file->size("k");
        EXPECT_EQ(size.has_value(), c.point.has_value());
        if (size && c.point) {
            EXPECT_EQ(*size, (engine::Size{c.point->x, c.point->y}));
        }
    }
    // The message shows the field after the outer quoting is undone. Reading it as a list fails on
    // its inner quotes, and number() reports that in the log and gives none instead of throwing.
    EXPECT_TRUE(h.logged("cannot read numbers from \"\"a\"b\""));
}

TEST(ConfigCSV, KeyContainsListsEveryMatchingRowInOrder) {
    test::Harness h({DeviceClass::TallPhone});
    // The header's own key contains "ad", so the lookups below also prove that the header is
    // skipped by position and not by its name.
    auto c = csv(
        "ad key,small,tall,tablet\n"
        "ad banner,\"1,2\",\"3,4\",\"5,6\"\n"
        "ad banner,first wins?,no\n"
        "ad interstitial,7\n"
        "ad none\n"
        "other,x,\"8,9\"\n");
    EXPECT_EQ(c->line("ad banner")[1], "1,2") << "the first of two rows with one key wins";
    EXPECT_EQ(c->linesKeyContains("ad banner").size(), 2u);
    EXPECT_EQ(c->linesKeyContains("").size(), 5u) << "every row but the header";
    EXPECT_EQ(c->linesKeyContains("key").size(), 0u) << "the header is never listed";
    EXPECT_EQ(c->linesKeyContains(".*").size(), 0u) << "plain substring, not a pattern";

    // The tall phone reads field 3. The interstitial row has none and falls back to its "7", while
    // "ad none" has no field 2 either and so drops out.
    EXPECT_EQ(c->stringKeyContains("ad"), (Lines{"3,4", "no", "7"})) << "rows with no value are left out";
    auto numbers = c->numberKeyContains("ad");
    ASSERT_EQ(numbers.size(), 2u) << "one item that is no number gives no value";
    EXPECT_EQ(show(numbers[0]), "list 3.000000 4.000000");
    EXPECT_EQ(show(numbers[1]), "number 7.000000");
    // The single number 7 makes no point, so of all five rows only the first banner and "other"
    // give one.
    EXPECT_EQ(c->pointKeyContains(""), (std::vector<engine::Vec2>{{3, 4}, {8, 9}}));
    EXPECT_EQ(c->sizeKeyContains("other"), (std::vector<engine::Size>{{8, 9}}));
    // Unlike the other lookups, this one keeps rows without a value: both banners, the
    // interstitial and "ad none" each give a pair.
    EXPECT_EQ(c->stringCoordKeyContains("ad").size(), 4u) << "a pair for every row";
}

TEST(ConfigCSV, StringCoordPicksTextAndPointFromTheirOwnColumns) {
    for (auto device : {DeviceClass::SmallPhone, DeviceClass::TallPhone, DeviceClass::Tablet}) {
        test::Harness h({device});
        // Text sits in fields 2 to 4 and points in fields 5 to 7. The separator that ends the
        // label row adds no field, so the tablet has no point of its own there.
        auto c = csv("key,s,t,p,ps,pt,pp\nlabel,A,B,C,\"1,2\",\"3,4\",\nplain,A\n");
        auto [text, point] = c->stringCoord("label");
        EXPECT_EQ(text, G::iOSValue<std::string>("A", "B", "C"));
        // The tablet's empty point falls back to the small phone's.
        EXPECT_EQ(point, G::iOSValue(engine::Vec2{1, 2}, engine::Vec2{3, 4}, engine::Vec2{1, 2}));
        auto [t2, p2] = c->stringCoord("plain");
        EXPECT_EQ(t2, "A");
        // The plain row has no point field to fall back to on any device, while its text still
        // falls back to "A".
        EXPECT_EQ(p2, std::nullopt);
    }
}

TEST(ConfigCSV, EmptyLinesShiftNoRow) {
    test::Harness h;
    auto c = csv("key,v\nk1,1\n\nk2,2\n\n\nk3,3\r\n\r\nk4,4\n");
    EXPECT_EQ(c->string("k1"), "1");
    EXPECT_EQ(c->string("k2"), "2");
    EXPECT_EQ(c->string("k3"), "3");
    EXPECT_EQ(c->string("k4"), "4");
    // Keys and rows must stay in step: an empty line that added to one and not the other would
    // make later keys return their neighbour's values.
    EXPECT_EQ(c->rows().size(), c->keys().size());
}

TEST(ConfigCSV, MalformedQuotingMakesNoObject) {
    test::Harness h;
    // The three faults are a quote that never closes, text after the closing quote, and a blank
    // after it.
    for (const char* text : {"key,v\nk,\"open\n", "key,v\nk,\"q\"x\n", "key,v\nk,\"q\" \n"}) {
        SCOPED_TRACE(text);
        try {
            csv(text);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2 of test.csv"), std::string::npos) << e.what();
        }
    }
}

class ConfigCSVFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to the one shared FileUtils, so they are saved before the
        // temporary folder is added and put back in TearDown for later tests.
        saved = engine::FileUtils::instance().getSearchPaths();
        engine::FileUtils::instance().addSearchPath(dir.path(), true);
    }
    void TearDown() override { engine::FileUtils::instance().setSearchPaths(saved); }
    // Binary mode keeps the CR LF breaks as written. The stream is a temporary, so the file is
    // closed and complete when this returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.path() + name, std::ios::binary) << text; }

    test::TempDir dir;
    std::vector<std::string> saved;
};

TEST_F(ConfigCSVFile, ReadsTheApplicationRowsThroughTheHost) {
    test::Harness h({DeviceClass::Tablet});
    write("app.csv",
          "key,iphone4,iphone5,ipad\r\n"
          "appstore id,123456789\r\n"
          "flurry key,PHONEKEY,,TABLETKEY\r\n"
          "banner ad,ban-4,ban-5,ban-pad\r\n"
          "interstitial ad,int-4,int-5\r\n"
          "interstitial cp,cp\r\n");
    auto c = ConfigCSV::create("app.csv");
    EXPECT_TRUE(h.logged("total 7 CSV lines in file app.csv"));
    EXPECT_TRUE(h.logged("ConfigCSV: CSV parsed in "));
    EXPECT_EQ(c->string("appstore id"), "123456789");
    EXPECT_EQ(c->string("flurry key"), "TABLETKEY");
    EXPECT_EQ(c->string("banner ad"), "ban-pad");
    // The row has no tablet field, and the fallback goes to the small phone's value, not to the
    // nearest one, int-5.
    EXPECT_EQ(c->string("interstitial ad"), "int-4");
    EXPECT_EQ(c->string("interstitial cp"), "cp");
}

// A table far past any the game needs is refused from its size, unread, as no table.
TEST_F(ConfigCSVFile, AnOversizedFileIsRefusedUnreadAndGivesNoRows) {
    test::Harness h;
    write("app.csv", "appstore id,123456789\r\n");
    // One byte over the limit is the smallest size refused. The valid row still stands at the
    // start of the file, so reading it would give a row and fail the check below.
    std::filesystem::resize_file(dir.path() + "app.csv", ConfigCSV::kMaxFileBytes + 1);
    auto c = ConfigCSV::create("app.csv");
    EXPECT_TRUE(c->rows().empty());
    EXPECT_TRUE(h.logged("app.csv is " + std::to_string(ConfigCSV::kMaxFileBytes + 1) + " bytes, over the limit of " +
                         std::to_string(ConfigCSV::kMaxFileBytes)));
}

TEST_F(ConfigCSVFile, MissingFileGivesNoRows) {
    test::Harness h;
    // A file that cannot be found still gives a usable object, and its lookups answer nullopt.
    auto c = ConfigCSV::create("absent.csv");
    EXPECT_TRUE(c->rows().empty());
    EXPECT_EQ(c->string("appstore id"), std::nullopt);
}

}  // namespace
