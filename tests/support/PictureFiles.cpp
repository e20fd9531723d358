/*
 * Makes picture files in memory for tests, along with the gzip, base64 and file helpers that go
 * with them. PNGs are put together by hand from chunks around a zlib stream of zero bytes, which
 * lets the header promise more rows than the data holds; JPEGs and TIFFs come from libjpeg and
 * libtiff. The results are the file's bytes in a std::string, ready for a decoder or for
 * writeFile. Only the TIFF maker needs the disk, as it writes a scratch file and reads it back.
 */
#include "tests/support/PictureFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

namespace test {
namespace {

// Highest byte first, as PNG wants its numbers: 640 becomes 00 00 02 80.
void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers the type and the data, so the two
// are joined before crc32 runs. `type` must have four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
    putU32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    putU32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// zlib stream of `rows` rows of `rowBytes` zero bytes, each after its filter byte (none),
// deflated a row at a time so that huge pictures never sit in memory whole.
std::string zeroRows(std::size_t rowBytes, int rows, bool finish) {
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    std::vector<unsigned char> row(rowBytes + 1, 0);
    std::string out;
    unsigned char buf[65536];
    for (int y = 0; y < rows; ++y) {
        zs.next_in = row.data();
        zs.avail_in = static_cast<uInt>(row.size());
        // Z_FINISH goes with the last row only, since no input may follow it.
        int flush = finish && y == rows - 1 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may hold more, so it is called again until it leaves
        // room. By then the row is used up and next_in can be set afresh.
        do {
            zs.next_out = buf;
            zs.avail_out = sizeof buf;
            deflate(&zs, flush);
            out.append(reinterpret_cast<char*>(buf), sizeof buf - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    // An unfinished stream is flushed but not ended: a reader gets every row given here, then runs
    // out of data without meeting the end mark or the checksum.
    if (!finish) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        deflate(&zs, Z_SYNC_FLUSH);
        out.append(reinterpret_cast<char*>(buf), sizeof buf - zs.avail_out);
    }
    deflateEnd(&zs);
    return out;
}

std::string png(int width, int height, int bitDepth, int colourType, const std::string& idat) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    putU32(ihdr, static_cast<std::uint32_t>(width));
    putU32(ihdr, static_cast<std::uint32_t>(height));
    // The three zeros are deflate compression, the standard filter method and no interlacing. The
    // filter byte before each row in zeroRows depends on that filter method.
    ihdr += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", "");
    return out;
}

// libjpeg compresses into a buffer it allocates; the caller gets a copy.
std::string compressJpeg(int width, int height, J_COLOR_SPACE space, int components,
                         const std::vector<unsigned char>& texels) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on an error, so the size must be one libjpeg
    // accepts.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // Works from in_color_space, so that must be set first; the colour space and quality calls
    // below then override its defaults. RGB therefore stays RGB in the file instead of becoming
    // YCbCr.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, space);  // CMYK stays CMYK (with the Adobe marker)
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg moves next_scanline on with each row written, which also ends the loop. It only
        // reads the row; the cast is there because its type is not const.
        JSAMPROW row = const_cast<unsigned char*>(texels.data()) + std::size_t(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not free the buffer, so it is copied and then freed here.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace

std::string pngClaiming(int width, int height, int rows) {
    // Colour type 6 at 8 bits is RGBA, four bytes a pixel. The chunks and their checksums are well
    // formed; with `rows` below `height`, only the pixel data falls short of the header.
    return png(width, height, 8, 6, zeroRows(std::size_t(width) * 4, rows, false));
}

std::string blankPng(int width, int height, bool oneBitGrey) {
    // One-bit rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2. Zero bits are
    // black in grey, and fully transparent in RGBA.
    std::size_t rowBytes = oneBitGrey ? (std::size_t(width) + 7) / 8 : std::size_t(width) * 4;
    return png(width, height, oneBitGrey ? 1 : 8, oneBitGrey ? 0 : 6, zeroRows(rowBytes, height, true));
}

std::string gradientJpeg(int width, int height) {
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
            // Runs from 0 at the left edge to 255 at the right; at width 640, x = 320 gives 127.
            // The max keeps a one-pixel side from dividing by zero.
            p[0] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<unsigned char>(y * 255 / std::max(1, height - 1));
            p[2] = 128;
        }
    return compressJpeg(width, height, JCS_RGB, 3, rgb);
}

std::string cmykJpeg(int width, int height, engine::Color3B colour) {
    // Ink C = 255 - R (and so on) with no black; the Adobe convention stores 255 - ink.
    const unsigned char texel[4] = {colour.r, colour.g, colour.b, 255};
    std::vector<unsigned char> cmyk(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = texel[i % 4];
    return compressJpeg(width, height, JCS_CMYK, 4, cmyk);
}

std::string straightAlphaTiff(int width, int height, engine::Color4B c, const std::string& scratchFile, bool deflate) {
    TIFF* tif = TIFFOpen(scratchFile.c_str(), "w");
    if (!tif) throw std::runtime_error("cannot write " + scratchFile);
    // Marks the fourth sample as alpha that the colours were not multiplied by, so c.r, c.g and
    // c.b are stored unchanged whatever c.a is.
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The whole picture is a single strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    if (deflate) TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    std::vector<unsigned char> row(std::size_t(width) * 4);
    for (int x = 0; x < width; ++x) {
        row[x * 4 + 0] = c.r;
        row[x * 4 + 1] = c.g;
        row[x * 4 + 2] = c.b;
        row[x * 4 + 3] = c.a;
    }
    for (int y = 0; y < height; ++y) TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
    // Closing writes out the remaining data and the directory, so the file can be read back only
    // after this. The scratch file stays on disk.
    TIFFClose(tif);
    return readFile(scratchFile);
}

std::string gzip(const std::string& in) {
    z_stream zs{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so one deflate call with Z_FINISH is enough; the string is cut to
    // the real size afterwards.
    std::string out(deflateBound(&zs, in.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string base64(const std::string& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (unsigned char c : in) {
        acc = (acc << 8) | c;
        bits += 8;
        // Takes six bits at a time from the top of those waiting. Older bits shifted out of `acc`
        // do no harm, as at most 14 are waiting at once.
        while (bits >= 6) {
            bits -= 6;
            out += abc[(acc >> bits) & 63];
        }
    }
    // Left-over bits are filled up with zeros on the right. "M" (77) gives 19, T, with two bits
    // left; these become 16, Q, and the padding makes it "TQ==".
    if (bits) out += abc[(acc << (6 - bits)) & 63];
    while (out.size() % 4) out += '=';
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // file can be read as soon as this returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace test
