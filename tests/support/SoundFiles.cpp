#include "tests/support/SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "tests/support/PictureFiles.h"

namespace test {

namespace {

// A sine tone encoded as AAC in the container `muxer` names.
std::string encodeAac(const std::string& scratchFile, const char* muxer, int channels, int rate, double seconds) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return {};
    av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics are no test output
    const int kRate = rate;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, muxer, scratchFile.c_str()) < 0) return {};
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->sample_rate = kRate;
    enc->time_base = {1, kRate};
    enc->bit_rate = 64000;
    av_channel_layout_default(&enc->ch_layout, channels);
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = avcodec_open2(enc, codec, nullptr) == 0 && avcodec_parameters_from_context(stream->codecpar, enc) >= 0 &&
              avio_open(&out->pb, scratchFile.c_str(), AVIO_FLAG_WRITE) >= 0;
    stream->time_base = enc->time_base;
    ok = ok && avformat_write_header(out, nullptr) >= 0;
    if (ok) {
        frame->nb_samples = enc->frame_size;
        frame->format = enc->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        ok = av_frame_get_buffer(frame, 0) == 0;
    }
    auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    const int total = static_cast<int>(seconds * kRate);
    for (int done = 0; ok && done < total; done += frame->nb_samples) {
        av_frame_make_writable(frame);
        for (int c = 0; c < channels; ++c) {
            auto* samples = reinterpret_cast<float*>(frame->data[c]);
            for (int i = 0; i < frame->nb_samples; ++i)
                samples[i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 880 * (done + i) / kRate));
        }
        frame->pts = done;
        ok = avcodec_send_frame(enc, frame) == 0;
        drain();
    }
    if (ok) {
        avcodec_send_frame(enc, nullptr);
        drain();
        ok = av_write_trailer(out) == 0;
    }
    if (out->pb) avio_closep(&out->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avformat_free_context(out);
    return ok ? readFile(scratchFile) : std::string();
}

}  // namespace

std::string aacTone(const std::string& scratchFile, double seconds) {
    return encodeAac(scratchFile, "ipod", 1, 44100, seconds);
}

std::string aacStereoThenMono(const std::string& scratchFile, double secondsEach) {
    std::string stereo = encodeAac(scratchFile, "adts", 2, 22050, secondsEach);
    std::string mono = encodeAac(scratchFile, "adts", 1, 22050, secondsEach);
    return stereo.empty() || mono.empty() ? std::string() : stereo + mono;
}

std::string silentMpegFrames(SilentFrame kind, int count) {
    // Sync, version and layer III without CRC; 32 kbit/s (MPEG-1) or 8 kbit/s (MPEG-2.5) at
    // the rate's index; channel mode in the fourth byte.
    std::string header;
    std::size_t size = 0;
    switch (kind) {
    case SilentFrame::Mono48k: header = "\xFF\xFB\x14\xC0", size = 96; break;
    case SilentFrame::Stereo48k: header = "\xFF\xFB\x14\x00", size = 96; break;
    case SilentFrame::Mono32k: header = "\xFF\xFB\x18\xC0", size = 144; break;
    case SilentFrame::Mono8k: header = "\xFF\xE3\x18\xC0", size = 72; break;
    }
    std::string frame = header + std::string(size - header.size(), '\0');
    std::string out;
    out.reserve(frame.size() * std::size_t(count));
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}

std::string silentMp3(double seconds) {
    // An empty ID3v2 tag first: what marks the file as MP3 to every reader.
    return std::string("ID3\x03\0\0\0\0\0\0", 10) + silentMpegFrames(SilentFrame::Mono8k, static_cast<int>(seconds * 8000 / 576));
}

std::string mp3WithDamagedTag() {
    // A 35-byte tag; its TPE1 frame's size bytes read "TSSE".
    std::string tag = std::string("ID3\x04\0\0\0\0\0\x23", 10) + "TPE1" + "TSSE" + std::string(27, '\0');
    return tag + silentMpegFrames(SilentFrame::Mono48k, 10);
}

std::string wavWithListClaiming(unsigned claimed) {
    auto u32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    const std::string format("\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0", 16);  // PCM, mono, 22050 Hz, 16 bits
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + format + "data" + u32(200) + std::string(200, '\0');
    // One INFO entry claiming nearly all of it, so that a reader sizes its buffer from the claim.
    body += "LIST" + u32(claimed) + "INFO" + "INAM" + u32(claimed - 12) + "name";
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace test
