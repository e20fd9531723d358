// Runs the real player binary headless, as CI's smoke run does, and once in a window of
// SDL's dummy video driver.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/Canvas.h"
#include "engine/render/ImageCodec.h"
#include "tests/support/SoundFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlayerRunTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("player-run-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    struct Result {
        int exitCode = -1;
        std::string output;  // stdout and stderr
        std::vector<json> trace;
    };

    // Runs the player with `args` (plus the trace, writable folder and asset folder) in `env`.
    Result run(const std::string& script, const std::string& args, const std::string& env = "") {
        return runFrom(dir_,
                       script, "--writable '" + (dir_ / "writable").string() +
                                   "' --assets '" PARLOUR_SOURCE_DIR "/assets' " + args,
                       env);
    }

    // Runs the player from `workingDir` with `args` and nothing else but the script and the
    // trace: every other option at its default, as a newcomer runs it.
    Result runFrom(const fs::path& workingDir, const std::string& script, const std::string& args,
                   const std::string& env = "") {
        fs::path scriptFile = dir_ / "script.txt", traceFile = dir_ / "trace.jsonl", out = dir_ / "output.txt";
        std::ofstream(scriptFile) << script;
        std::string cmd = "cd '" + workingDir.string() + "' && " + env + " '" + binary_ + "' --script '" +
                          scriptFile.string() + "' --trace '" + traceFile.string() + "' " + args + " >'" +
                          out.string() + "' 2>&1";
        Result r;
        int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = readFile(out);
        std::istringstream lines(readFile(traceFile));
        std::string line;
        while (std::getline(lines, line)) {
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            if (!j.is_discarded()) r.trace.push_back(j);
        }
        return r;
    }

    static std::vector<json> ofKind(const Result& r, const std::string& kind) {
        std::vector<json> out;
        for (auto& j : r.trace)
            if (j.value("kind", "") == kind) out.push_back(j);
        return out;
    }

    // Runs the player whose writes to files whose path contains `pathPart` fail as on a full
    // disk: at `step` (write, sync or close), after the first `spared` of them.
    Result runOnAFullDisk(const std::string& script, const std::string& args, const std::string& pathPart,
                          int spared = 0, const std::string& step = "write") {
        binary_ = PARLOUR_FAULTY_PLAYER_BIN;
        Result r = run(script, "--standins '" PARLOUR_STANDINS_DIR "' " + args,
                       "PARLOUR_TEST_WRITE_FAULT='" + pathPart + ":" + std::to_string(spared) + ":" + step + "'");
        binary_ = PARLOUR_PLAYER_BIN;
        return r;
    }

    // How many lines of the output begin with "player:".
    static int playerLines(const Result& r) {
        std::istringstream lines(r.output);
        int n = 0;
        for (std::string line; std::getline(lines, line);) n += line.starts_with("player:");
        return n;
    }

    fs::path dir_;
    std::string binary_ = PARLOUR_PLAYER_BIN;
};

