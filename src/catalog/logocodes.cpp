#include "catalog/logocodes.h"

namespace km3 {

namespace {

// From the end of an even row to the next, odd, row; and back from the end of an odd row.
constexpr uint16_t EvenRowMove = LogoFormat::OddRowsOffset - LogoFormat::RowBytes;
constexpr uint16_t OddRowMove = LogoFormat::OddRowsOffset;
constexpr uint32_t ZeroRunLength = 65536;   // a run count of 0: the pixel counter wraps

// The decoder's whole state: a bit collector, the bytes left in the row and the
// output offset into the interlaced buffer.
struct LogoWriter {
    std::span<uint8_t> Video;
    uint32_t Offset = 0;
    size_t RowBytesLeft = LogoFormat::RowBytes;
    bool EvenRow = true;
    uint8_t Collector = 0;
    int Collected = 0;
    size_t Pixels = 0;
};

uint16_t WordAt(std::span<const uint8_t> data, size_t pos) {
    return static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
}

// Writes the collected byte and moves on to the next one.
void WriteCollected(LogoWriter& out) {
    // Rows past 199 follow the same formula and soon leave the buffer; what would
    // land beyond it is dropped.
    if (out.Offset < out.Video.size())
        out.Video[out.Offset] ^= out.Collector;
    out.Collector = 0;
    out.Collected = 0;
    ++out.Offset;
    if (--out.RowBytesLeft == 0) {
        out.Offset = out.EvenRow ? out.Offset + EvenRowMove : out.Offset - OddRowMove;
        out.EvenRow = !out.EvenRow;
        out.RowBytesLeft = LogoFormat::RowBytes;
    }
}

// Feeds one pixel; true when it completed a byte, which is then written.
bool FeedPixel(LogoWriter& out, unsigned pixel) {
    ++out.Pixels;
    out.Collector = static_cast<uint8_t>((out.Collector << 1) | pixel);
    if (++out.Collected < 8)
        return false;
    WriteCollected(out);
    return true;
}

// Feeds eight pixels of one value into an empty collector: what eight FeedPixel
// calls do, a byte at a time, for the long runs that make most of a picture.
void FeedByte(LogoWriter& out, unsigned pixel) {
    out.Pixels += 8;
    out.Collector = pixel != 0 ? 0xFF : 0x00;
    WriteCollected(out);
}

}  // namespace

bool HasLogoSignature(std::span<const uint8_t> member) {
    return member.size() >= LogoFormat::HeadSize && WordAt(member, 2) == LogoFormat::Signature;
}

LogoDecoding DrawLogoCodes(std::span<const uint8_t> member, uint16_t codeCount, std::span<uint8_t> video) {
    LogoDecoding result;
    // Mended: a member too short for its head leaves the screen dark, as a wrong
    // signature does, instead of being read beyond its end.
    if (!HasLogoSignature(member))
        return result;
    LogoWriter out;
    out.Video = video;
    uint16_t codesLeft = codeCount;   // 0 wraps round to 65,536 codes
    size_t pos = LogoFormat::HeadSize;
    auto ended = [&](LogoEnd end) {
        result.End = end;
        result.Pixels = out.Pixels;
        result.Pos = pos;
        return result;
    };
    // Mended: the codes end where the member ends, whatever n says.
    while (pos < member.size()) {
        uint8_t code = member[pos++];
        --codesLeft;
        ++result.CodeBytes;
        if ((code & 0x80) != 0) {
            // Faithful: literals never test the run's end rule.
            for (int bit = 6; bit >= 0; --bit)
                FeedPixel(out, (code >> bit) & 1u);
        } else {
            unsigned pixel = (code >> 6) & 1u;
            uint32_t length = code & 0x1Fu;
            if ((code & 0x20) != 0) {
                if (codesLeft == 0)
                    result.CountWrapped = true;
                if (pos >= member.size())
                    return ended(LogoEnd::MemberEnd);   // its second byte lies beyond the member
                length = (length << 8) | member[pos++];
                --codesLeft;
                ++result.CodeBytes;
            }
            if (length == 0)
                length = ZeroRunLength;
            for (uint32_t k = 0; k < length;) {
                bool completed = false;
                if (out.Collected == 0 && length - k >= 8) {
                    FeedByte(out, pixel);
                    k += 8;
                    completed = true;
                } else {
                    completed = FeedPixel(out, pixel);
                    ++k;
                }
                if (completed && out.Offset >= LogoFormat::RunStopOffset)
                    return ended(LogoEnd::RunStop);
            }
        }
        // Faithful: a long run that takes the count from 1 past 0 makes it wrap, and
        // decoding goes on.
        if (codesLeft == 0)
            return ended(LogoEnd::CountUsed);
    }
    return ended(LogoEnd::MemberEnd);
}

}  // namespace km3
