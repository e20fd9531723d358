/*
 * Encodes a sine tone as AAC and returns the finished file's bytes. Samples pass through one
 * reused frame to the encoder, and its packets go to the muxer, which writes the scratch file that
 * is read back at the end. The order is fixed: open the encoder, write the header, feed frames,
 * flush, write the trailer, close, read.
 */
#include "tests/support/SoundFiles.h"

#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "tests/support/PictureFiles.h"

namespace test {

std::string aacTone(const std::string& scratchFile, double seconds) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return {};
    av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics are no test output
    constexpr int kRate = 44100;
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "ipod", scratchFile.c_str()) < 0) return {};
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->sample_rate = kRate;
    enc->time_base = {1, kRate};
    enc->bit_rate = 64000;
    av_channel_layout_default(&enc->ch_layout, 1);
    // Set before the encoder opens: such a container keeps the codec's setup data in its own
    // header, not in the packets.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = avcodec_open2(enc, codec, nullptr) == 0 && avcodec_parameters_from_context(stream->codecpar, enc) >= 0 &&
              avio_open(&out->pb, scratchFile.c_str(), AVIO_FLAG_WRITE) >= 0;
    // Only a request: writing the header may choose another time base, so drain rescales each
    // packet's times.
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
    // Only whole frames are sent: at 1024 samples a frame, 0.2 s is 8820 samples and becomes 9
    // frames.
    for (int done = 0; ok && done < total; done += frame->nb_samples) {
        av_frame_make_writable(frame);
        auto* samples = reinterpret_cast<float*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i)
            samples[i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 880 * (done + i) / kRate));
        frame->pts = done;
        ok = avcodec_send_frame(enc, frame) == 0;
        drain();
    }
    if (ok) {
        // A null frame makes the encoder give up the packets it holds back; they must reach the
        // muxer before the trailer.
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

}  // namespace test
