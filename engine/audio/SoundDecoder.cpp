#include "engine/audio/SoundDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

constexpr int kIoBufferSize = 16384;
// Beyond what any recording uses; a wave claiming more is damaged or hostile.
constexpr std::uint32_t kMaxChannels = 64;
constexpr std::uint32_t kMaxRate = 768000;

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
// 16-bit samples in the format asked for. Owns every library object and frees them in any case.
class Decoding {
public:
    // `keep`: the samples are appended to the output; else only counted (a check).
    Decoding(std::string_view bytes, SoundDecoder::Format format, bool keep)
        : stream_{bytes}, format_{format}, keep_(keep), frameBytes_(std::size_t(format.channels) * 2) {}
    ~Decoding() {
        swr_free(&resampler_);
        avcodec_free_context(&codec_);
        avformat_close_input(&container_);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        av_channel_layout_uninit(&inLayout_);
        av_channel_layout_uninit(&outLayout_);
    }

    // Appends the sound's samples to `out` (when kept) and tells how many bytes they are; with
    // `firstOnly`, stops after the first converted samples. False with `error` when no sound
    // came or it is too long.
    bool run(std::string& out, bool firstOnly, std::string& error, std::size_t* produced = nullptr) {
        if (!open(error)) return false;
        int rc = 0;
        bool done = false;
        while (!done && (rc = av_read_frame(container_, packet_)) >= 0) {
            if (packet_->stream_index == streamIndex_) {
                // A damaged packet is skipped, as players do; only a sound with none left fails.
                if (avcodec_send_packet(codec_, packet_) >= 0) done = drain(out, firstOnly, error);
            }
            av_packet_unref(packet_);
        }
        if (!done && rc == AVERROR_EOF && avcodec_send_packet(codec_, nullptr) >= 0) done = drain(out, firstOnly, error);
        if (!error.empty()) return false;
        if (!done && !firstOnly && !flush(out, error)) return false;  // the converter's tail
        if (produced_ == 0) {
            error = rc < 0 && rc != AVERROR_EOF ? avError(rc) : "no sound in it";
            return false;
        }
        if (produced) *produced = produced_;
        return true;
    }

private:
    bool open(std::string& error) {
        static std::once_flag setUp;
        std::call_once(setUp, [] {
            av_log_set_level(AV_LOG_QUIET);  // faults are reported by the caller
            av_max_alloc(SoundDecoder::kMaxLibraryAllocation);
        });
        if (format_.rate <= 0 || format_.channels <= 0) {
            error = "no output format";
            return false;
        }
        if (std::string fault = SoundDecoder::containerFault(stream_.bytes); !fault.empty()) {
            error = fault;
            return false;
        }
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        io_ = avio_alloc_context(buffer, kIoBufferSize, 0, &stream_, &MemoryStream::read, nullptr, &MemoryStream::seek);
        container_ = avformat_alloc_context();
        if (!packet_ || !frame_ || !buffer || !io_ || !container_) {
            if (!io_) av_free(buffer);
            error = "out of memory";
            return false;
        }
        container_->pb = io_;
        container_->flags |= AVFMT_FLAG_CUSTOM_IO;
        int rc = avformat_open_input(&container_, nullptr, nullptr, nullptr);  // frees container_ when it fails
        if (rc >= 0) rc = avformat_find_stream_info(container_, nullptr);
        const AVCodec* decoder = nullptr;
        if (rc >= 0) rc = streamIndex_ = av_find_best_stream(container_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (rc >= 0) {
            codec_ = avcodec_alloc_context3(decoder);
            rc = codec_ ? avcodec_parameters_to_context(codec_, container_->streams[streamIndex_]->codecpar) : AVERROR(ENOMEM);
        }
        if (rc >= 0) rc = avcodec_open2(codec_, decoder, nullptr);
        if (rc >= 0 && (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0)) rc = AVERROR_INVALIDDATA;
        if (rc >= 0) av_channel_layout_default(&outLayout_, format_.channels);
        if (rc < 0) {
            error = avError(rc);
            return false;
        }
        return true;
    }

    // Converts every frame the decoder has ready; true once `firstOnly` is satisfied or
    // `error` says why the decode stops.
    bool drain(std::string& out, bool firstOnly, std::string& error) {
        while (avcodec_receive_frame(codec_, frame_) >= 0) {
            bool ok = follow(out, error) &&
                      convert(const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples, out, error);
            av_frame_unref(frame_);
            if (!ok) return true;
            if (firstOnly && produced_ > 0) return true;
        }
        return false;
    }

    // Sets the converter up for the frame at hand: a stream may change its layout, sample
    // format or rate from one frame to the next (and from what the container announced), and
    // a converter fed planes it was not set up for reads past them.
    bool follow(std::string& out, std::string& error) {
        AVChannelLayout layout{};
        const AVChannelLayout& given = frame_->ch_layout.nb_channels > 0 ? frame_->ch_layout : codec_->ch_layout;
        int rc = 0;
        if (given.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&layout, given.nb_channels);  // a count only
        else rc = av_channel_layout_copy(&layout, &given);
        const int rate = frame_->sample_rate > 0 ? frame_->sample_rate : codec_->sample_rate;
        const int sampleFormat = frame_->format;
        if (rc >= 0 && resampler_ && inFormat_ == sampleFormat && inRate_ == rate &&
            av_channel_layout_compare(&inLayout_, &layout) == 0) {
            av_channel_layout_uninit(&layout);
            return true;
        }
        if (rc >= 0 && resampler_) rc = flush(out, error) ? 0 : -1;  // what the old set-up still holds
        if (rc >= 0 && (rate <= 0 || layout.nb_channels <= 0 || sampleFormat < 0)) rc = AVERROR_INVALIDDATA;
        swr_free(&resampler_);
        if (rc >= 0)
            rc = swr_alloc_set_opts2(&resampler_, &outLayout_, AV_SAMPLE_FMT_S16, format_.rate, &layout,
                                     static_cast<AVSampleFormat>(sampleFormat), rate, 0, nullptr);
        if (rc >= 0) rc = swr_init(resampler_);
        av_channel_layout_uninit(&inLayout_);
        inLayout_ = layout;  // takes over its storage
        inFormat_ = sampleFormat;
        inRate_ = rate;
        if (rc < 0) {
            swr_free(&resampler_);
            if (error.empty()) error = avError(rc);
            return false;
        }
        return true;
    }

    // The samples the converter still holds.
    bool flush(std::string& out, std::string& error) { return !resampler_ || convert(nullptr, 0, out, error); }

    bool convert(const std::uint8_t** in, int samples, std::string& out, std::string& error) {
        const int room = swr_get_out_samples(resampler_, samples);
        if (room <= 0) return true;
        std::string& target = keep_ ? out : scratch_;
        const std::size_t at = keep_ ? out.size() : 0;
        target.resize(at + std::size_t(room) * frameBytes_);
        auto* samplesOut = reinterpret_cast<std::uint8_t*>(target.data() + at);
        const int got = swr_convert(resampler_, &samplesOut, room, in, samples);
        if (got < 0) {
            target.resize(at);
            error = avError(got);
            return false;
        }
        target.resize(at + std::size_t(got) * frameBytes_);
        produced_ += std::size_t(got) * frameBytes_;
        if (produced_ > SoundDecoder::kMaxPcmBytes) {
            error = "more than " + std::to_string(SoundDecoder::kMaxPcmBytes >> 20) + " MB of decoded sound";
            return false;
        }
        return true;
    }

    MemoryStream stream_;
    SoundDecoder::Format format_;
    bool keep_;
    std::size_t frameBytes_;
    std::size_t produced_ = 0;  // bytes of converted samples, kept or not
    std::string scratch_;       // a check's samples, overwritten frame by frame
    AVIOContext* io_ = nullptr;
    AVFormatContext* container_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVChannelLayout outLayout_{};
    AVChannelLayout inLayout_{};  // what the converter was set up for
    int inFormat_ = -1;
    int inRate_ = 0;
    int streamIndex_ = -1;
};

// An unsigned integer of `width` bytes at `at`.
std::uint32_t readUnsigned(std::string_view b, std::size_t at, std::size_t width, bool bigEndian) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<std::uint8_t>(b[at + (bigEndian ? i : width - 1 - i)]);
        v = (v << 8) | byte;
    }
    return v;
}

