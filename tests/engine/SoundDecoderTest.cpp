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

// A few bytes that claim gigabytes: refused before any decoder reserves what they claim.
TEST(SoundDecoderTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeDecoding) {
    const std::string bomb = test::wavWithListClaiming(0x60000000u);
    ASSERT_LT(bomb.size(), 128u);
    const std::string expected = "its LIST chunk claims 1610612736 bytes, more than the file's " + std::to_string(bomb.size());
    EXPECT_EQ(SoundDecoder::containerFault(bomb), expected);
    auto growth = test::peakGrowth([&] {
        std::string why;
        EXPECT_FALSE(SoundDecoder::decodeToWav(bomb, kDevice, &why));
        EXPECT_EQ(why, expected);
        why.clear();
        EXPECT_FALSE(SoundDecoder::check(bomb, kDevice, &why));
        EXPECT_EQ(why, expected);
        why.clear();
        EXPECT_FALSE(SoundDecoder::probe(bomb, &why));
        EXPECT_EQ(why, expected);
    });
    if (growth) {
        EXPECT_LT(*growth, 32u << 20);
    }

    // Sample data cut short is no fault: it plays as far as it goes.
    std::string cut = test::wavWithListClaiming(16);
    cut.replace(cut.find("data") + 4, 4, std::string("\xe8\x03\0\0", 4));  // 1000 bytes, 20 there
    EXPECT_EQ(SoundDecoder::containerFault(cut), "");
    std::string why;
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
        EXPECT_LT(*growth, 16u << 20);
    }

    const SoundDecoder::Format small{22050, 1};
    std::string why;
    auto wav = SoundDecoder::decodeToWav(silence, small, &why);
    ASSERT_TRUE(wav) << why;
    EXPECT_NEAR(secondsOf(*wav, small), 432, 0.5);
    EXPECT_TRUE(SoundDecoder::check(silence, small, &why)) << why;
}
