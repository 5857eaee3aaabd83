#include "tools/archive/logocodec.h"

#include "platform/png.h"
#include "tools/km3tool.h"

#include <png.h>

#include <algorithm>
#include <limits>
#include <string>

namespace km3 {

namespace {

constexpr size_t MaxShortRun = 31;
constexpr size_t MaxLongRun = 8191;
constexpr size_t LiteralPixels = 7;

// Where the byteNo-th byte of the picture (counted from 0, row by row) lies in
// video memory: even rows from 0000h, odd rows from 2000h.
size_t VideoOffset(size_t byteNo) {
    size_t row = byteNo / LogoFormat::RowBytes;
    return LogoFormat::OddRowsOffset * (row % 2) + LogoFormat::RowBytes * (row / 2) + byteNo % LogoFormat::RowBytes;
}

// A run that writes this byte ends the decoding: the offset moves on to 16,000
// or beyond. That happens from byte 48 of row 195 on, and at the end of rows
// 196 and 198, so most of the picture's last rows can be drawn only by literals.
bool StopsRuns(size_t byteNo) {
    return VideoOffset(byteNo + 1) >= LogoFormat::RunStopOffset;
}

LogoPicture PictureOf(const std::vector<uint8_t>& video) {
    LogoPicture picture(LogoPixelCount, 0);
    for (size_t byteNo = 0; byteNo < LogoFormat::PictureBytes; ++byteNo)
        for (int bit = 0; bit < 8; ++bit)
            picture[byteNo * 8 + static_cast<size_t>(bit)] = (video[VideoOffset(byteNo)] >> (7 - bit)) & 1;
    return picture;
}

struct PbmReader {
    std::span<const uint8_t> Bytes;
    size_t Pos = 0;
    std::string FileName;
};

bool IsPbmSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipSpaceAndComments(PbmReader& in) {
    while (in.Pos < in.Bytes.size()) {
        if (IsPbmSpace(in.Bytes[in.Pos])) {
            ++in.Pos;
        } else if (in.Bytes[in.Pos] == '#') {
            while (in.Pos < in.Bytes.size() && in.Bytes[in.Pos] != '\n')
                ++in.Pos;
        } else {
            break;
        }
    }
}

[[noreturn]] void EndsEarly(const PbmReader& in) {
    ToolFail(in.FileName + ": the picture data ends early");
}

long ReadPbmNumber(PbmReader& in) {
    SkipSpaceAndComments(in);
    if (in.Pos >= in.Bytes.size() || in.Bytes[in.Pos] < '0' || in.Bytes[in.Pos] > '9')
        ToolFail(in.FileName + ": not a PBM picture: its width and height are missing");
    long value = 0;
    while (in.Pos < in.Bytes.size() && in.Bytes[in.Pos] >= '0' && in.Bytes[in.Pos] <= '9') {
        value = std::min(value * 10 + (in.Bytes[in.Pos] - '0'), 1000000L);
        ++in.Pos;
    }
    return value;
}

}   // namespace

std::vector<uint8_t> CompressLogo(const LogoPicture& picture) {
    if (picture.size() != LogoPixelCount)
        ToolFail("the logo picture must have 640 x 200 pixels");
    const size_t count = LogoPixelCount;
    constexpr size_t None = std::numeric_limits<size_t>::max();

    // For every pixel: the same-valued stretch from it, and the first pixel at or
    // after it that completes a byte a run may not write.
    std::vector<size_t> sameLength(count + 1, 0);
    std::vector<size_t> nextStop(count + 1, None);
    for (size_t i = count; i-- > 0;) {
        sameLength[i] = (i + 1 < count && picture[i + 1] == picture[i]) ? sameLength[i + 1] + 1 : 1;
        nextStop[i] = (i % 8 == 7 && StopsRuns(i / 8)) ? i : nextStop[i + 1];
    }

    // The screen is dark before the picture is drawn, so the codes may end once
    // every pixel left is dark, together with the unwritten rest of its byte.
    size_t darkFrom = count;
    while (darkFrom > 0 && !picture[darkFrom - 1])
        --darkFrom;
    auto mayEndAt = [&](size_t i) { return i >= count || i / 8 * 8 >= darkFrom; };

    // Fewest code bytes from each pixel on; choice 0 is a literal, else a run
    // length, and ends marks the pixels from which no code is needed.
    std::vector<uint32_t> cost(count + 1, 0);
    std::vector<uint16_t> choice(count, 0);
    std::vector<bool> ends(count + 1, true);
    for (size_t i = count; i-- > 0;) {
        if (mayEndAt(i))
            continue;
        ends[i] = false;
        cost[i] = 1 + cost[std::min(i + LiteralPixels, count)];
        size_t longest = std::min({sameLength[i], MaxLongRun, nextStop[i] == None ? count : nextStop[i] - i});
        auto consider = [&](size_t length, uint32_t bytes, uint32_t after) {
            if (bytes + after < cost[i]) {
                cost[i] = bytes + after;
                choice[i] = static_cast<uint16_t>(length);
            }
        };
        auto runBytes = [](size_t length) { return length <= MaxShortRun ? 1u : 2u; };
        for (size_t length = 1; length <= std::min(longest, MaxShortRun); ++length)
            consider(length, 1, cost[i + length]);
        // A long run may stop a few pixels early, so that a literal takes the edge.
        if (longest > MaxShortRun)
            for (size_t length = std::max(MaxShortRun + 1, longest - LiteralPixels + 1); length <= longest;
                 ++length)
                consider(length, 2, cost[i + length]);
        // A run that ends the decoding is welcome when nothing but dark follows.
        if (nextStop[i] != None && nextStop[i] + 1 >= darkFrom) {
            size_t length = nextStop[i] - i + 1;
            if (length <= std::min(sameLength[i], MaxLongRun))
                consider(length, runBytes(length), 0);
        }
    }

    std::vector<uint8_t> codes;
    for (size_t i = 0; !ends[i];) {
        size_t length = choice[i];
        auto pixel = static_cast<uint8_t>(picture[i] ? 1 : 0);
        if (length == 0) {
            // Pixels after the last one stay in the decoder's collector, never drawn.
            uint8_t literal = 0x80;
            for (size_t k = 0; k < LiteralPixels; ++k)
                if (i + k < count && picture[i + k])
                    literal |= static_cast<uint8_t>(0x40 >> k);
            codes.push_back(literal);
            i += LiteralPixels;
        } else if (length <= MaxShortRun) {
            codes.push_back(static_cast<uint8_t>((pixel << 6) | length));
            i += length;
        } else {
            codes.push_back(static_cast<uint8_t>((pixel << 6) | 0x20 | (length >> 8)));
            codes.push_back(static_cast<uint8_t>(length & 0xFF));
            i += length;
        }
    }
    // A count of 0 would mean 65,536 codes: an all-dark picture still gets one,
    // a single dark pixel that stays in the collector.
    if (codes.empty())
        codes.push_back(0x01);
    if (codes.size() > 0xFFFF)
        ToolFail("the logo needs " + std::to_string(codes.size()) + " code bytes; at most 65535 fit");

    std::vector<uint8_t> member;
    AppendWord(member, static_cast<uint16_t>(codes.size()));
    AppendWord(member, LogoFormat::Signature);
    member.insert(member.end(), codes.begin(), codes.end());
    return member;
}

LogoPicture DecodeLogo(std::span<const uint8_t> member) {
    if (member.size() < LogoFormat::HeadSize)
        ToolFail("the logo member has " + std::to_string(member.size()) + " bytes, too few for its head");
    std::vector<uint8_t> video(LogoFormat::VideoBytes, 0);
    DrawLogoCodes(member, static_cast<uint16_t>(member[0] | (member[1] << 8)), video);
    return PictureOf(video);
}

LogoPicture ReadPbm(std::span<const uint8_t> bytes, std::string_view fileName) {
    PbmReader in{bytes, 0, std::string(fileName)};
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4'))
        ToolFail(in.FileName + ": not a PBM picture: it must begin with P1 or P4");
    bool binary = bytes[1] == '4';
    in.Pos = 2;
    long width = ReadPbmNumber(in);
    long height = ReadPbmNumber(in);
    if (width != LogoFormat::Width || height != LogoFormat::Height)
        ToolFail(in.FileName + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels; the logo must be 640 x 200");
    LogoPicture picture(LogoPixelCount, 0);
    if (binary) {
        // Exactly one white-space byte separates the height from the raster.
        if (in.Pos >= bytes.size() || !IsPbmSpace(bytes[in.Pos]))
            EndsEarly(in);
        ++in.Pos;
        if (bytes.size() - in.Pos < LogoFormat::PictureBytes)
            EndsEarly(in);
        for (size_t i = 0; i < LogoPixelCount; ++i)
            picture[i] = (bytes[in.Pos + i / 8] >> (7 - i % 8)) & 1;
        return picture;
    }
    for (size_t i = 0; i < LogoPixelCount; ++i) {
        SkipSpaceAndComments(in);
        if (in.Pos >= bytes.size())
            EndsEarly(in);
        uint8_t c = bytes[in.Pos++];
        if (c != '0' && c != '1')
            ToolFail(in.FileName + ": the picture data holds the byte " + std::to_string(c) +
                     " where a pixel 0 or 1 belongs");
        picture[i] = c == '1' ? 1 : 0;
    }
    return picture;
}

std::vector<uint8_t> WritePbm(const LogoPicture& picture) {
    const std::string_view head = "P4\n640 200\n";
    std::vector<uint8_t> out(head.size() + LogoFormat::PictureBytes, 0);
    std::copy(head.begin(), head.end(), out.begin());
    size_t start = head.size();
    for (size_t i = 0; i < LogoPixelCount && i < picture.size(); ++i)
        if (picture[i])
            out[start + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return out;
}

LogoPicture ReadPng(std::span<const uint8_t> bytes, std::string_view fileName) {
    std::string name(fileName);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        ToolFail(name + ": not a PNG picture: " + image.message);
    if (image.width != LogoFormat::Width || image.height != LogoFormat::Height) {
        std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        ToolFail(name + ": the picture is " + size + " pixels; the logo must be 640 x 200");
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_color black{0, 0, 0};
    if (png_image_finish_read(&image, &black, rgb.data(), 0, nullptr) == 0)
        ToolFail(name + ": the picture data cannot be read: " + image.message);
    LogoPicture picture(LogoPixelCount, 0);
    for (size_t i = 0; i < LogoPixelCount; ++i)
        picture[i] = std::max({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}) >= 128 ? 1 : 0;
    return picture;
}

std::vector<uint8_t> WritePng(const LogoPicture& picture) {
    std::vector<uint8_t> rows(LogoFormat::PictureBytes, 0);
    for (size_t i = 0; i < LogoPixelCount && i < picture.size(); ++i)
        if (picture[i])
            rows[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    std::vector<uint8_t> png = EncodePicturePng(rows);
    if (png.empty())
        ToolFail("the PNG library could not write the picture");
    return png;
}

}   // namespace km3