// A chunk id as a log can show it.
std::string printable(std::string_view id) {
    std::string s(id);
    for (char& c : s)
        if (c < 0x20 || c > 0x7e) c = '?';
    return s;
}

}  // namespace

std::optional<std::string> SoundDecoder::decodeToWav(std::string_view bytes, Format format, std::string* error) {
    // Counted first, so that a refused sound costs nothing and a kept one is stored once, in
    // a buffer of its size, not grown by doubling past the cap.
    std::size_t size = 0;
    std::string wav, why;
    if (!Decoding(bytes, format, false).run(wav, false, why, &size)) {
        if (error) *error = why;
        return std::nullopt;
    }
    wav.reserve(44 + size);
    wav.assign(44, '\0');
    if (!Decoding(bytes, format, true).run(wav, false, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    writeWavHeader(wav, format.rate, format.channels);
    return wav;
}

bool SoundDecoder::check(std::string_view bytes, Format format, std::string* error) {
    std::string none, why;
    if (Decoding(bytes, format, false).run(none, false, why)) return true;
    if (error) *error = why;
    return false;
}

bool SoundDecoder::probe(std::string_view bytes, std::string* error) {
    std::string samples, why;
    if (Decoding(bytes, kDeviceFormat, true).run(samples, true, why)) return true;
    if (error) *error = why;
    return false;
}

std::string SoundDecoder::containerFault(std::string_view bytes) {
    if (bytes.size() < 12) return {};
    const std::string_view form = bytes.substr(0, 4);
    if (form != "RIFF" && form != "RIFX" && form != "RF64") return {};
    const bool bigEndian = form == "RIFX";
    for (std::size_t at = 12; bytes.size() - at >= 8;) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = readUnsigned(bytes, at + 4, 4, bigEndian);
        const std::size_t left = bytes.size() - at - 8;
        if (size > left) {
            // Sample data cut short plays as far as it goes (RF64 keeps its true size elsewhere).
            if (id == "data") return {};
            return "its " + printable(id) + " chunk claims " + std::to_string(size) + " bytes, more than the file's " +
                   std::to_string(bytes.size());
        }
        // A wave's rate and channels size the readers' converters: nonsense there is refused.
        if (id == "fmt " && size >= 8 && bytes.substr(8, 4) == "WAVE") {
            const std::uint32_t channels = readUnsigned(bytes, at + 10, 2, bigEndian);
            const std::uint32_t rate = readUnsigned(bytes, at + 12, 4, bigEndian);
            if (channels == 0 || channels > kMaxChannels) return "its format claims " + std::to_string(channels) + " channels";
            if (rate == 0 || rate > kMaxRate) return "its format claims " + std::to_string(rate) + " samples a second";
        }
        at += 8 + std::size_t(size) + (size & 1);
        if (at > bytes.size()) break;
    }
    return {};
}

std::string SoundDecoder::forMixer(std::string_view bytes) {
    std::size_t at = 0;
    // "ID3", version, revision, flags, then the size in four 7-bit bytes; a footer flag adds ten.
    while (bytes.size() - at >= 10 && bytes.substr(at, 3) == "ID3") {
        std::size_t size = 0;
        for (std::size_t i = 6; i < 10; ++i) size = (size << 7) | (static_cast<std::uint8_t>(bytes[at + i]) & 0x7f);
        const bool footer = static_cast<std::uint8_t>(bytes[at + 5]) & 0x10;
        at = std::min(bytes.size(), at + 10 + size + (footer ? 10 : 0));
    }
    if (at == 0) return std::string(bytes);
    return std::string("ID3\x03\0\0\0\0\0\0", 10).append(bytes.substr(at));
}

}  // namespace engine
