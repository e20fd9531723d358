/*
 * Feeds script text to parseScript and checks either the command list that comes back or the
 * message of the ScriptParseError it throws. Accepted text gives one entry per command in source
 * order; blank lines and comments give none, but still count towards the line number kept with
 * each entry. The fields worth reading depend on the kind: seconds, from, to or text. Rejected
 * text is compared by the start of its message, and a path that cannot be opened by the exception
 * type alone.
 */
#include "player/Script.h"

#include <gtest/gtest.h>

namespace {

using player::CommandKind;
using player::parseScript;
using player::ScriptParseError;

TEST(ScriptTest, ParsesEveryCommand) {
    auto script = parseScript(
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "down 10 20   # trailing comment\n"
        "  move -5 20.25\n"
        "up 10 20\n"
        "cancel 0 0\n"
        "tap 320 480\n"
        "drag 1 2 3 4 0.5\n"
        "shake\n"
        "ad interstitialDidShow\n"
        "background\n"
        "foreground\n"
        "answer\n"
        "screenshot out/home.png\r\n"
        "\twait 0");
    // Must stop the test on a mismatch: the loop below runs to script.size() and would read past
    // the 14 entries of kinds if the parser returned more.
    ASSERT_EQ(script.size(), 14u);
    const CommandKind kinds[] = {CommandKind::Wait,  CommandKind::Down,       CommandKind::Move,
                                 CommandKind::Up,    CommandKind::Cancel,     CommandKind::Tap,
                                 CommandKind::Drag,  CommandKind::Shake,      CommandKind::Ad,
                                 CommandKind::Background, CommandKind::Foreground, CommandKind::Answer,
                                 CommandKind::Screenshot, CommandKind::Wait};
    for (std::size_t i = 0; i < script.size(); ++i) EXPECT_EQ(script[i].kind, kinds[i]) << i;

    EXPECT_FLOAT_EQ(script[0].seconds, 1.5f);
    // Lines count from 1 and include the skipped ones. The comment and the blank line take 1 and
    // 2, so the first command reports 3.
    EXPECT_EQ(script[0].line, 3);
    EXPECT_EQ(script[1].from, engine::Vec2(10, 20));
    EXPECT_EQ(script[1].line, 4);
    EXPECT_EQ(script[2].from, engine::Vec2(-5, 20.25f));
    EXPECT_EQ(script[5].from, engine::Vec2(320, 480));
    EXPECT_EQ(script[6].from, engine::Vec2(1, 2));
    EXPECT_EQ(script[6].to, engine::Vec2(3, 4));
    EXPECT_FLOAT_EQ(script[6].seconds, 0.5f);
    EXPECT_EQ(script[8].text, "interstitialDidShow");
    // The carriage return before this line's newline must not end up in the file name, so a script
    // saved with Windows line endings reads the same.
    EXPECT_EQ(script[12].text, "out/home.png");
    // The last line has a leading tab and no newline, and still counts: 16 source lines less the
    // two skipped give 14 commands.
    EXPECT_EQ(script[13].line, 16);
}

TEST(ScriptTest, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    EXPECT_TRUE(parseScript("").empty());
    // A # starts a comment even with no space after it, so the text "#wait 1" is not a wait.
    EXPECT_TRUE(parseScript("\n\n  # nothing\n#wait 1\n").empty());
}

TEST(ScriptTest, MalformedLinesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\n\n# x\n\n\n\njump 3 4\n", "script line 7: unknown command 'jump'"},
        {"Wait 1", "script line 1: unknown command 'Wait'"},
        {"wait", "script line 1: 'wait' needs S"},
        {"wait 1 2", "script line 1: 'wait' needs S"},
        {"wait abc", "script line 1: 'wait' expects a number of seconds, got 'abc'"},
        {"wait -1", "script line 1: 'wait' needs a duration of 0 or more"},
        {"wait nan", "script line 1: 'wait' expects"},
        {"wait inf", "script line 1: 'wait' expects"},
        {"wait 1s", "script line 1: 'wait' expects"},
        {"tap 10", "script line 1: 'tap' needs X Y"},
        {"tap 10 y", "script line 1: 'tap' expects a number for a coordinate, got 'y'"},
        {"down 1 2 3", "script line 1: 'down' needs X Y"},
        {"move", "script line 1: 'move' needs X Y"},
        {"up 1", "script line 1: 'up' needs X Y"},
        {"cancel a b", "script line 1: 'cancel' expects"},
        {"drag 1 2 3 4", "script line 1: 'drag' needs X1 Y1 X2 Y2 S"},
        {"drag 1 2 3 4 -0.5", "script line 1: 'drag' needs a duration of 0 or more"},
        {"shake hard", "script line 1: 'shake' takes no arguments"},
        {"answer yes", "script line 1: 'answer' takes no arguments"},
        {"background now", "script line 1: 'background' takes no arguments"},
        {"ad", "script line 1: 'ad' needs NAME"},
        {"ad a b", "script line 1: 'ad' needs NAME"},
        {"screenshot", "script line 1: 'screenshot' needs FILE"},
        {"tap 1 2\nscreenshot a b", "script line 2: 'screenshot' needs FILE"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            parseScript(text);
            ADD_FAILURE() << "accepted";
        } catch (const ScriptParseError& e) {
            // rfind with position 0 can match only at the very start, which makes this a prefix
            // test. Short entries such as "'wait' expects" therefore leave the rest of the wording
            // open.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

TEST(ScriptTest, MissingFileIsAnError) {
    EXPECT_THROW(player::loadScript("/nonexistent/dir/script.txt"), ScriptParseError);
}

}  // namespace
