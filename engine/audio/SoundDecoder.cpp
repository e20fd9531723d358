/*
 * Turns a compressed sound held in memory into interleaved 16-bit PCM behind a 44-byte WAV header.
 * decodeToWav reserves the header, lets a Decoding append samples after it, and fills the header
 * in last; probe takes the same path but stops at the first samples. Within a Decoding, run opens
 * the container and decoder, then feeds packets in, drain takes the finished frames out, and
 * convert appends each to the caller's string. The rate and channel count can be asked only after
 * a successful run, since they come from objects that open sets up.
 */
#include "engine/audio/SoundDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

constexpr int kIoBufferSize = 16384;

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The bytes as a seekable stream (MPEG-4 files keep their index at either end).
struct MemoryStream {
    std::string_view bytes;
    std::int64_t at = 0;

    static int read(void* self, std::uint8_t* buffer, int size) {
        auto* s = static_cast<MemoryStream*>(self);
        std::int64_t left = std::int64_t(s->bytes.size()) - s->at;
        // FFmpeg expects AVERROR_EOF at the end of the data; a plain 0 is not an end mark for a
        // read callback.
        if (left <= 0) return AVERROR_EOF;
        int n = static_cast<int>(std::min<std::int64_t>(size, left));
        std::memcpy(buffer, s->bytes.data() + s->at, std::size_t(n));
        s->at += n;
        return n;
    }
    // AVSEEK_SIZE asks for the length and leaves the position alone. The other modes reduce to an
    // offset from the start: with 1000 bytes, SEEK_END and -8 gives 992. An offset equal to the
    // size is allowed, and the next read then reports the end.
    static std::int64_t seek(void* self, std::int64_t offset, int whence) {
        auto* s = static_cast<MemoryStream*>(self);
        const auto size = std::int64_t(s->bytes.size());
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: break;
        case SEEK_CUR: offset += s->at; break;
        case SEEK_END: offset += size; break;
        default: return -1;
        }
        if (offset < 0 || offset > size) return -1;
        return s->at = offset;
    }
};

