#pragma once
// The terminal console: the PC screen drawn in the user's terminal, keys read from
// it. It composes the parts beside it in this folder: setup (ncurses), keydecoder,
// looks, picture, update (the writer, whose row shifts and cursor movements are in
// rowshift.cpp and cursormoves.cpp) and signals.

#include "platform/console.h"

#include <memory>

namespace km3 {

// Takes over the terminal (see setup.h); when that cannot be done the program ends
// with status 1 and a held message. mono: the display is a monochrome adapter
// (video mode 7).
std::unique_ptr<Console> MakeTerminalConsole(bool mono);

// Where the 80 x 25 screen stands in a terminal of the given size (0-based), or
// Fits == false when the terminal is too small for it. A terminal of 24 lines shows
// rows 1 to 24 (Top 0), or rows 2 to 25 (Top -1) while the last row is in use.
struct ScreenPlace {
    bool Fits = false;
    int Top = 0;
    int Left = 0;
};
ScreenPlace PlaceScreen(int lines, int cols, bool lastRowInUse = false);

}
