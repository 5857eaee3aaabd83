#pragma once
// The window's keys as the PC keyboard delivers them. Characters come from the text
// that the desktop's keyboard layout types (so any layout types the right letter),
// mapped from Unicode to code page 437; a character the PC set lacks is ignored.
// Every other key comes from its key event: Enter, Esc, Backspace, Tab, the arrows
// and the editing keys, F1 to F10 with Shift, Ctrl and Alt, F12, Ctrl with a letter
// (1 to 26), Alt with a letter or digit, and the keypad's keys when Num Lock is off.
// Alt+Enter and F11 toggle full screen and Ctrl+Insert copies the screen: those are
// the window's own. Nothing here touches a window.

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace km3 {

enum class WindowAction { None, ToggleFullScreen, CopyScreen };

struct MappedKey {
    std::optional<Key> Pressed;             // the PC key, if the event is one
    WindowAction Action = WindowAction::None;
    // The event was taken here: the text it may also type is not a key of its own.
    bool Taken = false;
};

// A key going down with the modifiers held (SDL_Keymod bits).
MappedKey MapKeyDown(SDL_Keycode sym, uint16_t mods);
// The PC keys of a piece of typed text (UTF-8).
std::vector<Key> MapText(std::string_view utf8);

}