TEST_F(PlayerRunTest, ScriptedRunWritesScreenshotAndTrace) {
    fs::path shot = dir_ / "shot.png";
    Result r = run("# smoke run\n"
                   "wait 0.5\n"
                   "tap 320 480\n"
                   "drag 100 100 500 300 0.5\n"
                   "shake\n"
                   "screenshot " + shot.string() + "\n"
                   "wait 1\n",
                   "--headless");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::string why;
    auto picture = engine::image::decode(shot.string(), &why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 960);
    // Something was drawn: not one flat colour.
    const std::uint32_t* px = picture->pixels();
    bool varied = false;
    for (int i = 1; i < picture->width() * picture->height() && !varied; ++i) varied = px[i] != px[0];
    EXPECT_TRUE(varied);

    ASSERT_FALSE(r.trace.empty());
    double last = 0;
    for (auto& j : r.trace) {
        ASSERT_TRUE(j.contains("t") && j["t"].is_number()) << j;
        ASSERT_TRUE(j.contains("kind") && j["kind"].is_string()) << j;
        EXPECT_GE(j["t"].get<double>(), last) << j;
        last = j["t"].get<double>();
    }
    const json& end = r.trace.back();
    EXPECT_EQ(end["kind"], "end");
    EXPECT_EQ(end["frames"], 30 + 3 + 30 + 60);
    EXPECT_EQ(end["error"], false);
    EXPECT_NEAR(end["t"].get<double>(), 123.0 / 60, 1e-3);

    auto touches = ofKind(r, "touch");
    ASSERT_EQ(touches.size(), 2u + 1 + 30 + 1);
    EXPECT_EQ(touches[0]["type"], "began");
    EXPECT_EQ(touches[0]["x"], 320);
    EXPECT_EQ(touches[0]["y"], 480);
    EXPECT_TRUE(touches[0].contains("answer"));
    EXPECT_NEAR(touches[0]["t"].get<double>(), 0.5, 1e-3);
    EXPECT_EQ(touches[1]["type"], "ended");
    EXPECT_FALSE(touches[1].contains("answer"));
    EXPECT_NEAR(touches[1]["t"].get<double>(), 0.55, 1e-3);
    EXPECT_EQ(touches[2]["type"], "began");
    EXPECT_EQ(touches[32]["type"], "moved");
    EXPECT_EQ(touches[32]["x"], 500);
    EXPECT_EQ(touches[32]["y"], 300);
    EXPECT_EQ(touches[33]["type"], "ended");

    auto scenes = ofKind(r, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0]["op"], "run");
    EXPECT_TRUE(scenes[0]["name"].is_string());

    bool loggedShot = false;
    for (auto& j : ofKind(r, "log")) loggedShot |= j["text"] == "screenshot " + shot.string();
    EXPECT_TRUE(loggedShot);
}

// The trace's log lines, in order.
std::vector<std::string> logTexts(const std::vector<json>& logs) {
    std::vector<std::string> out;
    for (auto& j : logs) out.push_back(j.value("text", ""));
    return out;
}

TEST_F(PlayerRunTest, ScriptedAdvertsPauseTheGameAndMendTheTouchTheyInterrupt) {
    Result r = run("wait 2\n"
                   "down 20 20\n"
                   "ad interstitialDidShow\n"
                   "wait 0.5\n"
                   "ad interstitialDidDismiss\n"
                   "up 20 20\n"
                   "ad newsblastDidClickOK\n",
                   "--headless");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<json> adverts;
    for (auto& j : r.trace) {
        const std::string text = j.value("text", "");
        if (text.starts_with("++++++") || j.value("call", "").ends_with("Game")) adverts.push_back(j);
    }
    std::vector<std::string> seen;
    for (auto& j : adverts) seen.push_back(j.value("kind", "") == "host" ? j.value("call", "") : j.value("text", ""));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "++++++ AdsPopupManager event: interstitialDidShow ++++++",
                        "pauseGame",
                        "++++++ AdsPopupManager event: interstitialDidDismiss ++++++",
                        "resumeGame",
                        "++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++",
                        "++++++ AdsPopupManager event: newsblastDidClickOK ++++++",
                        "resumeGame",
                        "++++++ global touch intercepted flag set after interstitial ads / news blast dismissed ++++++",
                    }));
    ASSERT_EQ(adverts.size(), 8u);
    EXPECT_NEAR(adverts[2]["t"].get<double>(), adverts[0]["t"].get<double>(), 1e-6) << "no game time passes while paused";
}

TEST_F(PlayerRunTest, FingerThatComesDownAgainWithoutAnEndIsServed) {
    Result r = run("wait 2\ndown 20 20\ndown 30 30\nup 30 30\n", "--headless");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto touches = ofKind(r, "touch");
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0]["answer"], true);
    EXPECT_EQ(touches[1]["answer"], true) << "the lost touch is cancelled, not left to lock the scene";
    const auto logs = logTexts(ofKind(r, "log"));
    EXPECT_NE(std::find(logs.begin(), logs.end(), "touch 0 began again before it ended: the earlier one is cancelled"),
              logs.end());
}

