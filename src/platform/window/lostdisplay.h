#pragma once
// The window's X display going away (its server ended, its connection broken): noted
// by quiet handlers in place of Xlib's, which wrote their message and ended the
// program from inside the library.

struct SDL_Window;

namespace km3 {

// Sets the handlers for the display of window, when it is an X display.
void WatchForLostDisplay(SDL_Window* window);
// SDL's wait on a display that has gone never ends by itself: no wait is longer.
constexpr int LongestWaitMs = 500;
// The display has gone since the handlers were set.
bool DisplayWentAway();

}
