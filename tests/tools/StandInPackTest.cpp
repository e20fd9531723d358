// Writing the stand-in pack: every kind of file it holds, read back the way the game reads
// it, and the index that lets a second run redo only what changed.
#include "tools/standins/StandInPack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/ImageCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tools/standins/Command.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFaults.h"

namespace {

namespace fs = std::filesystem;
using engine::standin::Manifest;
using engine::standin::PackReport;
using engine::standin::writePack;

// Builds the manifest text that the tests in the fixture share. The colour and the two optional
// entries are the only parts that vary, so two calls that differ in one argument give packs that
// differ in one entry. The arguments are pasted in unescaped, so a quote or backslash in them
// would break the JSON.
std::string manifestText(const std::string& dirtColour, bool withMole, const std::string& badSox = "") {
    std::string text = R"({"voice": "-v en-us+f3",
        "pictures": [
          {"path": "108/spa/dirt.png", "kind": "overlay", "size": [120, 60], "colour": ")" + dirtColour + R"("},
          {"path": "loadings/TAVRIK/portrait/640x960.jpg", "kind": "backdrop", "size": [64, 96], "colour": "#d2b4de"})";
    // The mole is last in its list and brings its own leading comma, so the text is valid JSON
    // with or without it.
    if (withMole) text += R"(, {"path": "108/spa/mole.png", "kind": "overlay", "size": [36, 36], "colour": "#5d4037"})";
    text += R"(],
        "sheets": [{"path": "108/spa/brow2.plist", "texture": "108/spa/brow2.png", "frames": "8-%d.png", "frameEach": [1, 4],
                    "kind": "tool", "size": [80, 40], "colour": "#fcf3cf", "role": "strip"}],
        "emitters": [{"path": "particles/shower.plist", "keys": {"maxParticles": 40, "particleLifespan": 0.5, "speed": 100}}],
        "sounds": [{"kind": "voice", "path": "sfx/108/spa/13-Great!.mp3"},
                   {"kind": "effect", "path": "sfx/common/share close.m4a", "sox": "synth 0.1 sine 880"},
                   {"kind": "music", "path": "sfx/bgs/135.wav", "notes": "C4 E4", "beat": 0.1})";
    if (!badSox.empty()) text += R"(, {"kind": "effect", "path": "sfx/broken.mp3", "sox": ")" + badSox + R"("})";
    return text + "]}";
}

// Asks each tool for its version and takes exit code 0 as installed; a program that is not found
// ends with 127 and counts as missing. ffmpeg is asked with a single dash, the others with two.
// The name "err" is appended to the folder's path as it stands, which relies on that path ending
// in a separator.
bool soundToolsInstalled() {
    test::TempDir scratch;
    for (const char* tool : {"espeak-ng", "sox", "ffmpeg"})
        if (!engine::standin::runCommand({tool, tool == std::string("ffmpeg") ? "-version" : "--version"},
                                         scratch.path() + "err")
                 .ok())
            return false;
    return true;
}

// gtest builds a new fixture object for every test, so each test starts with its own folder, while
// several write() calls inside one test share the files and the index left there.
class StandInPackTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because gtest's fatal checks cannot stand in a function that
    // returns a value. After a failed parse the pack is still written, so the test goes on with
    // the failure recorded.
    PackReport write(const std::string& text) {
        Manifest m = Manifest::parse(text);
        EXPECT_TRUE(m.errors().empty()) << (m.errors().empty() ? "" : m.errors().front());
        return writePack(m, dir.path(), 4);
    }
    std::string file(const std::string& rel) const { return dir.path() + rel; }
    test::TempDir dir;
};

TEST_F(StandInPackTest, WritesEveryKindOfFileTheGameReads) {
    const PackReport r = write(manifestText("#7a5230a8", true));
    for (const std::string& p : r.problems) ADD_FAILURE() << p;

    auto dirt = engine::image::decode(file("108/spa/dirt.png"));
    ASSERT_TRUE(dirt);
    EXPECT_EQ(dirt->width(), 120);
    EXPECT_EQ(dirt->height(), 60);
    auto loading = engine::image::decode(file("loadings/TAVRIK/portrait/640x960.jpg"));
    ASSERT_TRUE(loading) << "a .jpg name gets a JPEG";
    EXPECT_EQ(loading->width(), 64);

    auto& cache = engine::TextureCache::instance();
    // The caches are shared by the whole process, so relative names are sent to this test's folder
    // only for a while. The lambda holds `this` and has to be unset before the fixture is gone.
    cache.setResolver([this](const std::string& p) { return p.starts_with("/") ? p : file(p); });
    auto& frames = engine::SpriteFrameCache::instance();
    EXPECT_TRUE(frames.addSpriteFramesWithFile("108/spa/brow2.plist", "108/spa/brow2.png"));
    // The sheet's "8-%d.png" with [1, 4] stands for 8-1.png to 8-4.png, the names asked for here.
    for (int i = 1; i <= 4; ++i) {
        auto frame = frames.getSpriteFrameByName("8-" + std::to_string(i) + ".png");
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->getRect().size, engine::Size(80, 40));
    }
    frames.removeSpriteFramesFromFile("108/spa/brow2.plist");
    cache.removeAllTextures();
    cache.setResolver(nullptr);

    auto emitter = engine::ParticleSystem::create(file("particles/shower.plist"));
    EXPECT_TRUE(emitter->isLoaded());
    EXPECT_EQ(emitter->getTotalParticles(), 40);

    // The picture, sheet and emitter checks stand above this skip, so they run even where the
    // sound tools are missing.
    if (!soundToolsInstalled()) GTEST_SKIP() << "espeak-ng, sox or ffmpeg missing (cmake/install-deps.sh installs them)";
    for (const char* sound : {"sfx/108/spa/13-Great!.mp3", "sfx/common/share close.m4a", "sfx/bgs/135.wav"})
        EXPECT_GT(fs::file_size(file(sound)), 500u) << sound;
    // What each file is made in is the one its name asks for.
    std::ifstream m4a(file("sfx/common/share close.m4a"), std::ios::binary);
    // In an MP4-family file the first four bytes are a box size and the next four its type, so
    // "ftyp" stands at offset 4. The buffer starts as zeros, so a missing or short file fails the
    // check.
    std::string head(12, '\0');
    m4a.read(head.data(), 12);
    EXPECT_EQ(head.substr(4, 4), "ftyp");
}