// A real pack wins file by file; what it lacks comes from the stand-in pack built beside the
// player; a name neither has is a labelled box, never a blank.
TEST_F(PlayerRunTest, StandInsFillWhatTheAssetsLackFileByFile) {
    const fs::path assets = dir_ / "pack";
    fs::create_directories(assets / "home");
    engine::Canvas magenta(130, 130);
    magenta.clear({255, 0, 255, 255});
    ASSERT_TRUE(engine::image::encode(magenta.pixels(), 130, 130, magenta.stride(), (assets / "home/2.png").string(),
                                      engine::ImageFormat::PNG));
    auto colourAt = [](const fs::path& shot, int x, int yFromBottom) {
        auto picture = engine::image::decode(shot.string());
        EXPECT_TRUE(picture);
        if (!picture) return engine::Color4B{};
        engine::Canvas view(picture->pixels(), picture->width(), picture->height(), picture->stride());
        return view.colorAt(x, picture->height() - 1 - yFromBottom);
    };
    auto logged = [&](const Result& r, const std::string& text) {
        for (auto& j : ofKind(r, "log"))
            if (j["text"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    };

    const fs::path shot = dir_ / "home.png";
    Result r = run("wait 3\nscreenshot " + shot.string() + "\n", "--headless --assets '" + assets.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(logged(r, "stand-ins for files missing from the assets: "));
    EXPECT_FALSE(logged(r, "missing picture")) << "every picture of the home screen has its stand-in";
    const engine::Color4B play = colourAt(shot, 280 + 65, 280 + 65);
    EXPECT_EQ(std::tie(play.r, play.g, play.b), std::make_tuple(255, 0, 255)) << "the real play button";
    const engine::Color4B logo = colourAt(shot, 80, 744 + 73);
    EXPECT_EQ(std::tie(logo.r, logo.g, logo.b), std::make_tuple(255, 255, 255)) << "the stand-in logo card";

    const fs::path bare = dir_ / "bare.png";
    Result none = run("wait 3\nscreenshot " + bare.string() + "\n",
                      "--headless --assets '" + assets.string() + "' --standins '" + (dir_ / "no-pack").string() + "'");
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_TRUE(logged(none, "no stand-in pack in "));
    EXPECT_TRUE(logged(none, "missing picture: home/1.png"));
    const engine::Color4B box = colourAt(bare, 80, 744 + 73);
    EXPECT_EQ(box.a, 255);
    EXPECT_GT(box.r, 200) << "a labelled box where the logo would be";
}

// A pack whose one file is a hostile sound, at a name the game preloads: the run goes on in
// silence, says once which file and why, and stays small, headless and with a sound device.
TEST_F(PlayerRunTest, AHostileSoundInThePackIsSilentAndNamed) {
    const std::string aac = test::aacStereoThenMono((dir_ / "scratch.aac").string());
    ASSERT_FALSE(aac.empty()) << "the codec library has no AAC encoder";
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;  // empty: it plays
        std::string sound = "sfx/common/arrow.mp3";  // an effect the game preloads
    };
    const std::string bomb = test::wavWithListClaiming(0x60000000u);
    const std::vector<Case> cases = {
        {"list-bomb", bomb, "its LIST chunk claims 1610612736 bytes, more than the file's " + std::to_string(bomb.size())},
        {"long-silence", test::silentMp3(432), "more than 64 MB of decoded sound"},
        {"layout-switch", aac, ""},
        {"damaged-tag", test::mp3WithDamagedTag(), "", "sfx/bgs/Home+Map - BG Music.mp3"},  // the first music
    };
    for (const Case& c : cases) {
        const std::string& sound = c.sound;
        const fs::path assets = dir_ / c.name;
        fs::create_directories((assets / sound).parent_path());
        std::ofstream(assets / sound, std::ios::binary) << c.bytes;
        for (std::string mode : {"--headless", ""}) {
            SCOPED_TRACE(std::string(c.name) + (mode.empty() ? " in a window" : " headless"));
            Result r = run("wait 1\n", mode + " --assets '" + assets.string() + "'",
                           mode.empty() ? "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy" : "");
            ASSERT_EQ(r.exitCode, 0) << r.output;
            std::vector<std::string> named;
            for (auto& text : logTexts(ofKind(r, "log")))
                if (text.find(sound) != std::string::npos) named.push_back(text);
            if (c.why.empty()) {
                EXPECT_TRUE(named.empty()) << named.front();
            } else {
                EXPECT_EQ(named, std::vector<std::string>{"Audio: cannot load " + sound + ": " + c.why});
            }
        }
    }
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 300 * 1024) << "kilobytes at the largest run's peak";
}

// The window draws each frame only where it changed; its screenshot, taken on the map after
// the loading scene, is the headless run's full drawing.
TEST_F(PlayerRunTest, WindowedRunShowsTheFramesAHeadlessRunDraws) {
    auto with = [](const std::string& shot) { return "wait 0.3\ntap 330 330\nwait 1.5\nscreenshot " + shot + "\n"; };
    fs::path windowed = dir_ / "windowed.png", headless = dir_ / "headless.png";
    Result w = run(with(windowed.string()), "", "SDL_VIDEODRIVER=dummy");
    ASSERT_EQ(w.exitCode, 0) << w.output;
    EXPECT_EQ(w.trace.back()["frames"], 18 + 3 + 90);
    Result h = run(with(headless.string()), "--headless --writable '" + (dir_ / "writable2").string() + "'");
    ASSERT_EQ(h.exitCode, 0) << h.output;
    std::string a = readFile(windowed), b = readFile(headless);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the windowed run's screenshot differs from the headless one";
}

// A screenshot draws the frame's changed boxes; the window must be sent them as well. A tool
// picked up and moved just before the screenshot, then held still, shows where it was moved
// to in the window's last frame, as in a run without the screenshot. (SDL's dummy driver
// saves every frame the window is sent as a numbered BMP in the working folder.)
TEST_F(PlayerRunTest, AScreenshotLeavesTheWindowShowingWhatChanged) {
    const std::string toSpa = "wait 2.5\ntap 330 330\nwait 3\ntap 270 85\nwait 9.2\ntap 20 600\nwait 1\n"
                              "down 100 130\nwait 0.2\nmove 300 400\n";
    auto lastWindowFrame = [&](const std::string& name, const std::string& shot) {
        const fs::path folder = dir_ / name;
        fs::create_directories(folder);
        Result r = runFrom(folder, toSpa + shot + "wait 0.3\n", "",
                           "SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        fs::path last;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".bmp" && entry.path().filename() > last.filename()) last = entry.path();
        return last.empty() ? std::string() : readFile(last);
    };
    const std::string with = lastWindowFrame("with", "screenshot shot.png\n");
    const std::string without = lastWindowFrame("without", "");
    ASSERT_FALSE(without.empty()) << "the dummy driver saved no frame";
    EXPECT_TRUE(with == without) << "the window kept the tool where it was before the screenshot";
}

TEST_F(PlayerRunTest, FrameLimitEndsTheRunFirst) {
    Result r = run("wait 10\n", "--headless --frames 5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back()["frames"], 5);
    EXPECT_EQ(r.trace.back()["error"], false);
}

TEST_F(PlayerRunTest, MalformedScriptStopsBeforeAnythingHappens) {
    Result r = run("wait 1\njump 3 4\n", "--headless");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("script line 2: unknown command 'jump'"), std::string::npos) << r.output;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back()["kind"], "end");
    EXPECT_EQ(r.trace.back()["frames"], 0);
    EXPECT_EQ(r.trace.back()["error"], true);
    EXPECT_TRUE(ofKind(r, "scene").empty());  // the game never started
}

TEST_F(PlayerRunTest, FailingCommandEndsTheRunOnAnError) {
    Result r = run("wait 0.1\nanswer\nwait 5\n", "--headless");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("script line 2:"), std::string::npos) << r.output;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back()["frames"], 6);
    EXPECT_EQ(r.trace.back()["error"], true);
}

