/*
 * Drives two audio backends, one that records each call and one that plays through SDL_mixer, over
 * small sound files written to a scratch folder. The fixture points the process-wide file lookup
 * at that folder, collects log lines and installs a fresh recorder before a test; the tests then
 * judge a backend by its events, handles, mixer channels and log lines. A failing path is reported
 * once per process, whichever backend met it, so a test that counts reports needs file names no
 * other test has used. Checks that need a mixer depend on hasDevice().
 */
#include "engine/audio/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/SoundFiles.h"

namespace fs = std::filesystem;
using namespace engine;
using Kind = AudioEvent::Kind;
using Op = AudioEvent::Op;

namespace {

// A short mono 16-bit PCM tone, enough for the mixer to load and play.
void writeWav(const fs::path& path, int samples = 4410) {
    std::ofstream out(path, std::ios::binary);
    // The integers go out in the host's byte order, which matches WAV's little-endian fields only
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes a sample: the default 4410 samples make 8820 bytes, a tenth of a second at 44100
    // Hz.
    const std::uint32_t rate = 44100, bytes = static_cast<std::uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, so the default tone gives 8856.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per frame, then bits per sample: they must agree with the mono
    // 16-bit layout declared above.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The value passes through int16_t because converting a negative double straight to an
    // unsigned type is undefined. The peak of 8000 stays well inside the 16-bit range.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
}

// Holds the scratch folder, the saved lookup state and the captured log. What SetUp changes
// outside the object outlives a test, so TearDown has to undo it.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real device, whatever the shell says.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs running at the same time out of each other's files.
        // Tests in one process reuse the path, which works because TearDown deletes the folder.
        dir = fs::temp_directory_path() / ("audio-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sfx");
        writeWav(dir / "sfx" / "click.wav");
        writeWav(dir / "sfx" / "loop.wav");
        // These files exist, so lookup succeeds and only decoding can fail. That separates the
        // "cannot load" report from the "missing sound" one.
        std::ofstream(dir / "sfx" / "broken.wav") << "not a sound";
        std::ofstream(dir / "sfx" / "broken-music.wav") << "not music either";
        savedRoot = FileUtils::instance().getResourceRoot();
        savedPaths = FileUtils::instance().getSearchPaths();
        // Replaces the whole list, so a name such as sfx/click.wav is looked up under the scratch
        // folder.
        FileUtils::instance().setSearchPaths({dir.string()});
        log::setConsoleEnabled(false);
        // The callback holds this fixture's address, so the sink must be removed before the
        // fixture is destroyed.
        sink = log::addSink([this](const std::string& l) { logs.push_back(l); });
        // Clearing the instance makes the next use start with a new recorder, whose event list
        // holds only this test's calls.
        Audio::setInstance(nullptr);
    }
    void TearDown() override {
        Audio::setInstance(nullptr);
        log::removeSink(sink);
        log::setConsoleEnabled(true);
        FileUtils::instance().setResourceRoot(savedRoot);
        FileUtils::instance().setSearchPaths(savedPaths);
        fs::remove_all(dir);
    }
    // Counts lines that contain the text, not occurrences: a line holding it twice still adds one.
    int logCount(const std::string& part) const {
        int n = 0;
        for (auto& l : logs) n += l.find(part) != std::string::npos;
        return n;
    }

    fs::path dir;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    std::vector<std::string> logs;
    int sink = 0;
};

}  // namespace

