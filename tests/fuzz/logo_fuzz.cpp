// The program's logo decoder over a fuzzed member "Kelmarn.Big", with the code
// count from its first word as ShowLogo passes it. Nothing may be read beyond the
// member or written beyond the 16 KB picture buffer, and the picture drawn must be
// the one km3tool's own decoder draws from the same member.

#include <cstring>
#include <span>
#include <vector>

#include "fuzzsupport.h"
#include "logo/logo.h"
#include "platform/machine.h"
#include "tools/archive/logocodec.h"
#include "tools/km3tool.h"

namespace {

// Where the byteNo-th byte of the picture (row by row) lies in video memory.
__attribute__((no_sanitize("coverage"))) size_t VideoOffset(size_t byteNo) {
    size_t row = byteNo / 80;
    return 0x2000 * (row % 2) + 80 * (row / 2) + byteNo % 80;
}

// The picture in video memory, one pixel a byte, row by row. Not traced: it is no
// part of the code under test and would slow every run.
__attribute__((no_sanitize("coverage"))) km3::LogoPicture PictureIn(const uint8_t* video) {
    km3::LogoPicture picture(km3::LogoPixelCount);
    for (size_t i = 0; i < km3::LogoPixelCount; ++i)
        picture[i] = (video[VideoOffset(i / 8)] >> (7 - i % 8)) & 1;
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    // The member as LoadLogo holds it: a block of exactly its size.
    std::vector<uint8_t> member(data, data + size);
    uint16_t n = size >= 2 ? static_cast<uint16_t>(member[0] | (member[1] << 8)) : 0;
    std::memset(GraphicsMemory(), 0xA5, GraphicsBytes);
    DecodeLogo(n, std::span<const uint8_t>(member.data(), member.size()));
    const uint8_t* video = GraphicsMemory();
    if (size < 4) {
        for (size_t byteNo = 0; byteNo < LogoFormat::PictureBytes; ++byteNo)
            fuzz::Require(video[VideoOffset(byteNo)] == 0, "a member without its head drew something");
        return 0;
    }
    LogoPicture expected = DecodeLogo(std::span<const uint8_t>(member.data(), member.size()));
    fuzz::Require(PictureIn(video) == expected, "the program's decoder draws another picture than km3tool's");
    return 0;
}
