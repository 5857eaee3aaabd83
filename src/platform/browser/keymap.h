#pragma once
// The page's keys as the PC keyboard delivers them, mapped as the window maps its
// keys. A key event of the page names its key by what it types on the user's layout
// ("a", "Ä", "Enter", "ArrowUp", "F5") and by its place on the keyboard ("KeyA",
// "Digit1", "Numpad8"). Characters come from the first, as code page 437; Ctrl and
// Alt with a letter or digit come from the second, so that any layout gives the PC's
// Ctrl codes and Alt scan codes. The keypad's keys without Num Lock name themselves
// as editing keys, as the window's do. Alt+Enter and F11 toggle full screen and
// Ctrl+Insert copies the screen: those are the page's own. Every event that maps to
// a key or an action is kept from the browser, which would otherwise take F1, F3, F5,
// Ctrl with a letter, Backspace or Tab for itself. Nothing here touches a page.

#include <optional>
#include <string_view>

#include "platform/console.h"

namespace km3 {

struct PageKeyEvent {
    std::string_view Name;   // what the key types or its name
    std::string_view Place;  // where it sits on the keyboard
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool AltGraph = false;   // the right Alt of many layouts, which types characters
};

enum class PageAction { None, ToggleFullScreen, CopyScreen };

struct PageKey {
    std::optional<Key> Pressed;   // the PC key, if the event is one
    PageAction Action = PageAction::None;
    bool Kept = false;            // the browser must not act on the event
};

PageKey MapPageKey(const PageKeyEvent& event);

// Esc followed by a digit 1 ... 9, 0 stands for F1 ... F10, for the desktops that
// keep a function key for themselves, when both are still waiting for the program
// together (as the terminal counts them only when they arrive together); a lone Esc
// is read at once.
std::optional<Key> EscDigitKey(Key first, Key second);

}
