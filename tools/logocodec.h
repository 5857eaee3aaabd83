#pragma once
// The start-up logo: a 640 x 200 one-bit picture, stored as a 4-byte head (the
// number of code bytes, the signature 04h CBh) and code bytes: literals of seven
// pixels, short runs (up to 31 pixels) and long runs (up to 8191). The decoder
// draws as the program does, into interlaced video memory with the program's end
// rules, so a picture that survives decode(compress(p)) shows right on screen.
// Pictures come in and go out as PBM files.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace km3 {

// Records
constexpr int LogoWidth = 640;
constexpr int LogoHeight = 200;
constexpr size_t LogoPixelCount = size_t{LogoWidth} * LogoHeight;
constexpr size_t RawLogoSize = LogoPixelCount / 8;   // 16,000 bytes of video memory

using LogoPicture = std::vector<uint8_t>;   // LogoPixelCount pixels, row by row, 1 lit

// Operations
std::vector<uint8_t> CompressLogo(const LogoPicture& picture);   // the whole member
// A member shorter than its head fails; a wrong signature gives a dark picture,
// as on the program's screen.
LogoPicture DecodeLogo(std::span<const uint8_t> member);

// P1 or P4, exactly 640 x 200; fails naming fileName.
LogoPicture ReadPbm(std::span<const uint8_t> bytes, std::string_view fileName);
std::vector<uint8_t> WritePbm(const LogoPicture& picture);   // P4

}