// A trace that cannot be written whole (the disk fills during the run, or at its end when the
// file is flushed and closed) ends the run on an error, said once.
TEST_F(PlayerRunTest, ATraceThatCannotBeWrittenEndsTheRunOnAnError) {
    struct Case {
        const char* what;
        int spared;
        const char* step;
        const char* reason;
        bool ended;  // whether the end line reached the file
    };
    const Case cases[] = {
        {"a line in the middle", 12, "write", "write: No space left on device", false},
        {"the flush at the end", 0, "sync", "fsync: No space left on device", true},
        {"the close", 0, "close", "close: No space left on device", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = runOnAFullDisk("wait 0.5\ntap 320 480\nwait 3\n", "--headless", "trace.jsonl", c.spared, c.step);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(playerLines(r), 1) << r.output;
        EXPECT_NE(r.output.find("player: cannot write the trace '" + (dir_ / "trace.jsonl").string() + "': " +
                                c.reason),
                  std::string::npos)
            << r.output;
        ASSERT_FALSE(r.trace.empty());
        EXPECT_EQ(r.trace.back()["kind"] == "end", c.ended);
        if (!c.ended) {
            EXPECT_EQ(r.trace.size(), static_cast<size_t>(c.spared));
        }
    }
}

// A screenshot that cannot be written ends the run on an error said once, and leaves the
// picture that was there.
TEST_F(PlayerRunTest, AScreenshotThatCannotBeWrittenEndsTheRunSayingSoOnce) {
    const fs::path shot = dir_ / "shot.png";
    std::ofstream(shot) << "the screenshot before";
    Result full = runOnAFullDisk("wait 0.5\nscreenshot " + shot.string() + "\nwait 1\n", "--headless", "shot.png");
    Result nowhere = run("wait 0.5\nscreenshot " + (dir_ / "no" / "shot.png").string() + "\nwait 1\n", "--headless");
    for (const Result* r : {&full, &nowhere}) {
        EXPECT_EQ(r->exitCode, 1) << r->output;
        EXPECT_EQ(playerLines(*r), 1) << r->output;
        EXPECT_NE(r->output.find("player: script line 2: cannot write the screenshot"), std::string::npos)
            << r->output;
        ASSERT_FALSE(r->trace.empty());
        EXPECT_EQ(r->trace.back()["error"], true);
        EXPECT_EQ(r->trace.back()["frames"], 30);
    }
    EXPECT_NE(full.output.find("No space left on device"), std::string::npos) << full.output;
    EXPECT_EQ(readFile(shot), "the screenshot before");
}

TEST_F(PlayerRunTest, NoDisplayWithoutHeadlessSaysHowToRun) {
    Result r = run("wait 1\n", "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// Taps that lead from the home scene through the first patient's three stages to a saved photo
// (small phone, no art pack: every picture a labelled stand-in of its own size).
constexpr const char* kFirstPatientToAPhoto =
    "wait 2.5\n"
    "tap 330 330\n"  // play
    "wait 3\n"
    "tap 270 85\n"  // map node 1
    "wait 9.2\n"
    "tap 20 600\n"  // past the story card
    "wait 1\n"
    "tap 580 800\n"  // spa bench: next page
    "wait 1\n"
    "tap 580 800\n"  // next page
    "wait 1\n"
    "tap 580 800\n"  // done
    "wait 4\n"
    "tap 580 800\n"  // makeup: next
    "wait 4\n"
    "tap 70 70\n"  // show: save
    "wait 1\n"
    "tap 507 80\n"  // the save popup's own save button
    "wait 1\n"
    "answer\n"
    "wait 0.5\n";

// The way `make play` runs: the default writable folder, relative to wherever the player was
// started. The progress stored by one run is there for the next, and the photo is saved.
TEST_F(PlayerRunTest, ADefaultRunFromAnyFolderKeepsProgressAndSavesThePhoto) {
    const fs::path cwd = dir_ / "somewhere";
    fs::create_directories(cwd);
    Result first = runFrom(cwd, kFirstPatientToAPhoto, "--headless");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto stores = ofKind(first, "store");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]["key"], "STEP");
    EXPECT_EQ(stores[0]["value"], "1");
    EXPECT_EQ(stores[0]["ok"], true);
    bool saved = false;
    for (auto& j : ofKind(first, "host"))
        saved |= j["call"] == "messageBox" && j["args"].at(0) == "Photo Saved!";
    EXPECT_TRUE(saved) << "the save popup never said Photo Saved!";
    EXPECT_TRUE(fs::is_regular_file(cwd / "writable" / "album" / "screenshot.jpg")) << "the album copy is named after what it holds";
    EXPECT_TRUE(fs::is_regular_file(cwd / "writable" / "screenshot.png")) << "the game names its own file";
    EXPECT_TRUE(fs::is_regular_file(cwd / "writable" / "UserDefault.json"));

    // Node 2 opens only for a stored step of 1 or more.
    Result second = runFrom(cwd, "wait 2.5\ntap 330 330\nwait 3\ntap 385 215\nwait 2\n", "--headless");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    stores = ofKind(second, "store");
    ASSERT_EQ(stores.size(), 1u) << "node 2 was closed: the stored step did not survive the run";
    EXPECT_EQ(stores[0]["value"], "2");
    EXPECT_EQ(stores[0]["ok"], true);
    EXPECT_EQ(ofKind(second, "scene").back()["name"], "scene_spa114");
}

// The photo saved from the show scene on a full writable folder: the game says nothing was
// saved, and keeps the save popup open.
TEST_F(PlayerRunTest, APhotoSavedOnAFullDiskIsNotReportedAsSaved) {
    std::string script = kFirstPatientToAPhoto;
    script.erase(script.find("answer\n"));  // no message box comes up to be answered
    Result r = runOnAFullDisk(script, "--headless", "/writable/");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bool saved = false, refused = false;
    for (auto& j : ofKind(r, "host")) saved |= j["call"] == "messageBox";
    for (auto& j : ofKind(r, "log"))
        refused |= j["text"] == "save photo: the picture could not be written, nothing handed to the album";
    EXPECT_FALSE(saved) << "a message box came up";
    EXPECT_TRUE(refused);
    EXPECT_FALSE(fs::exists(dir_ / "writable" / "album"));
    EXPECT_FALSE(fs::exists(dir_ / "writable" / "screenshot.png"));
}

// A store that cannot be written (here the writable folder's place is taken by a plain file)
// is no reason to stop playing, but the trace says the value did not reach the disk.
TEST_F(PlayerRunTest, AFailedStoreWriteShowsInTheTrace) {
    std::ofstream(dir_ / "taken") << "a file where the writable folder should be";
    Result r = run("wait 2.5\ntap 330 330\nwait 3\ntap 270 85\nwait 1\n",
                   "--headless --writable '" + (dir_ / "taken" / "writable").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto stores = ofKind(r, "store");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]["key"], "STEP");
    EXPECT_EQ(stores[0]["ok"], false);
    EXPECT_EQ(r.trace.back()["error"], false);
}

