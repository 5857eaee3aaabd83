// The site's favicon.ico: the logo's lit part in a 32 x 32 square, its light blue on
// black as the program shows it, stored as an icon of one 32-bit bitmap.

#include "tools/web/sitepages.h"

#include <algorithm>

namespace km3::Web {

namespace {

constexpr int IconSize = 32;

void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}   // namespace

std::string FaviconIco(const LogoPicture& logo) {
    constexpr int width = LogoFormat::Width, height = LogoFormat::Height;
    auto lit = [&](int x, int y) { return logo.size() == LogoPixelCount && logo[static_cast<size_t>(y) * width + x] != 0; };
    // The lit part's box; a logo pixel shows twice as tall as it is wide.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (lit(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<bool> icon(IconSize * IconSize, false);
    if (right >= 0) {
        int side = std::max(right - left + 1, 2 * (bottom - top + 1));
        int x0 = (left + right + 1) / 2 - side / 2, y0 = (top + bottom + 1) - side / 2;   // y0 in half rows
        for (int iy = 0; iy < IconSize; ++iy)
            for (int ix = 0; ix < IconSize; ++ix) {
                int count = 0, on = 0;
                for (int dy = iy * side / IconSize; dy < (iy + 1) * side / IconSize; ++dy)
                    for (int dx = ix * side / IconSize; dx < (ix + 1) * side / IconSize; ++dx) {
                        int x = x0 + dx, y = (y0 + dy) / 2;
                        ++count;
                        on += x >= 0 && x < width && y >= 0 && y < height && lit(x, y);
                    }
                icon[static_cast<size_t>(iy * IconSize + ix)] = count > 0 && on * 4 >= count;
            }
    }
    constexpr uint32_t pixels = IconSize * IconSize * 4, mask = IconSize * IconSize / 8;
    std::string ico;
    Put16(ico, 0), Put16(ico, 1), Put16(ico, 1);   // an icon file of one image
    ico += static_cast<char>(IconSize), ico += static_cast<char>(IconSize), ico += '\0', ico += '\0';
    Put16(ico, 1), Put16(ico, 32), Put32(ico, 40 + pixels + mask), Put32(ico, 22);
    Put32(ico, 40), Put32(ico, IconSize), Put32(ico, 2 * IconSize);   // the height counts the mask too
    Put16(ico, 1), Put16(ico, 32), Put32(ico, 0), Put32(ico, pixels + mask);
    Put32(ico, 0), Put32(ico, 0), Put32(ico, 0), Put32(ico, 0);
    for (int iy = IconSize - 1; iy >= 0; --iy)   // rows bottom up, blue green red alpha
        for (int ix = 0; ix < IconSize; ++ix)
            Put32(ico, icon[static_cast<size_t>(iy * IconSize + ix)] ? 0xFF5555FFu : 0xFF000000u);
    ico += std::string(mask, '\0');
    return ico;
}

}   // namespace km3::Web
