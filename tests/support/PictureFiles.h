#pragma once
// Picture files made in the test, as bytes: the hostile and unusual shapes the decoders must
// survive, built with the same libraries (zlib, libjpeg, libtiff) that real editors use.
#include <string>

#include "engine/core/Geometry.h"

namespace test {

// A PNG (8-bit RGBA) whose header says width x height, followed by only `rows` rows of image
// data: a few kilobytes that claim any size.
std::string pngClaiming(int width, int height, int rows = 16);
// A complete, valid PNG of transparent black texels: 1-bit grey (tiny even when huge) or
// 8-bit RGBA.
std::string blankPng(int width, int height, bool oneBitGrey);

// A baseline JPEG of a colour gradient.
std::string gradientJpeg(int width, int height);
// A JPEG stored as CMYK (with the Adobe marker, so inverted as print software writes it)
// showing one colour.
std::string cmykJpeg(int width, int height, engine::Color3B colour);

// An RGBA TIFF with unassociated (straight) alpha, every texel `straight`, in one strip
// (deflated with `deflate`). libtiff writes to files only, so `scratchFile` is written and
// read back.
std::string straightAlphaTiff(int width, int height, engine::Color4B straight, const std::string& scratchFile,
                              bool deflate = false);

// zlib helpers for description files that embed pictures.
std::string gzip(const std::string& bytes);
std::string base64(const std::string& bytes);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace test
