#pragma once
// Which of SDL's video drivers the window may use. SDL is given only the drivers of the
// displays that DISPLAY and WAYLAND_DISPLAY name (unless SDL_VIDEODRIVER chooses), so
// that a display with no server behind it is an error at once instead of a window on a
// driver that shows nothing. That offscreen driver serves a key script that saves its
// pictures and nothing else.

#include <string>

namespace km3 {

// Operations
// Tells SDL which video drivers to try: the offscreen one when unseen, else those of
// the displays named. Returns why no window can open, or the empty string.
std::string ChooseVideoDrivers(bool unseen);
// Why SDL could not start: its own words name no display, so the display is named.
std::string NoDisplayReason();

}  // namespace km3
