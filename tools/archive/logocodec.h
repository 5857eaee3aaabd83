#pragma once
// The start-up logo: a 640 x 200 one-bit picture, stored as a 4-byte head (the
// number of code bytes, the signature 04h CBh) and code bytes: literals of seven
// pixels, short runs (up to 31 pixels) and long runs (up to 8191). The decoder
// draws as the program does, into interlaced video memory with the program's end
// rules, so a picture that survives decode(compress(p)) shows right on screen.
// Pictures come in and go out as PBM files (1 is a lit pixel, drawn black) or PNG
// files (lit pixels light on dark).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "catalog/logocodes.h"

namespace km3 {

// Records
constexpr size_t LogoPixelCount = size_t{LogoFormat::Width} * LogoFormat::Height;

using LogoPicture = std::vector<uint8_t>;   // LogoPixelCount pixels, row by row, 1 lit

// Operations
std::vector<uint8_t> CompressLogo(const LogoPicture& picture);   // the whole member
// A member shorter than its head fails; a wrong signature gives a dark picture,
// as on the program's screen.
LogoPicture DecodeLogo(std::span<const uint8_t> member);

// P1 or P4, exactly 640 x 200; fails naming fileName.
LogoPicture ReadPbm(std::span<const uint8_t> bytes, std::string_view fileName);
std::vector<uint8_t> WritePbm(const LogoPicture& picture);   // P4

// Any PNG of exactly 640 x 200 pixels, of any bit depth and colour type; fails
// naming fileName. A pixel is lit when its brightest colour channel, laid over
// black where the pixel is transparent, is at least half on (128 of 255): white or
// light blue on black reads as drawn, and so does the program's own --logo picture.
LogoPicture ReadPng(std::span<const uint8_t> bytes, std::string_view fileName);
// One-bit greyscale, lit pixels white: the same bytes that km3 --logo writes.
std::vector<uint8_t> WritePng(const LogoPicture& picture);

}   // namespace km3
