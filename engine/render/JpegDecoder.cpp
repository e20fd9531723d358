// JPEG through libjpeg-turbo: rows are decoded straight into the texels in the native word
// order, CMYK pictures (print software saves them) are turned into RGB here, and a file cut
// short decodes as far as it goes and says so.
#include <bit>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "engine/render/PictureDecoder.h"

namespace engine::image {
namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture;
// real files use about ten, hostile ones thousands to stall the decoder.
constexpr int kMaxScans = 500;

// libjpeg reports faults by calling back; errors leave through longjmp, so the decoding
// functions hold nothing that needs destroying between setjmp and the library calls.
struct Reporter {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
    char error[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
};

Reporter& reporterOf(j_common_ptr cinfo) { return *reinterpret_cast<Reporter*>(cinfo->err); }

[[noreturn]] void onError(j_common_ptr cinfo) {
    Reporter& r = reporterOf(cinfo);
    cinfo->err->format_message(cinfo, r.error);
    std::longjmp(r.escape, 1);
}

// Level -1 is a warning (data damaged or cut short); higher levels are traces.
void onMessage(j_common_ptr cinfo, int level) {
    Reporter& r = reporterOf(cinfo);
    if (level < 0 && r.warning[0] == '\0') cinfo->err->format_message(cinfo, r.warning);
}

void onProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number <= kMaxScans) return;
    Reporter& r = reporterOf(cinfo);
    std::snprintf(r.error, sizeof r.error, "more than %d scans", kMaxScans);
    std::longjmp(r.escape, 1);
}

class JpegDecoder final : public PictureDecoder {
public:
    explicit JpegDecoder(std::string_view bytes) : bytes_(bytes) {
        cinfo_.err = jpeg_std_error(&reporter_.manager);
        reporter_.manager.error_exit = onError;
        reporter_.manager.emit_message = onMessage;
        reporter_.progress.progress_monitor = onProgress;
    }
    ~JpegDecoder() override {
        if (created_) jpeg_destroy_decompress(&cinfo_);
    }

    bool readHeader(std::string& error) override {
        if (setjmp(reporter_.escape)) {
            error = reporter_.error;
            return false;
        }
        jpeg_create_decompress(&cinfo_);
        created_ = true;
        cinfo_.progress = &reporter_.progress;
        jpeg_mem_src(&cinfo_, reinterpret_cast<const unsigned char*>(bytes_.data()),
                     static_cast<unsigned long>(bytes_.size()));
        jpeg_read_header(&cinfo_, TRUE);
        width_ = static_cast<int>(cinfo_.image_width);
        height_ = static_cast<int>(cinfo_.image_height);
        return true;
    }

    // A progressive file keeps every coefficient of the picture until its last scan.
    std::size_t workingBytes() const override {
        return cinfo_.progressive_mode
                   ? std::size_t(width_) * std::size_t(height_) * std::size_t(cinfo_.num_components) * sizeof(JCOEF)
                   : 0;
    }

    bool decode(std::uint32_t* texels, std::string& error, std::string& damage) override {
        if (setjmp(reporter_.escape)) {
            error = reporter_.error;
            return false;
        }
        const bool cmyk = cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK;
        // Four bytes a texel either way, so CMYK is converted where it lands.
        cinfo_.out_color_space = cmyk ? JCS_CMYK
                                 : std::endian::native == std::endian::little ? JCS_EXT_BGRA
                                                                              : JCS_EXT_ARGB;
        jpeg_start_decompress(&cinfo_);
        while (cinfo_.output_scanline < cinfo_.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(texels + std::size_t(cinfo_.output_scanline) * width_);
            jpeg_read_scanlines(&cinfo_, &row, 1);
        }
        jpeg_finish_decompress(&cinfo_);
        if (cmyk) cmykToRgb(texels);
        damage = reporter_.warning;
        return true;
    }

private:
    // Files with the Adobe marker (nearly all) store inverted ink: 255 is none.
    void cmykToRgb(std::uint32_t* texels) const {
        const bool inverted = cinfo_.saw_Adobe_marker;
        auto* bytes = reinterpret_cast<unsigned char*>(texels);
        for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i) {
            unsigned c = bytes[i * 4], m = bytes[i * 4 + 1], y = bytes[i * 4 + 2], k = bytes[i * 4 + 3];
            if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            auto channel = [k](unsigned v) { return (v * k + 127) / 255; };
            texels[i] = 0xff000000u | (channel(c) << 16) | (channel(m) << 8) | channel(y);
        }
    }

    std::string_view bytes_;
    jpeg_decompress_struct cinfo_{};
    Reporter reporter_{};
    bool created_ = false;
};

}  // namespace

std::unique_ptr<PictureDecoder> jpegDecoder(std::string_view bytes) { return std::make_unique<JpegDecoder>(bytes); }

}  // namespace engine::image
