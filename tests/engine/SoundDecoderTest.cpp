#include "engine/audio/SoundDecoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/mem.h>
}

#include "tests/support/PeakMemory.h"
#include "tests/support/SoundFiles.h"

namespace fs = std::filesystem;
using engine::SoundDecoder;
using test::SilentFrame;

namespace {

constexpr SoundDecoder::Format kDevice = SoundDecoder::kDeviceFormat;

std::string scratch(const std::string& name) {
    return (fs::temp_directory_path() / ("sound-decoder-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Seconds of sound in a WAV that decodeToWav made.
double secondsOf(const std::string& wav, SoundDecoder::Format format) {
    return double(wav.size() - 44) / (format.rate * format.channels * 2);
}

}  // namespace

// A stream may change its channel layout, sample format or rate from one frame to the next;
// each frame is converted as it is, and the whole sound comes out in the format asked for.
TEST(SoundDecoderTest, FramesThatChangeLayoutOrRateMidStreamAreConverted) {
    const std::string aacFile = scratch("switch.aac");
    const std::string aac = test::aacStereoThenMono(aacFile);
    fs::remove(aacFile);
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
        double extra = 0.01;  // what the encoder adds
    };
    const std::vector<Case> cases = {
        // Each AAC half brings the encoder's priming and padding, up to two frames of 1024 samples.
        {"AAC stereo then mono", aac, 0.2, 4 * 1024 / 22050.0},
        {"MP3 stereo then mono", test::silentMpegFrames(SilentFrame::Stereo48k, 20) +
                                     test::silentMpegFrames(SilentFrame::Mono48k, 20), 40 * 1152 / 48000.0},
        {"MP3 mono then stereo", test::silentMpegFrames(SilentFrame::Mono48k, 20) +
                                     test::silentMpegFrames(SilentFrame::Stereo48k, 20), 40 * 1152 / 48000.0},
        {"MP3 48 kHz then 32 kHz", test::silentMpegFrames(SilentFrame::Mono48k, 20) +
                                       test::silentMpegFrames(SilentFrame::Mono32k, 20), 20 * 1152 / 48000.0 + 20 * 1152 / 32000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty()) {
            ADD_FAILURE() << "no fixture (the codec library has no AAC encoder?)";
            continue;
        }
        for (SoundDecoder::Format format : {kDevice, SoundDecoder::Format{22050, 1}}) {
            std::string why;
            auto wav = SoundDecoder::decodeToWav(c.bytes, format, &why);
            ASSERT_TRUE(wav) << why;
            // The length is that of both halves: no frame dropped at the join.
            EXPECT_GE(secondsOf(*wav, format), c.seconds - 0.01);
            EXPECT_LE(secondsOf(*wav, format), c.seconds + c.extra);
            EXPECT_TRUE(SoundDecoder::check(c.bytes, format, &why)) << why;
        }
        std::string why;
        EXPECT_TRUE(SoundDecoder::probe(c.bytes, &why)) << why;
    }
}

namespace {
// A wave with `bytes` written over it at `at`.
std::string patched(std::string wav, std::size_t at, const std::string& bytes) {
    return wav.replace(at, bytes.size(), bytes);
}
}  // namespace

// A few bytes that claim gigabytes, or a format no recording has: refused before any decoder
// reserves what they claim or sizes a converter by it.
TEST(SoundDecoderTest, AWaveClaimingTheImpossibleIsRefusedBeforeDecoding) {
    const std::string bomb = test::wavWithListClaiming(0x60000000u);
    ASSERT_LT(bomb.size(), 300u);
    const std::string sound = test::wavWithListClaiming(16);
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    // The format chunk's channel count sits at byte 22, its rate at 24.
    const std::vector<Case> cases = {
        {"LIST claiming 1.5 GB", bomb, "its LIST chunk claims 1610612736 bytes, more than the file's " + std::to_string(bomb.size())},
        {"no channels", patched(sound, 22, std::string("\0\0", 2)), "its format claims 0 channels"},
        {"1.4 GHz", patched(sound, 24, "LIST"), "its format claims 1414744396 samples a second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoundDecoder::containerFault(c.bytes), c.why);
        auto growth = test::peakGrowth([&] {
            std::string why;
            EXPECT_FALSE(SoundDecoder::decodeToWav(c.bytes, kDevice, &why));
            EXPECT_EQ(why, c.why);
            why.clear();
            EXPECT_FALSE(SoundDecoder::check(c.bytes, kDevice, &why));
            EXPECT_EQ(why, c.why);
            why.clear();
            EXPECT_FALSE(SoundDecoder::probe(c.bytes, &why));
            EXPECT_EQ(why, c.why);
        });
        if (growth) {
            EXPECT_LT(*growth, 32u << 20);
        }
    }

    // The same wave with honest chunks plays, and so does one whose samples are cut short.
    std::string why;
    EXPECT_TRUE(SoundDecoder::check(sound, kDevice, &why)) << why;
    const std::string cut = patched(sound, sound.find("data") + 4, std::string("\xe8\x03\0\0", 4));  // 1000, 200 there
    EXPECT_EQ(SoundDecoder::containerFault(cut), "");
    EXPECT_TRUE(SoundDecoder::check(cut, kDevice, &why)) << why;

    // Inside the library, no single allocation may reach what a header claims either.
    void* huge = av_malloc(SoundDecoder::kMaxLibraryAllocation + 1);
    EXPECT_EQ(huge, nullptr);
    av_free(huge);
}

// The cap counts bytes of decoded samples in the format asked for, not seconds or samples:
// 432 s of silence is about 76 MB at 44.1 kHz stereo (refused) and 19 MB at 22.05 kHz mono.
TEST(SoundDecoderTest, TheCapIsInBytesOfDecodedSound) {
    const std::string silence = test::silentMp3(432);
    ASSERT_LT(silence.size(), 450u << 10);
    const std::string expected = "more than 64 MB of decoded sound";
    // Refused before anything is kept.
    auto growth = test::peakGrowth([&] {
        std::string why;
        EXPECT_FALSE(SoundDecoder::decodeToWav(silence, kDevice, &why));
        EXPECT_EQ(why, expected);
        why.clear();
        EXPECT_FALSE(SoundDecoder::check(silence, kDevice, &why));
        EXPECT_EQ(why, expected);
    });
    if (growth) {
        EXPECT_LT(*growth, 48u << 20) << "less than the cap: nothing kept";
    }

    const SoundDecoder::Format small{22050, 1};
    std::string why;
    auto wav = SoundDecoder::decodeToWav(silence, small, &why);
    ASSERT_TRUE(wav) << why;
    EXPECT_NEAR(secondsOf(*wav, small), 432, 0.5);
    EXPECT_TRUE(SoundDecoder::check(silence, small, &why)) << why;
}
