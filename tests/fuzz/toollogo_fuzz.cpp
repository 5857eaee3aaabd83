// km3tool's logo compressor: every picture comes back whole from its member,
// decode(compress(p)) = p, and the member keeps to the format (its code count,
// its signature). The input is a mode byte and the picture:
//   mode bit 0 clear: the picture's pixels, eight a byte, row by row (the rest dark);
//   mode bit 0 set:   runs, two bytes each: bit 7 of the first is the pixel, the
//                     rest of both bytes the run's length.

#include <vector>

#include "fuzzsupport.h"
#include "tools/archive/logocodec.h"
#include "tools/km3tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace km3;
    if (size == 0)
        return 0;
    LogoPicture picture(LogoPixelCount, 0);
    if ((data[0] & 1) == 0) {
        for (size_t i = 0; i < LogoPixelCount && 1 + i / 8 < size; ++i)
            picture[i] = (data[1 + i / 8] >> (7 - i % 8)) & 1;
    } else {
        size_t at = 0;
        for (size_t k = 1; k + 1 < size && at < LogoPixelCount; k += 2) {
            size_t length = 1 + (((data[k] & 0x7F) << 8) | data[k + 1]);
            for (size_t j = 0; j < length && at < LogoPixelCount; ++j)
                picture[at++] = data[k] >> 7;
        }
    }
    std::vector<uint8_t> member = CompressLogo(picture);
    fuzz::Require(member.size() >= 5, "a member without codes");
    fuzz::Require(member[2] == 0x04 && member[3] == 0xCB, "a member without the signature");
    fuzz::Require(static_cast<size_t>(member[0] | (member[1] << 8)) == member.size() - 4,
                  "a code count that is not the member's");
    fuzz::Require(DecodeLogo(member) == picture, "a picture that does not come back from its member");
    return 0;
}
