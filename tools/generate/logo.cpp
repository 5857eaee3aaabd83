// The limit catalogue's logo.

#include "tools/generate/parts.h"

namespace km3::Generator {

// Noise that only seven-pixel literals can draw, around "KM3" in solid blocks, so
// the decoder meets every kind of code and the most codes a picture can need.
LogoPicture MakeLogo(uint32_t seed) {
    static const char* const Glyphs[3][7] = {
        {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"},
        {"X...X", "XX.XX", "X.X.X", "X...X", "X...X", "X...X", "X...X"},
        {"XXXX.", "....X", "....X", ".XXX.", "....X", "....X", "XXXX."},
    };
    constexpr int Scale = 16, Top = 44, Left = 120, BoxTop = 28, BoxBottom = 172, BoxLeft = 96, BoxRight = 544;
    Rng rng = Stream(seed, RandomStream::Logo);
    LogoPicture picture(LogoPixelCount, 0);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < LogoFormat::Width; x += 64) {
            uint64_t bits = NextRandom(rng);
            for (int k = 0; k < 64; ++k)
                picture[static_cast<size_t>(y * LogoFormat::Width + x + k)] = static_cast<uint8_t>((bits >> k) & 1);
        }
    for (int y = BoxTop; y < BoxBottom; ++y)
        for (int x = BoxLeft; x < BoxRight; ++x)
            picture[static_cast<size_t>(y * LogoFormat::Width + x)] = 0;
    for (int g = 0; g < 3; ++g)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (Glyphs[g][row][col] == 'X')
                    for (int y = 0; y < Scale; ++y)
                        for (int x = 0; x < Scale; ++x)
                            picture[static_cast<size_t>((Top + row * Scale + y) * LogoFormat::Width + Left + g * 6 * Scale +
                                                        col * Scale + x)] = 1;
    return picture;
}

}   // namespace km3::Generator
