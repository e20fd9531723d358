/*
 * Writes events through a Trace into a string stream, parses each line back as JSON and compares
 * the fields. A settable clock supplies the time stamp, so the expected values are exact. Calls
 * made inside a touch callback must come out after the touch's own line, and an end line closes
 * the trace to later calls. Scene changes arrive through a static hook that must be attached
 * first, and sounds through traceAudioEvent, fed either by a recorder's listener or by a
 * TracedAudio wrapper.
 */
#include "player/Trace.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/RecordingAudio.h"
#include "player/TracedAudio.h"

namespace {

using nlohmann::json;
using player::Trace;

// Members are built in the order they are declared, so the stream must stand before the trace that
// writes to it. In reverse order they are destroyed, which keeps the stream alive longer than the
// trace.
struct TraceFixture : testing::Test {
    std::ostringstream out;
    Trace trace{out};
    double now = 0;

    // The clock captures this and reads now when the trace asks for the time, so a test sets now
    // before the calls it wants stamped.
    void SetUp() override { trace.setClock([this] { return now; }); }

    // Parses the whole output anew on each call. json::parse throws on a line that is not valid
    // JSON, so a record broken over two lines fails the test here.
    std::vector<json> lines() const {
        std::vector<json> v;
        std::istringstream in(out.str());
        std::string line;
        while (std::getline(in, line)) v.push_back(json::parse(line));
        return v;
    }
    // Comparing full key sets catches an extra field as well as a missing one.
    static std::set<std::string> keys(const json& j) {
        std::set<std::string> k;
        for (auto& [key, value] : j.items()) k.insert(key);
        return k;
    }
};

using TraceTest = TraceFixture;

TEST_F(TraceTest, EachKindCarriesItsFields) {
    now = 0.55;  // a sum of frames, printed as it reads
    trace.log("hello \"quoted\"\nsecond line");
    trace.effectPlay("sfx/a.mp3", 7, true);
    trace.effectStop(7);
    trace.effectStopAll();
    trace.music("play", "bgm.mp3");
    trace.host("openURL", {"https://example.invalid/x"});
    trace.scene("replace", "scene_map");
    trace.touch("began", 1.5f, 2.25f, [] { return true; });
    trace.touch("moved", 3, 4, [] { return true; });
    trace.store("STEP", "3", true);
    trace.end(42, false);

    // Parsed objects keep their keys sorted, which hides the order they were written in. That is
    // why the check that t and kind come first reads the raw text instead.
    auto v = lines();
    ASSERT_EQ(v.size(), 11u);
    using Keys = std::set<std::string>;
    // The two touches differ: "began" carries an answer while "moved" does not, although both
    // callbacks return true.
    const Keys expected[] = {
        {"t", "kind", "text"},
        {"t", "kind", "op", "file", "id", "loop"},
        {"t", "kind", "op", "id"},
        {"t", "kind", "op"},
        {"t", "kind", "op", "file"},
        {"t", "kind", "call", "args"},
        {"t", "kind", "op", "name"},
        {"t", "kind", "type", "x", "y", "answer"},
        {"t", "kind", "type", "x", "y"},
        {"t", "kind", "key", "value", "ok"},
        {"t", "kind", "frames", "error"},
    };
    const char* kinds[] = {"log", "effect", "effect", "effect", "music", "host", "scene", "touch", "touch", "store", "end"};
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(keys(v[i]), expected[i]) << v[i];
        EXPECT_EQ(v[i]["kind"], kinds[i]);
        EXPECT_EQ(v[i]["t"].get<double>(), 0.55);
    }
    // t and kind lead each line, for people reading it.
    EXPECT_EQ(out.str().rfind("{\"t\":0.55,\"kind\":\"log\"", 0), 0u) << out.str();

    EXPECT_EQ(v[0]["text"], "hello \"quoted\"\nsecond line");
    EXPECT_EQ(v[1]["op"], "play");
    EXPECT_EQ(v[1]["file"], "sfx/a.mp3");
    EXPECT_EQ(v[1]["id"], 7);
    EXPECT_EQ(v[1]["loop"], true);
    EXPECT_EQ(v[2]["op"], "stop");
    EXPECT_EQ(v[3]["op"], "stopAll");
    EXPECT_EQ(v[5]["args"], json::array({"https://example.invalid/x"}));
    EXPECT_EQ(v[6]["name"], "scene_map");
    EXPECT_EQ(v[7]["x"], 1.5);
    EXPECT_EQ(v[7]["y"], 2.25);
    EXPECT_EQ(v[7]["answer"], true);
    EXPECT_EQ(v[9]["value"], "3");
    EXPECT_EQ(v[10]["frames"], 42);
    EXPECT_EQ(v[10]["error"], false);
}

TEST_F(TraceTest, WhatATouchCausesFollowsItsLine) {
    // The touch line holds the callback's result, known only once the callback has returned, yet
    // it must stand before the lines logged inside. Those have to wait until the touch is written.
    bool answer = trace.touch("began", 10, 20, [&] {
        trace.log("button pressed");
        trace.effectPlay("click.mp3", 1, false);
        return false;
    });
    EXPECT_FALSE(answer);
    auto v = lines();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]["kind"], "touch");
    EXPECT_EQ(v[0]["answer"], false);
    EXPECT_EQ(v[1]["text"], "button pressed");
    EXPECT_EQ(v[2]["kind"], "effect");
}

