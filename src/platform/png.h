#pragma once
// Pictures as PNG files, through libpng: the one place that links it, shared by the
// program (--logo, the window's snapshot pictures) and km3tool. Encoding never
// stops the program: a fault of libpng gives no bytes and says why.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace km3 {

// A picture as PNG bytes, from Height rows of PngRowBytes(form) bytes: one bit a pixel
// of grey (the leftmost in the top bit) or three bytes of red, green and blue. Empty,
// with error set, when libpng fails. The same pixels always give the same bytes.
struct PngForm {
    int Width = 0;
    int Height = 0;
    bool Rgb = false;
    int Compression = 9;   // zlib's level, 1 (fast) to 9 (small)
};
size_t PngRowBytes(const PngForm& form);
std::vector<uint8_t> EncodePng(const PngForm& form, const uint8_t* rows, std::string& error);

// A 640 x 200 picture as a one-bit greyscale PNG, lit pixels white: from 200 rows of
// 80 bytes, eight pixels a byte with the leftmost in the top bit. Empty when libpng
// fails. The same pixels always give the same bytes.
std::vector<uint8_t> EncodePicturePng(std::span<const uint8_t> packedRows);
// Writes the picture held in the 16 KB buffer of the two-colour mode to path, as
// WriteOutputFile writes a file; an error says why not.
bool WritePicturePng(const uint8_t* graphics, const std::string& path, std::string& error);

}
