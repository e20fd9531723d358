/*
 * Checks the engine's JSON wrapper in both directions: parse turns bad text into an empty result
 * with a reason, and dump writes a fixed layout. An exception escaping from either would fail the
 * test by itself.
 */
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

TEST(JsonTest, ParseNeverThrows) {
    struct Case {
        std::string text;
        bool ok;
        const char* error;  // part of the reason, for failures
    };
    // The last two cases must fail on depth before anything else: "{{" is already a syntax error,
    // yet the expected reason is the nesting.
    const std::vector<Case> cases = {
        {R"({"apps": [{"name": "a\u00e9"}], "n": 1.5})", true, ""},
        {"[]", true, ""},
        {"42", true, ""},
        {"", false, "parse error"},
        {"{\"a\": }", false, "parse error"},
        {"{\"a\": 1} trailing", false, "parse error"},
        {"\"\xff\"", false, "parse error"},
        {std::string(engine::Json::kMaxDepth + 1, '['), false, "nesting deeper"},
        {std::string(1000000, '{'), false, "nesting deeper"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto v = engine::Json::parse(c.text, &error);
        // Only the first 40 characters are printed, since one case is a million long.
        EXPECT_EQ(v.has_value(), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // Brackets inside strings do not count towards the depth.
    std::string deepText = "[\"" + std::string(10000, '[') + "\\\"\"]";
    auto v = engine::Json::parse(deepText);
    ASSERT_TRUE(v);
    // 10000 brackets plus the escaped quote, which must not be taken for the end of the string
    // when depth is counted.
    EXPECT_EQ(v->at(0).get<std::string>().size(), 10001u);
    // Exactly kMaxDepth levels are accepted; the table above refuses one more.
    std::string nested = std::string(engine::Json::kMaxDepth, '[') + std::string(engine::Json::kMaxDepth, ']');
    EXPECT_TRUE(engine::Json::parse(nested));
}

TEST(JsonTest, DumpIsIndentedWithSortedKeys) {
    // Keys are given out of order at both levels, so the expected text proves sorting inside
    // nested objects too.
    json v = json::parse(R"({"zeta": 1, "alpha": {"b": [1, "two"], "a": null}, "mid": true})");
    EXPECT_EQ(engine::Json::dump(v),
              "{\n"
              "  \"alpha\": {\n"
              "    \"a\": null,\n"
              "    \"b\": [\n"
              "      1,\n"
              "      \"two\"\n"
              "    ]\n"
              "  },\n"
              "  \"mid\": true,\n"
              "  \"zeta\": 1\n"
              "}");
    // A value built from bad bytes still dumps.
    EXPECT_EQ(engine::Json::dump(json(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");
}
