/*
 * Checks how command-line words become an Options value, and how its paths are later made
 * absolute. Tables of argument lists go through parseOptions, which either returns the settings or
 * throws an OptionsError whose text must name the offending option. Parsing leaves relative paths
 * as they were typed; resolvePaths is a separate, later step that reads the working directory, so
 * a caller has to run it before that directory changes. The usage text is held against the list of
 * options as well.
 */
#include "player/Options.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"

namespace {

using player::DeviceKind;
using player::Options;
using player::OptionsError;
using player::parseOptions;

// One accepted command line and the device it must select. The frame is the size in pixels, the
// design the size the layout is made for; they differ on the tablet, where 1536 by 2048 pixels
// carry a 768 by 1024 design.
struct GoodCase {
    std::vector<std::string> args;
    DeviceKind kind;
    bool landscape;
    engine::Size frame, design;
};

TEST(OptionsTest, DevicesAndOrientation) {
    // The rows mix both spellings, "--device x" and "--device=x", and put --landscape before and
    // after the device, because order must not matter. Landscape swaps width and height in both
    // sizes.
    const GoodCase cases[] = {
        {{}, DeviceKind::SmallPhone, false, {640, 960}, {640, 960}},
        {{"--device", "small-phone", "--landscape"}, DeviceKind::SmallPhone, true, {960, 640}, {960, 640}},
        {{"--device", "tall-phone"}, DeviceKind::TallPhone, false, {640, 1136}, {640, 1136}},
        {{"--landscape", "--device=tall-phone"}, DeviceKind::TallPhone, true, {1136, 640}, {1136, 640}},
        {{"--device", "tablet"}, DeviceKind::Tablet, false, {1536, 2048}, {768, 1024}},
        {{"--device", "tablet", "--landscape"}, DeviceKind::Tablet, true, {2048, 1536}, {1024, 768}},
    };
    for (const auto& c : cases) {
        // The trace adds the argument list to a failure message, which would otherwise not tell
        // which row failed.
        SCOPED_TRACE(testing::PrintToString(c.args));
        Options o = parseOptions(c.args);
        EXPECT_EQ(o.device.kind, c.kind);
        EXPECT_EQ(o.device.landscape, c.landscape);
        EXPECT_EQ(o.device.frame, c.frame);
        EXPECT_EQ(o.device.design, c.design);
    }
}

TEST(OptionsTest, ValuesAndDefaults) {
    Options d = parseOptions({});
    EXPECT_EQ(d.assetsDir, "assets");
    EXPECT_TRUE(d.standinsDir.empty()) << "the pack beside the player";
    EXPECT_EQ(d.writableDir, "writable");
    EXPECT_FALSE(d.headless);
    // Zero frames stands for no limit given, which is why an explicit "--frames 0" is refused in
    // the error cases.
    EXPECT_FALSE(d.frames);
    EXPECT_TRUE(d.scriptFile.empty());
    EXPECT_TRUE(d.traceFile.empty());
    EXPECT_TRUE(d.feedURL.empty());
    EXPECT_FALSE(d.help);

    Options o = parseOptions({"--assets", "/pack", "--writable=/tmp/w", "--headless", "--frames", "120",
                              "--script", "run.txt", "--trace", "out.jsonl", "--standins=/stand-ins"});
    EXPECT_EQ(o.assetsDir, "/pack");
    EXPECT_EQ(o.standinsDir, "/stand-ins");
    EXPECT_EQ(o.writableDir, "/tmp/w");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.scriptFile, "run.txt");
    EXPECT_EQ(o.traceFile, "out.jsonl");
    // The address has an equals sign of its own, which must come through as part of the value.
    EXPECT_EQ(parseOptions({"--feed", "https://feed.example.com/list?app=7"}).feedURL,
              "https://feed.example.com/list?app=7");

    EXPECT_TRUE(parseOptions({"--help"}).help);
    // Asking for help never fails on what else is missing.
    EXPECT_TRUE(parseOptions({"--headless", "--help"}).help);
}

TEST(OptionsTest, ErrorsNameTheOption) {
    // Each row pairs a bad command line with the text its error must contain. The frame counts
    // cover zero, a negative number, trailing letters and a number too large for an integer; the
    // feed rows cover a file address and one without a scheme.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--bogus=1"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--device"}, "--device"},
        {{"--device", "phablet"}, "--device"},
        {{"--device="}, "--device"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--script"}, "--script"},
        {{"--trace"}, "--trace"},
        {{"--assets"}, "--assets"},
        {{"--standins"}, "--standins"},
        {{"--writable"}, "--writable"},
        {{"--feed"}, "--feed"},
        {{"--feed", "file:///etc/passwd"}, "--feed"},
        {{"--feed=feed.example.com/list"}, "--feed"},
        {{"--landscape=yes"}, "--landscape"},
        {{"--headless"}, "--headless"},  // nothing would ever stop it
    };
    for (const auto& [args, named] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        try {
            parseOptions(args);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const OptionsError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

TEST(OptionsTest, UsageListsEveryOption) {
    std::string usage = player::usageText("player");
    for (const char* name : {"--device", "--landscape", "--assets", "--standins", "--writable", "--headless", "--frames",
                             "--script", "--trace", "--feed", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

// Folders and files named relative to where the player was started stay those, whatever
// the run does with its working directory later.
TEST(OptionsTest, RelativePathsAreTakenAgainstTheWorkingDirectoryOnce) {
    test::TempDir dir;
    // Parsed before the directory changes, so the results below can only come from the directory
    // in force when resolvePaths runs.
    Options o = parseOptions({"--assets", "/pack", "--script", "run.txt", "--trace", "./out/../trace.jsonl"});
    {
        test::WorkingDirectory cd(dir.path());
        player::resolvePaths(o);
    }
    EXPECT_EQ(o.assetsDir, "/pack");
    EXPECT_EQ(o.writableDir, dir.path() + "writable");
    EXPECT_EQ(o.scriptFile, dir.path() + "run.txt");
    // The path is tidied as text: "./out/../trace.jsonl" loses its dots although this test creates
    // no "out" folder.
    EXPECT_EQ(o.traceFile, dir.path() + "trace.jsonl");
    Options d = parseOptions({});
    {
        test::WorkingDirectory cd(dir.path());
        player::resolvePaths(d);
    }
    EXPECT_EQ(d.assetsDir, dir.path() + "assets");
    EXPECT_TRUE(d.scriptFile.empty()) << "no file stays no file";
}

}  // namespace