// Lowest byte first, whatever the host's byte order: 44100 is 0xAC44, so four bytes come out as 44
// AC 00 00.
void putLe(std::string& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The 44-byte header of 16-bit PCM, filled in once the length is known.
void writeWavHeader(std::string& wav, int rate, int channels) {
    // Needs a string of at least 44 bytes, the first 44 being the header's room. One second of
    // stereo at 44100 Hz has 176400 data bytes, so the RIFF size, which leaves out its own first 8
    // bytes, is 176436.
    const auto data = static_cast<std::uint32_t>(wav.size() - 44);
    // The length is given because the literal contains zero bytes; it covers everything up to the
    // channel count at offset 22.
    std::memcpy(wav.data(), "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22);
    putLe(wav, 4, 36 + data, 4);
    putLe(wav, 22, std::uint32_t(channels), 2);
    putLe(wav, 24, std::uint32_t(rate), 4);
    putLe(wav, 28, std::uint32_t(rate * channels * 2), 4);
    putLe(wav, 32, std::uint32_t(channels * 2), 2);
    putLe(wav, 34, 16, 2);
    std::memcpy(wav.data() + 36, "data", 4);
    putLe(wav, 40, data, 4);
}

// One decode: container, the best audio stream, its decoder and a converter to interleaved
// 16-bit mono or stereo. Owns every library object and frees them in any case.
class Decoding {
public:
    explicit Decoding(std::string_view bytes) : stream_{bytes} {}
    // Also runs after an open that failed halfway; the library's free functions accept pointers
    // that are still null. The buffer is freed through io_ because libavformat may have replaced
    // the one first handed over, and the format goes before the io_ it reads from.
    ~Decoding() {
        swr_free(&resampler_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
    }

    // Appends the sound's samples to `out` (after its first `out.size()` bytes); with
    // `firstOnly`, stops after the first decoded frame. False with `error` when no sound came.
    bool run(std::string& out, bool firstOnly, std::string& error) {
        if (!open(error)) return false;
        const std::size_t start = out.size();
        int rc = 0;
        bool done = false;
        while (!done && (rc = av_read_frame(format_, packet_)) >= 0) {
            // Packets of other streams, such as cover art, are dropped unread.
            if (packet_->stream_index == streamIndex_) {
                // A damaged packet is skipped, as players do; only a sound with none left fails.
                if (avcodec_send_packet(codec_, packet_) >= 0) done = drain(out, firstOnly, error);
            }
            av_packet_unref(packet_);
        }
        // A null packet tells the decoder that no more input comes, so it releases the frames it
        // was still holding back.
        if (!done && rc == AVERROR_EOF && avcodec_send_packet(codec_, nullptr) >= 0) done = drain(out, firstOnly, error);
        // drain also returns true when a conversion failed, so the error text, not done, tells
        // failure from success.
        if (!error.empty()) return false;
        if (!done && !firstOnly && !convert(nullptr, 0, out, error)) return false;  // the converter's tail
        // A read error counts only if nothing was decoded before it; otherwise the samples
        // gathered so far are the result.
        if (out.size() == start) {
            error = rc < 0 && rc != AVERROR_EOF ? avError(rc) : "no sound in it";
            return false;
        }
        return true;
    }

    int rate() const { return codec_->sample_rate; }
    int channels() const { return outLayout_.nb_channels; }

private:
    bool open(std::string& error) {
        static std::once_flag quiet;
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });  // faults are reported by the caller
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        // io_ keeps the address of stream_, so a Decoding must stay where it was built while it is
        // in use.
        io_ = avio_alloc_context(buffer, kIoBufferSize, 0, &stream_, &MemoryStream::read, nullptr, &MemoryStream::seek);
        format_ = avformat_alloc_context();
        if (!packet_ || !frame_ || !buffer || !io_ || !format_) {
            // Without an io_ the destructor has no way to reach the buffer, so it is freed here.
            if (!io_) av_free(buffer);
            error = "out of memory";
            return false;
        }
        format_->pb = io_;
        // Marks the io_ as ours, so closing the format leaves it for the destructor.
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        int rc = avformat_open_input(&format_, nullptr, nullptr, nullptr);  // frees format_ when it fails
        if (rc >= 0) rc = avformat_find_stream_info(format_, nullptr);
        const AVCodec* decoder = nullptr;
        // The result is either a stream index or a negative error code, so one assignment serves
        // both.
        if (rc >= 0) rc = streamIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (rc < 0) {
            error = avError(rc);
            return false;
        }
        codec_ = avcodec_alloc_context3(decoder);
        rc = codec_ ? avcodec_parameters_to_context(codec_, format_->streams[streamIndex_]->codecpar) : AVERROR(ENOMEM);
        if (rc >= 0) rc = avcodec_open2(codec_, decoder, nullptr);
        if (rc >= 0 && (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0)) rc = AVERROR_INVALIDDATA;
        if (rc >= 0) {
            // One channel stays mono and every other count becomes stereo, so a six-channel sound
            // is mixed down to two. The rate is the same on both sides; only layout and sample
            // format change.
            av_channel_layout_default(&outLayout_, codec_->ch_layout.nb_channels == 1 ? 1 : 2);
            rc = swr_alloc_set_opts2(&resampler_, &outLayout_, AV_SAMPLE_FMT_S16, codec_->sample_rate,
                                     &codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
        }
        if (rc >= 0) rc = swr_init(resampler_);
        if (rc < 0) {
            error = avError(rc);
            return false;
        }
        return true;
    }

    // Converts every frame the decoder has ready; true once `firstOnly` is satisfied.
    bool drain(std::string& out, bool firstOnly, std::string& error) {
        // A negative result ends the loop whether the decoder wants another packet or has reached
        // its end; run decides what follows.
        while (avcodec_receive_frame(codec_, frame_) >= 0) {
            bool ok = convert(const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples, out, error);
            av_frame_unref(frame_);
            if (!ok) return true;  // stop: `error` says why
            // Relies on probe starting with an empty string: a frame that gave no samples yet lets
            // the loop go on.
            if (firstOnly && !out.empty()) return true;
        }
        return false;
    }

    bool convert(const std::uint8_t** in, int samples, std::string& out, std::string& error) {
        // This is an upper bound that includes samples the converter still holds. The string grows
        // by that much and is cut to what really came: for stereo at 4 bytes a frame, room for
        // 1056 and 1024 received means growing by 4224 bytes and keeping 4096.
        const int room = swr_get_out_samples(resampler_, samples);
        if (room <= 0) return true;
        const std::size_t frameBytes = std::size_t(outLayout_.nb_channels) * 2;
        const std::size_t at = out.size();
        // Tested before the string grows; the extra 44 allows for the header already in front when
        // decodeToWav is the caller.
        if (at + std::size_t(room) * frameBytes > SoundDecoder::kMaxPcmBytes + 44) {
            error = "longer than " + std::to_string(SoundDecoder::kMaxPcmBytes >> 20) + " MB of sound";
            return false;
        }
        out.resize(at + std::size_t(room) * frameBytes);
        auto* target = reinterpret_cast<std::uint8_t*>(out.data() + at);
        int got = swr_convert(resampler_, &target, room, in, samples);
        if (got < 0) {
            // Takes back the room added above, so a failed conversion leaves earlier samples as
            // they were.
            out.resize(at);
            error = avError(got);
            return false;
        }
        out.resize(at + std::size_t(got) * frameBytes);
        return true;
    }

    MemoryStream stream_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVChannelLayout outLayout_{};
    int streamIndex_ = -1;
};

}  // namespace

std::optional<std::string> SoundDecoder::decodeToWav(std::string_view bytes, std::string* error) {
    std::string wav(44, '\0'), why;
    // Must outlive the header writing below, which reads the rate and channels from it.
    Decoding decoding(bytes);
    if (!decoding.run(wav, false, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    writeWavHeader(wav, decoding.rate(), decoding.channels());
    return wav;
}

bool SoundDecoder::probe(std::string_view bytes, std::string* error) {
    std::string samples, why;
    if (Decoding(bytes).run(samples, true, why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace engine