TEST_F(StandInPackTest, ASecondRunRedoesOnlyWhatChangedAndDropsWhatIsGone) {
    const PackReport first = write(manifestText("#7a5230a8", true));
    ASSERT_TRUE(first.problems.empty() || !soundToolsInstalled());
    // The first run's own count is the baseline, so the comparison does not depend on how many
    // sounds this machine could make.
    const int files = first.made;
    EXPECT_EQ(first.kept, 0);

    const PackReport again = write(manifestText("#7a5230a8", true));
    EXPECT_EQ(again.made, 0);
    EXPECT_EQ(again.kept, files);

    const auto before = fs::last_write_time(file("108/spa/mole.png"));
    const std::string oldDirt = test::readFile(file("108/spa/dirt.png"));
    const PackReport changed = write(manifestText("#336699a8", false));
    EXPECT_EQ(changed.made, 1) << "the dirt only";
    EXPECT_EQ(changed.removed, 1) << "the mole left the manifest";
    EXPECT_FALSE(fs::exists(file("108/spa/mole.png")));
    // Only "not earlier" is asked, since file times can be too coarse to tell two quick writes
    // apart. The comparison of the bytes below is what proves a new file.
    EXPECT_LE(before, fs::last_write_time(file("108/spa/dirt.png")));
    EXPECT_NE(test::readFile(file("108/spa/dirt.png")), oldDirt) << "the dirt is made again in its new colour";

    // The manifest is the same as in the run before, so a run that went by the index alone would
    // find nothing to do.
    fs::remove(file("108/spa/dirt.png"));
    EXPECT_EQ(write(manifestText("#336699a8", false)).made, 1) << "a file removed behind its back is made again";
}

TEST_F(StandInPackTest, ASoundThatCannotBeMadeIsNamedAndTheRestStillAre) {
    if (!soundToolsInstalled()) GTEST_SKIP() << "espeak-ng, sox or ffmpeg missing";
    // With this waveform sox starts and then fails by itself, which is a different case from a
    // tool that is not installed.
    const PackReport r = write(manifestText("#7a5230a8", true, "synth 0.1 nosuchwave 440"));
    // Fatal, because the next line takes front() of the list.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems.front().find("sfx/broken.mp3: sox failed"), std::string::npos) << r.problems.front();
    EXPECT_FALSE(fs::exists(file("sfx/broken.mp3")));
    EXPECT_TRUE(fs::exists(file("sfx/108/spa/13-Great!.mp3")));
    // Not in the index, so the next run tries it again.
    EXPECT_EQ(write(manifestText("#7a5230a8", true, "synth 0.1 nosuchwave 440")).problems.size(), 1u);
}

TEST(StandInPackWriteTest, AFileTheDiskRefusesIsNamedAndTheOldOneKept) {
    // Text and pictures alike, and the index, at each step a full disk can fail.
    const Manifest m = Manifest::parse(R"({"pictures": [{"path": "108/spa/dirt.png", "kind": "overlay", "size": [12, 6]}],
        "sheets": [{"path": "108/spa/brow2.plist", "texture": "108/spa/brow2.png", "frames": "8-%d.png", "frameEach": [1, 2],
                    "kind": "tool", "size": [8, 4]}],
        "emitters": [{"path": "particles/shower.plist", "keys": {"maxParticles": 40}}]})");
    // The message is evaluated only when the check fails, and then there is a first error to show.
    ASSERT_TRUE(m.errors().empty()) << m.errors().front();
    for (const char* name : {"particles/shower.plist", "108/spa/brow2.plist", "108/spa/dirt.png", ".standins-index.json"}) {
        for (auto step : {test::WriteFaults::Step::Write, test::WriteFaults::Step::Close}) {
            SCOPED_TRACE(std::string(name) + (step == test::WriteFaults::Step::Write ? " at a write" : " at the close"));
            test::TempDir dir;
            ASSERT_GT(writePack(m, dir.path(), 2).made, 0);
            // An index that knows nothing: every file is made again.
            std::ofstream(dir.path() + engine::standin::kIndexFile) << "{}";
            // Read after the index has been replaced: for the index itself the content to keep is
            // "{}", for the other names it is what the first run wrote.
            const std::string old = test::readFile(dir.path() + name);
            PackReport r;
            {
                // The write goes to a temporary named after the file, beside it.
                test::WriteFaults full(fs::path(name).filename().string(), step);
                r = writePack(m, dir.path(), 2);
                // Proves the fault was really hit; without this the case could pass on a run in
                // which no write failed.
                EXPECT_GT(full.failed(), 0);
            }
            bool named = false;
            for (const std::string& p : r.problems) named = named || p.starts_with(std::string(name) + ": ");
            EXPECT_TRUE(named) << "the file the disk refused is reported";
            EXPECT_EQ(test::readFile(dir.path() + name), old);
        }
    }
}

}  // namespace
