#pragma once
// The start-up logo's member: a 4-byte head (n, the number of code bytes, then the
// signature 04h CBh) and the code bytes of a 640 x 200 one-bit picture, row by row:
// literals of seven pixels, short runs of up to 31 pixels and long runs of up to
// 8191. The decoder draws the codes as the PC did, into the interlaced video memory
// of the two-colour mode (even rows from offset 0, odd rows from 2000h, 80 bytes a
// row), each completed byte combined by exclusive-or, with the PC's end rules.

#include <cstddef>
#include <cstdint>
#include <span>

namespace km3 {

namespace LogoFormat {
constexpr size_t HeadSize = 4;             // the code count and the signature
constexpr uint16_t Signature = 0xCB04;     // the word at offset 2: bytes 04h, CBh
constexpr int Width = 640;
constexpr int Height = 200;
constexpr size_t RowBytes = Width / 8;
constexpr size_t OddRowsOffset = 0x2000;   // the interlaced buffer's odd rows start here
constexpr size_t PictureBytes = RowBytes * Height;   // 16,000 bytes of video memory
constexpr size_t RunStopOffset = 16000;    // a run that gets the output here ends decoding
constexpr size_t VideoBytes = 0x4000;      // the mode's whole buffer; rows 200 on may land in it
}  // namespace LogoFormat

// Records
enum class LogoEnd {
    Dark,        // no head, or a wrong signature: nothing is drawn
    CountUsed,   // the head's count of code bytes is used up
    RunStop,     // a run moved the output to offset 16,000 or beyond
    MemberEnd,   // the member ended first, maybe inside a long run
};

struct LogoDecoding {
    LogoEnd End = LogoEnd::Dark;
    size_t CodeBytes = 0;   // code bytes read, both of a long run counted
    size_t Pixels = 0;      // pixels fed, those left in the bit collector too
    size_t Pos = 0;         // the member's offset after the last byte read
    bool CountWrapped = false;   // the count ran out on a long run's first byte and went round
};

// Operations
// True when member holds the whole head and its signature: anything else leaves the
// PC's screen dark.
bool HasLogoSignature(std::span<const uint8_t> member);
// Draws member's codes into video (what would land beyond it is dropped); codeCount
// is the head's n, 0 standing for 65,536.
LogoDecoding DrawLogoCodes(std::span<const uint8_t> member, uint16_t codeCount, std::span<uint8_t> video);

}  // namespace km3
