#pragma once
// The browser console: the PC's display drawn into a page's canvas by the window's
// renderer, keys from the page's keyboard events, the speaker through the page's
// sound. Every wait of the program (for a key, a poll, a delay) yields to the page
// until a key comes or the next blink phase is due, so nothing runs while nothing
// changes. The page's own script (page.js) holds the canvas, the keyboard, the
// sound and the buttons; this side holds the PC.
//
// For tests and scripts the page asks this side for the screen as a snapshot (the
// --snap form) and as a picture at scale 1 (as --shots draws it).

#include <memory>

#include "platform/console.h"

namespace km3 {

// The mode of the display (colour or monochrome) is the video state's, as for the window.
std::unique_ptr<Console> MakeBrowserConsole();

// Milliseconds a start-up picture stays up from when it was drawn, unless a key.
constexpr int PictureShowMs = 1500;
// A poll of the keyboard that comes later than this after the last yield yields
// to the page, so that a long printout does not hold it up.
constexpr int PollYieldMs = 50;

}