TEST_F(TraceTest, AFailedWriteAndWhyARunFailedAreOnTheirLines) {
    trace.store("STEP", "2", false);
    trace.end(7, true, "start-up stopped on an error: bad app.csv");
    auto v = lines();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]["ok"], false);
    // The reason field is there because one was given; the end line in the first test, written
    // without one, has only frames and error.
    EXPECT_EQ(keys(v[1]), (std::set<std::string>{"t", "kind", "frames", "error", "reason"}));
    EXPECT_EQ(v[1]["reason"], "start-up stopped on an error: bad app.csv");
}

TEST_F(TraceTest, NothingFollowsTheEndLine) {
    trace.end(3, true);
    trace.log("late");
    // A second end is dropped too, so the line that remains still has error true from the first
    // call.
    trace.end(4, false);
    auto v = lines();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]["error"], true);
}

TEST_F(TraceTest, SceneHookReachesTheAttachedTraceOnly) {
    Trace::sceneChanged("run", "scene_home");  // none attached: nothing happens
    trace.attachSceneHook();
    Trace::sceneChanged("replace", "scene_map");
    trace.detachSceneHook();
    Trace::sceneChanged("replace", "scene_spa108");
    auto v = lines();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]["op"], "replace");
    EXPECT_EQ(v[0]["name"], "scene_map");
}

TEST_F(TraceTest, DestroyedTraceLeavesTheSceneHookEmpty) {
    {
        std::ostringstream other;
        Trace t(other);
        t.attachSceneHook();
    }
    // The inner block has ended, so t is gone without a call to detachSceneHook. Its destructor
    // has to clear the static listener, or this call would use a dead object.
    Trace::sceneChanged("run", "scene_home");  // must not reach the dead trace
    EXPECT_FALSE(Trace::sceneListener());
}

TEST_F(TraceTest, SoundEventsFromEitherBackendReadTheSame) {
    // The windowed backend is wrapped; the recorder reports through its listener.
    engine::RecordingAudio recorder;
    // The two backends are tapped differently: the recorder calls an added listener, while
    // TracedAudio owns another backend and calls the function it was given. Both end in
    // traceAudioEvent, each with its own trace.
    int listener = recorder.addListener([this](const engine::AudioEvent& e) { player::traceAudioEvent(trace, e); });
    std::ostringstream wrappedOut;
    Trace wrappedTrace(wrappedOut);
    wrappedTrace.setClock([] { return 0.0; });
    player::TracedAudio wrapped(std::make_unique<engine::RecordingAudio>(),
                                [&](const engine::AudioEvent& e) { player::traceAudioEvent(wrappedTrace, e); });

    auto play = [](engine::Audio& a) {
        a.preloadBackgroundMusic("bgm.mp3");
        a.playBackgroundMusic("bgm.mp3", true);
        a.preloadEffect("a.mp3");  // no trace word: left out
        unsigned id = a.playEffect("a.mp3", false);
        a.stopEffect(id);
        a.stopAllEffects();
        a.stopBackgroundMusic();
        a.unloadEffect("a.mp3");  // left out
    };
    play(recorder);
    play(wrapped);
    recorder.removeListener(listener);

    // Takes its list by value, so the caller's lines stay as they were. Time and effect id may
    // differ between the two runs and are levelled before comparing; an id is replaced rather than
    // erased so that its presence still counts.
    auto strip = [](std::vector<json> v) {
        for (auto& j : v) {
            j.erase("t");
            if (j.contains("id")) j["id"] = "ID";  // ids are unique per run, not per backend
        }
        return v;
    };
    auto a = strip(lines());
    std::vector<json> b;
    {
        std::istringstream in(wrappedOut.str());
        std::string line;
        while (std::getline(in, line)) b.push_back(json::parse(line));
    }
    b = strip(b);
    EXPECT_EQ(a, b);
    // Eight calls give six lines, as preloading and unloading an effect leave none. Stopping here
    // on a mismatch keeps the indexing below in range.
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0], json::parse(R"({"kind":"music","op":"preload","file":"bgm.mp3"})"));
    EXPECT_EQ(a[1], json::parse(R"({"kind":"music","op":"play","file":"bgm.mp3"})"));
    EXPECT_EQ(a[2], json::parse(R"({"kind":"effect","op":"play","file":"a.mp3","id":"ID","loop":false})"));
    EXPECT_EQ(a[3], json::parse(R"({"kind":"effect","op":"stop","id":"ID"})"));
    EXPECT_EQ(a[4], json::parse(R"({"kind":"effect","op":"stopAll"})"));
    // stopBackgroundMusic is given no file, yet the line names bgm.mp3, so the event must carry
    // the music that was playing.
    EXPECT_EQ(a[5], json::parse(R"({"kind":"music","op":"stop","file":"bgm.mp3"})"));
}

}  // namespace
