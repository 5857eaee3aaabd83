// Makes the desktop's icon of km3 from a catalogue's start-up picture, as the
// window console makes its own: km3-icon LOGO.png SIZE OUT.png, LOGO.png as
// km3tool logo writes it.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pc/graphics.h"
#include "platform/window/shots.h"
#include "tools/archive/logocodec.h"

int main(int argc, char** argv) {
    using namespace km3;
    if (argc != 4) {
        std::fprintf(stderr, "usage: km3-icon LOGO.png SIZE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LogoPicture logo = ReadPng(bytes, argv[1]);
    std::vector<uint8_t> graphics(GraphicsBytes);
    for (int row = 0; row < PictureHeight; ++row)
        for (int x = 0; x < PictureWidth; ++x)
            if (logo[static_cast<size_t>(row) * PictureWidth + x] != 0)
                graphics[GraphicsRowOffset(row) + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    // The logo's light blue, as the program shows it.
    Picture icon = MakeIcon(graphics.data(), 9, std::stoi(argv[2]));
    std::string error;
    if (!WritePicturePng(icon, argv[3], error)) {
        std::fprintf(stderr, "km3-icon: cannot write %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    return 0;
}