TEST_F(AudioTest, RecorderIsTheDefaultAndRecordsEveryCall) {
    RecordingAudio* rec = RecordingAudio::current();
    // Fatal on purpose, since the pointer is used right after.
    ASSERT_NE(rec, nullptr);
    std::vector<std::string> heard;
    // The listener writes into a local vector by reference, so it has to be removed before that
    // vector goes out of scope.
    int listener = rec->addListener([&](const AudioEvent& e) {
        heard.push_back(std::string(toString(e.kind)) + " " + toString(e.op) + " " + e.file);
    });

    Audio& audio = Audio::instance();
    audio.preloadBackgroundMusic("sfx/loop.wav");
    audio.playBackgroundMusic("sfx/loop.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    unsigned a = audio.playEffect("sfx/click.wav");
    unsigned b = audio.playEffect("sfx/loop.wav", true);
    audio.stopEffect(b);
    audio.preloadEffect("sfx/click.wav");
    audio.unloadEffect("sfx/click.wav");
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    rec->removeListener(listener);
    audio.playEffect("sfx/click.wav");  // no longer heard by the listener

    // Fields left out stand for id 0 and no loop. A stop is asked for by handle, or with no name
    // for music, yet its event carries the file name, so the recorder has to remember what each
    // handle and the music were playing.
    const std::vector<AudioEvent> expected = {
        {Kind::Music, Op::Preload, "sfx/loop.wav"},
        {Kind::Music, Op::Play, "sfx/loop.wav", 0, true},
        {Kind::Effect, Op::Play, "sfx/click.wav", a, false},
        {Kind::Effect, Op::Play, "sfx/loop.wav", b, true},
        {Kind::Effect, Op::Stop, "sfx/loop.wav", b},
        {Kind::Effect, Op::Preload, "sfx/click.wav"},
        {Kind::Effect, Op::Unload, "sfx/click.wav"},
        {Kind::Effect, Op::StopAll, ""},
        {Kind::Music, Op::Stop, "sfx/loop.wav"},
    };
    // One more than expected: the play made after the listener was removed is still recorded. That
    // gives 10 events against 9 heard.
    ASSERT_EQ(rec->events().size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rec->events()[i], expected[i]) << "event " << i;
    EXPECT_EQ(heard.size(), expected.size());
    EXPECT_EQ(heard[1], "music play sfx/loop.wav");
    // StopAll names no file, so the text ends in the separating space.
    EXPECT_EQ(heard[7], "effect stopAll ");

    // Volumes are clamped to 0..1.
    for (auto [asked, kept] : std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {NAN, 0.0f}}) {
        // NAN needs care of its own in the setters: its comparisons are all false, so a plain
        // clamp would hand it back instead of the 0 wanted here.
        audio.setBackgroundMusicVolume(asked);
        audio.setEffectsVolume(asked);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), kept);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), kept);
    }
}

TEST_F(AudioTest, EffectIdsAreNeverZeroNorReusedAcrossBackends) {
    std::set<unsigned> ids;
    // Alternates a real file with a missing one, so a sound that cannot play must use up a fresh
    // id too.
    for (int i = 0; i < 500; ++i) ids.insert(Audio::instance().playEffect(i % 2 ? "sfx/click.wav" : "sfx/none.mp3"));
    Audio::setInstance(nullptr);  // a fresh recorder goes on counting
    for (int i = 0; i < 500; ++i) ids.insert(Audio::instance().playEffect("sfx/click.wav"));
    auto sdl = SdlAudio::create(4);
    // Far more plays than the four channels can hold, and no device check: an id is due even when
    // nothing sounds.
    for (int i = 0; i < 100; ++i) ids.insert(sdl->playEffect("sfx/click.wav"));
    // A set drops duplicates, so 500 + 500 + 100 ids reach 1100 only if no two are equal.
    EXPECT_EQ(ids.size(), 1100u);
    EXPECT_EQ(ids.count(0u), 0u);
}

TEST_F(AudioTest, MissingSoundsAreSilentAndLoggedOncePerPath) {
    Audio& audio = Audio::instance();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(audio.playEffect("sfx/gone-recorded.mp3"), 0u);
        audio.playBackgroundMusic("music/gone-recorded.mp3", true);
    }
    EXPECT_EQ(logCount("Audio: missing sound sfx/gone-recorded.mp3"), 1);
    EXPECT_EQ(logCount("Audio: missing sound music/gone-recorded.mp3"), 1);

    // The second half uses other file names, because the paths above have already had their one
    // report.
    auto sdl = SdlAudio::create(4);
    for (int i = 0; i < 3; ++i) {
        unsigned id = sdl->playEffect("sfx/gone-sdl.mp3");
        EXPECT_NE(id, 0u);
        // -1 means the handle has no channel. Stopping such a handle must do nothing.
        EXPECT_EQ(sdl->channelOf(id), -1);
        sdl->stopEffect(id);
        sdl->playBackgroundMusic("music/gone-sdl.mp3");
        EXPECT_FALSE(sdl->isBackgroundMusicPlaying());
    }
    EXPECT_EQ(logCount("Audio: missing sound sfx/gone-sdl.mp3"), 1);
    EXPECT_EQ(logCount("Audio: missing sound music/gone-sdl.mp3"), 1);
    // A condition rather than a skip, so the missing-file checks above still count on a machine
    // without a device.
    if (sdl->hasDevice()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sdl->channelOf(sdl->playEffect("sfx/broken.wav")), -1);
            sdl->playBackgroundMusic("sfx/broken-music.wav");
            EXPECT_FALSE(sdl->isBackgroundMusicPlaying());
        }
        EXPECT_EQ(logCount("Audio: cannot load sfx/broken.wav"), 1);
        EXPECT_EQ(logCount("Audio: cannot load sfx/broken-music.wav"), 1);
    }
}

