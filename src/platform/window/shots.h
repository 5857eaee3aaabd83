#pragma once
// Pictures as PNG files (8-bit RGB): the window's snapshots and its icon.

#include <string>

#include "platform/window/render.h"

namespace km3 {

// Writes picture to path, as WriteOutputFile writes a file; an error says why not.
bool WritePicturePng(const Picture& picture, const std::string& path, std::string& error);

// The icon of the window, size x size: the most nearly square band of the start-up
// picture (rows of lit pixels between dark ones, as the PC shows them, each row
// twice), scaled to fit, lit pixels in the picture's colour on black.
Picture MakeIcon(const uint8_t* graphics, uint8_t foreground, int size);

}
