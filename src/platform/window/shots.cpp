/*
 * Packs a picture's pixels into RGB bytes for a PNG file, and builds a square icon from the packed
 * bits of a two-colour picture. The icon is made in two passes: the first splits the picture into
 * bands of lit rows and keeps the best-scoring one, the second scales that band into the middle of
 * the icon. Both passes count each row as two lines high. The functions keep no state between
 * calls, and the icon is an ordinary Picture that can itself be written as a PNG.
 */
#include "platform/window/shots.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/outfile.h"
#include "platform/pc/graphics.h"
#include "platform/png.h"

namespace km3 {

bool WritePicturePng(const Picture& picture, const std::string& path, std::string& error) {
    PngForm form{picture.Width, picture.Height, true, 1};
    // The loop below writes three bytes a pixel without gaps, so it relies on a row being exactly
    // 3 x Width bytes.
    std::vector<uint8_t> rows(PngRowBytes(form) * static_cast<size_t>(picture.Height));
    for (size_t i = 0; i < picture.Pixels.size(); ++i) {
        rows[3 * i] = static_cast<uint8_t>(picture.Pixels[i] >> 16);
        rows[3 * i + 1] = static_cast<uint8_t>(picture.Pixels[i] >> 8);
        rows[3 * i + 2] = static_cast<uint8_t>(picture.Pixels[i]);
    }
    std::vector<uint8_t> png = EncodePng(form, rows.data(), error);
    if (png.empty())
        return false;
    // This replaces whatever error held, and an empty string means the file was written.
    error = WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return error.empty();
}

Picture MakeIcon(const uint8_t* graphics, uint8_t foreground, int size) {
    auto lit = [&](int x, int row) { return (graphics[GraphicsRowOffset(row) + x / 8] >> (7 - x % 8) & 1) != 0; };
    // The bands of rows holding lit pixels, and the one most nearly square as shown.
    int bestTop = 0, bestBottom = PictureHeight - 1, bestLeft = 0, bestRight = PictureWidth - 1;
    // Below any real score, so the first band found always wins. With no lit pixel at all the
    // bounds above stand and the whole picture is used.
    double bestScore = -1;
    int row = 0;
    while (row < PictureHeight) {
        int top = row;
        int left = PictureWidth, right = -1;
        while (row < PictureHeight) {
            int rowLeft = PictureWidth, rowRight = -1;
            for (int x = 0; x < PictureWidth; ++x)
                if (lit(x, row)) {
                    rowLeft = std::min(rowLeft, x);
                    rowRight = x;
                }
            // A dark row ends the band without being counted, and the step at the end of the outer
            // loop passes over it.
            if (rowRight < 0)
                break;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
            ++row;
        }
        if (right >= 0) {
            double width = right - left + 1;
            double height = 2.0 * (row - top);
            // Squareness times area, with the area capped so that size cannot outweigh shape. A
            // band 100 wide and 50 rows high scores 1 x 10000, while one 600 wide and 20 rows high
            // scores 40 / 600 x 10000, about 667. On a tie the upper band stays.
            double score = std::min(width, height) / std::max(width, height) * std::min(width * height, 1e4);
            if (score > bestScore) {
                bestScore = score;
                bestTop = top;
                bestBottom = row - 1;
                bestLeft = left;
                bestRight = right;
            }
        }
        ++row;
    }
    Picture icon;
    icon.Width = size;
    icon.Height = size;
    icon.Pixels.assign(static_cast<size_t>(size) * size, 0);
    // Each icon pixel is lit in proportion to the lit pixels it covers.
    int width = bestRight - bestLeft + 1;
    int height = 2 * (bestBottom - bestTop + 1);
    // Leaves a margin of a sixteenth on each side, at least one pixel: 4 for a size of 64.
    int inner = size - 2 * std::max(1, size / 16);
    double scale = std::min(static_cast<double>(inner) / width, static_cast<double>(inner) / height);
    int shownWidth = std::max(1, static_cast<int>(width * scale));
    int shownHeight = std::max(1, static_cast<int>(height * scale));
    int x0 = (size - shownWidth) / 2;
    int y0 = (size - shownHeight) / 2;
    uint32_t colour = PcPalette[foreground & 15];
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            // A band smaller than the icon is enlarged, where a range could come out empty. The +
            // 1 gives it at least one pixel, so count is never 0 in the division below.
            int sx0 = bestLeft + x * width / shownWidth, sx1 = bestLeft + std::max((x + 1) * width / shownWidth, x * width / shownWidth + 1);
            int sy0 = y * height / shownHeight, sy1 = std::max((y + 1) * height / shownHeight, sy0 + 1);
            int count = 0, on = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    ++count;
                    on += lit(sx, bestTop + sy / 2) ? 1 : 0;
                }
            uint32_t pixel = 0;
            // Each channel is dimmed on its own: AAh with half its pixels lit becomes 55h.
            for (int shift = 0; shift < 24; shift += 8)
                pixel |= (((colour >> shift) & 0xFF) * static_cast<uint32_t>(on) / static_cast<uint32_t>(count)) << shift;
            icon.Pixels[static_cast<size_t>(y0 + y) * size + x0 + x] = pixel;
        }
    }
    return icon;
}

}  // namespace km3