// The mixer gives a finished effect's channel to the next one: a late stop of the old handle
// must leave the new sound alone.
TEST_F(AudioTest, SdlStopOfAHandleWhoseChannelMovedOnIsIgnored) {
    // With a single channel the second sound can only land where the first one was, which makes
    // the reuse certain.
    auto sdl = SdlAudio::create(1);
    if (!sdl->hasDevice()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";

    // Looped so that the channel stays busy until it is stopped. A tenth of a second of sound
    // could end by itself and make the checks depend on timing.
    unsigned first = sdl->playEffect("sfx/loop.wav", true);
    int channel = sdl->channelOf(first);
    ASSERT_EQ(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    sdl->stopEffect(first);
    EXPECT_EQ(Mix_Playing(channel), 0);

    unsigned second = sdl->playEffect("sfx/click.wav", true);
    ASSERT_EQ(sdl->channelOf(second), channel);  // the one channel, reused
    // The old handle must be forgotten when the channel is passed on, or the late stop below would
    // halt the new sound.
    EXPECT_EQ(sdl->channelOf(first), -1);
    sdl->stopEffect(first);  // late, and twice
    EXPECT_EQ(Mix_Playing(channel), 1);

    // Every channel busy: the effect is dropped, its handle is harmless, logged once.
    unsigned dropped = sdl->playEffect("sfx/click.wav");
    // A second drop shows that the report is not repeated, while each drop still gets its own
    // handle.
    unsigned dropped2 = sdl->playEffect("sfx/click.wav");
    EXPECT_EQ(sdl->channelOf(dropped), -1);
    sdl->stopEffect(dropped);
    sdl->stopEffect(dropped2);
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(logCount("no free channel"), 1);

    // Unloading the sound halts it and forgets its handle.
    sdl->unloadEffect("sfx/click.wav");
    EXPECT_EQ(Mix_Playing(channel), 0);
    // The handle must go along with the sound, since the mixer may give its channel to another one
    // later.
    EXPECT_EQ(sdl->channelOf(second), -1);

    unsigned third = sdl->playEffect("sfx/click.wav", true);  // loads again
    EXPECT_EQ(sdl->channelOf(third), channel);
    sdl->stopAllEffects();
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(sdl->channelOf(third), -1);

    sdl->setEffectsVolume(0.5f);
    // Passing -1 asks for the volume without changing it. Half of the mixer's 128 steps is 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(AudioTest, SdlMusic) {
    auto sdl = SdlAudio::create();
    if (!sdl->hasDevice()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    sdl->preloadBackgroundMusic("sfx/loop.wav");
    sdl->playBackgroundMusic("sfx/loop.wav", true);
    EXPECT_TRUE(sdl->isBackgroundMusicPlaying());
    sdl->setBackgroundMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(sdl->getBackgroundMusicVolume(), 0.4f);
    // The mixer keeps whole steps, so 0.4 * 128 = 51.2 reads back as 51, while the getter above
    // returns the 0.4 that was asked for.
    EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(0.4 * MIX_MAX_VOLUME)));
    sdl->stopBackgroundMusic(true);
    EXPECT_FALSE(sdl->isBackgroundMusicPlaying());
    sdl->playBackgroundMusic("sfx/loop.wav", false);  // loads again after the release
    EXPECT_TRUE(sdl->isBackgroundMusicPlaying());
    // Stops without asking for a release, so both forms of the call are covered.
    sdl->stopBackgroundMusic();
    EXPECT_FALSE(sdl->isBackgroundMusicPlaying());
}

// The mixer has no AAC decoder; the clicks are decoded beside it and still play.
TEST_F(AudioTest, SdlPlaysAacSoundsTheMixerCannotDecode) {
    // Writes the file and returns an empty string when the tone could not be encoded. This runs
    // before the device check, so a missing encoder fails the test even without a device.
    std::string tone = test::aacTone((dir / "sfx" / "click.m4a").string());
    ASSERT_FALSE(tone.empty()) << "the codec library has no AAC encoder";
    auto sdl = SdlAudio::create(4);
    if (!sdl->hasDevice()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";

    unsigned id = sdl->playEffect("sfx/click.m4a");
    int channel = sdl->channelOf(id);
    ASSERT_GE(channel, 0) << (logs.empty() ? "" : logs.back());
    EXPECT_EQ(Mix_Playing(channel), 1);
    // About 0.2 s of the tone in the device's format, not silence.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with another rate, format or channel count than the file's, so
    // the length below is worked out from what it really uses.
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    Mix_Chunk* chunk = Mix_GetChunk(channel);
    ASSERT_NE(chunk, nullptr);
    // Bytes divided by bytes per second. At 44100 Hz, stereo, 16-bit, a second takes 176400 bytes,
    // so 0.2 s is 35280. The tolerance leaves room for AAC's whole frames.
    double seconds = double(chunk->alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    EXPECT_NEAR(seconds, 0.2, 0.05);
    // Fails if every byte of the chunk is zero, which a length check alone would let through.
    EXPECT_NE(std::count(chunk->abuf, chunk->abuf + chunk->alen, 0), static_cast<long>(chunk->alen));

    sdl->playBackgroundMusic("sfx/click.m4a", true);
    EXPECT_TRUE(sdl->isBackgroundMusicPlaying());
    sdl->stopBackgroundMusic(true);
    EXPECT_EQ(logCount("Audio: cannot"), 0);
}

// Headless runs see the line a device run would log for a sound that cannot be decoded.
TEST_F(AudioTest, RecorderReportsTheSoundsADeviceWouldRefuse) {
    test::aacTone((dir / "sfx" / "click.m4a").string());
    // Names of their own: each file is reported once per run, whichever backend met it.
    std::ofstream(dir / "sfx" / "garbled.wav") << "not a sound";
    std::ofstream(dir / "sfx" / "garbled-music.wav") << "not music";
    // Same bytes under a new name: the device has to log its own line, and the two reasons can
    // then be compared.
    fs::copy_file(dir / "sfx" / "garbled.wav", dir / "sfx" / "garbled-too.wav");
    Audio& audio = Audio::instance();
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("sfx/garbled.wav");
        audio.preloadEffect("sfx/garbled.wav");
        audio.playBackgroundMusic("sfx/garbled-music.wav");
        audio.playEffect("sfx/click.m4a");
        audio.playEffect("sfx/click.wav");
    }
    EXPECT_EQ(logCount("Audio: cannot load sfx/garbled.wav: "), 1);
    EXPECT_EQ(logCount("Audio: cannot load sfx/garbled-music.wav: "), 1);
    // The total covers the two garbled files and nothing else, so neither click.m4a nor click.wav
    // drew a complaint.
    EXPECT_EQ(logCount("Audio: cannot load"), 2);
    // Five calls in each of three rounds: a refused sound is recorded every time even though it is
    // logged once.
    EXPECT_EQ(RecordingAudio::current()->events().size(), 15u);  // still recorded as asked

    auto sdl = SdlAudio::create(4);
    // Returns instead of skipping, because the recorder's half has already been checked.
    if (!sdl->hasDevice()) return;
    auto found = std::find_if(logs.begin(), logs.end(), [](const std::string& l) {
        return l.find("cannot load sfx/garbled.wav") != std::string::npos;
    });
    ASSERT_NE(found, logs.end());
    const std::string recorded = *found;
    sdl->playEffect("sfx/garbled-too.wav");
    ASSERT_EQ(logCount("Audio: cannot load sfx/garbled-too.wav"), 1);
    std::string device = logs.back();
    // Swaps the 11 characters of the copy's name for the first file's name, so that the lines must
    // match in everything else.
    device.replace(device.find("garbled-too"), 11, "garbled");
    EXPECT_EQ(device, recorded);
}

// Hostile effects cost no more than the cap, whichever decoder would have read them (the
// mixer decodes MP3 and WAV effects itself, unbounded), and each says why it is silent.
TEST_F(AudioTest, HostileEffectsAreRefusedWithinTheCapOnEitherBackend) {
    // The last field is the text expected right after the file name in the log line.
    struct Case {
        const char* file;
        std::string bytes;
        std::string why;
    };
    // The claimed size is 1610612736 in decimal, the number the refusal has to quote beside the
    // file's real size.
    const std::string bomb = test::wavWithListClaiming(0x60000000u);
    const std::vector<Case> cases = {
        {"long.mp3", test::silentMp3(432), "more than 64 MB of decoded sound"},
        {"bomb.wav", bomb, "its LIST chunk claims 1610612736 bytes, more than the file's " + std::to_string(bomb.size())},
    };
    auto sdl = SdlAudio::create(4);
    for (const Case& c : cases) {
        for (std::string backend : {"recorded", "device"}) {
            SCOPED_TRACE(std::string(c.file) + " " + backend);
            if (backend == "device" && !sdl->hasDevice()) continue;
            // The backend's name goes into the file name, so each backend meets a path not yet
            // reported.
            const std::string file = "sfx/" + backend + "-" + c.file;
            std::ofstream(dir / file, std::ios::binary) << c.bytes;
            unsigned id = 0;
            // Only the call itself is measured. Building the bytes, writing the file and opening
            // the device stay outside.
            auto growth = test::peakGrowth([&] {
                id = backend == "device" ? sdl->playEffect(file) : Audio::instance().playEffect(file);
            });
            if (growth) {
                // 48 MB is below the 64 MB cap, so a decoder that filled the cap before giving up
                // would fail here.
                EXPECT_LT(*growth, 48u << 20) << "less than the cap: nothing kept";
            }
            if (backend == "device") {
                EXPECT_EQ(sdl->channelOf(id), -1);
            }
            EXPECT_EQ(logCount("Audio: cannot load " + file + ": " + c.why), 1) << (logs.empty() ? "" : logs.back());
        }
    }
}

// A headless run refuses what a device run refuses, with the same line, and plays what it
// plays: both decode through the same routine.
TEST_F(AudioTest, HeadlessAndDeviceRunsRefuseTheSameSounds) {
    // The encoder's scratch file is not played itself. Its bytes are written again below under
    // names of their own.
    const std::string aac = test::aacStereoThenMono((dir / "scratch.aac").string());
    ASSERT_FALSE(aac.empty()) << "the codec library has no AAC encoder";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"switch.aac", aac},
        {"switch.mp3", test::silentMpegFrames(test::SilentFrame::Stereo48k, 20) +
                           test::silentMpegFrames(test::SilentFrame::Mono48k, 20)},
        {"bomb.wav", test::wavWithListClaiming(0x60000000u)},
        {"long.mp3", test::silentMp3(432)},
        {"garbled.mp3", "ID3\x03" + std::string(200, '\x7f')},
        {"tag.mp3", test::mp3WithDamagedTag()},
        {"rate.wav", test::wavWithListClaiming(16).replace(24, 4, "LIST")},  // 1.4 GHz
    };
    auto sdl = SdlAudio::create(4);
    if (!sdl->hasDevice()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    // Returns the text from the colon after the file name, so lines about differently named files
    // compare equal: a refusal of long.mp3 gives ": more than 64 MB of decoded sound". Searching
    // from the name skips the colon in "Audio:". The word "played" means only that no refusal was
    // logged.
    auto lineFor = [&](const std::string& file) {
        for (const auto& l : logs)
            if (l.find("cannot load " + file + ":") != std::string::npos) return l.substr(l.find(':', l.find(file)));
        return std::string("played");
    };
    std::map<std::string, std::string> outcome;
    for (const auto& [name, bytes] : files) {
        for (std::string kind : {"effect", "music"}) {
            SCOPED_TRACE(name + " as " + kind);
            const std::string recorded = "sfx/rec-" + kind + "-" + name, device = "sfx/dev-" + kind + "-" + name;
            std::ofstream(dir / recorded, std::ios::binary) << bytes;
            std::ofstream(dir / device, std::ios::binary) << bytes;
            if (kind == "effect") {
                Audio::instance().preloadEffect(recorded);
                // A play dropped for want of a channel would give -1 with no refusal line and
                // break the next check. The three sounds expected to play as effects fit in the
                // four channels.
                const bool playing = sdl->channelOf(sdl->playEffect(device)) >= 0;
                EXPECT_EQ(playing, lineFor(device) == "played");
            } else {
                // Music is only preloaded, so its outcome tells whether the file was accepted when
                // opened.
                Audio::instance().preloadBackgroundMusic(recorded);
                sdl->preloadBackgroundMusic(device);
            }
            EXPECT_EQ(lineFor(recorded), lineFor(device));
            outcome[kind + " " + name] = lineFor(device);
        }
    }
    sdl->stopAllEffects();
    // What each comes to: a layout that changes mid-stream plays; a bomb is refused; a long
    // sound is refused as an effect, which is decoded whole, and streamed as music.
    EXPECT_EQ(outcome["effect switch.aac"], "played");
    EXPECT_EQ(outcome["music switch.aac"], "played");
    EXPECT_EQ(outcome["effect switch.mp3"], "played");
    // Position 0 means the reason starts with this text. The numbers that follow it are left open.
    EXPECT_EQ(outcome["effect bomb.wav"].find(": its LIST chunk claims"), 0u) << outcome["effect bomb.wav"];
    EXPECT_EQ(outcome["music bomb.wav"], outcome["effect bomb.wav"]);
    EXPECT_EQ(outcome["effect long.mp3"], ": more than 64 MB of decoded sound");
    EXPECT_EQ(outcome["music long.mp3"], "played");
    EXPECT_NE(outcome["effect garbled.mp3"], "played");
    // The four letters LIST, written over the sample rate field at byte 24, read as little-endian
    // 0x5453494C, which is 1414744396.
    EXPECT_EQ(outcome["music rate.wav"], ": its format claims 1414744396 samples a second");
    EXPECT_EQ(outcome["effect tag.mp3"], "played");
    EXPECT_EQ(outcome["music tag.mp3"], "played") << "its damaged tag is never read";
}

// A sound file far larger than any sound needs is refused from its size, before a byte of it
// is read, in one line that names it and says so, as music or as an effect, headless or not.
TEST_F(AudioTest, ASoundFileOverTheSizeLimitIsRefusedInOneLineSayingSo) {
    auto sdl = SdlAudio::create(4);
    for (std::string kind : {"effect", "music"}) {
        for (std::string backend : {"recorded", "device"}) {
            SCOPED_TRACE(kind + " " + backend);
            if (backend == "device" && !sdl->hasDevice()) continue;
            const std::string file = "sfx/huge-" + kind + "-" + backend + ".wav";
            // Sparse: no disk is spent on it.
            std::ofstream(dir / file, std::ios::binary) << "RIFF";
            // One byte past the limit, the smallest size that has to be refused.
            fs::resize_file(dir / file, FileUtils::kDefaultMaxBytes + 1);
            // Clears what earlier passes and the device's opening may have logged, so the check
            // below can demand exactly one line in all.
            logs.clear();
            Audio& audio = backend == "device" ? *sdl : Audio::instance();
            if (kind == "effect") audio.preloadEffect(file);
            else audio.preloadBackgroundMusic(file);
            // Fatal, because the checks after it read the first line.
            ASSERT_EQ(logs.size(), 1u) << (logs.empty() ? "" : logs.front());
            EXPECT_EQ(logs.front().find("Audio: cannot load " + file + ": "), 0u) << logs.front();
            EXPECT_NE(logs.front().find("over the limit of " + std::to_string(FileUtils::kDefaultMaxBytes)),
                      std::string::npos)
                << logs.front();
        }
    }
}