// Start-up stops at a malformed configuration: the run ends there, failed, and says why.
TEST_F(PlayerRunTest, AMalformedConfigurationEndsTheRunOnAnError) {
    fs::create_directories(dir_ / "pack");
    std::ofstream(dir_ / "pack" / "app.csv") << "key,value\nappstore id,\"12345\n";
    Result r = runFrom(dir_, "wait 5\n", "--headless --assets pack");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("start-up stopped on an error"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("in line 2 of app.csv"), std::string::npos) << r.output;
    ASSERT_FALSE(r.trace.empty());
    const json& end = r.trace.back();
    EXPECT_EQ(end["kind"], "end");
    EXPECT_EQ(end["error"], true);
    EXPECT_EQ(end["frames"], 0);
    EXPECT_NE(end.value("reason", "").find("in line 2 of app.csv"), std::string::npos) << end;
    EXPECT_TRUE(ofKind(r, "scene").empty()) << "no scene runs after start-up stopped";
    bool logged = false;
    for (auto& j : ofKind(r, "log")) logged |= j["text"].get<std::string>().starts_with("SCRIPT ERROR: ConfigCSV:");
    EXPECT_TRUE(logged);
}

// Without --feed nothing is fetched and one line says so, however long a More Games button
// waits; with it, the feed is asked for at that address.
TEST_F(PlayerRunTest, TheFeedIsFetchedOnlyFromTheAddressGiven) {
    auto feedCalls = [](const Result& r) {
        std::vector<json> gets;
        for (auto& j : ofKind(r, "host"))
            if (j["call"] == "httpGet") gets.push_back(j["args"]);
        return gets;
    };
    Result none = run("wait 10\n", "--headless");
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_TRUE(feedCalls(none).empty());
    int told = 0;
    for (auto& j : ofKind(none, "log")) told += j["text"] == "More Games: no feed address is set; nothing is fetched.";
    EXPECT_EQ(told, 1);

    Result given = run("wait 1\n", "--headless --feed 'http://127.0.0.1:9/list?app=7'");
    ASSERT_EQ(given.exitCode, 0) << given.output;
    auto gets = feedCalls(given);
    ASSERT_FALSE(gets.empty());
    EXPECT_EQ(gets[0], json::array({"http://127.0.0.1:9/list?app=7&format=json"}));
}

TEST_F(PlayerRunTest, BadOptionIsNamed) {
    Result r = run("wait 1\n", "--headless --device phablet");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--device"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("phablet"), std::string::npos) << r.output;
}

}  // namespace
