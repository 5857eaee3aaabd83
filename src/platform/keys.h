#pragma once
// The PC keyboard's codes by name. An ordinary key arrives as its character code
// 1..255; an extended key as 0 followed by its scan code, which these names give.
// Nothing here depends on a console.

#include <cstdint>

namespace km3 {

// Ordinary keys
constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyTab = 9;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeySpace = 32;
constexpr uint8_t KeyCtrlV = 22;
constexpr uint8_t CtrlLetter(char upper) { return static_cast<uint8_t>(upper - 'A' + 1); }

// Scan codes of the extended keys
namespace Scan {
constexpr uint8_t ShiftTab = 15;
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63;
constexpr uint8_t F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Centre = 76, Right = 77;
constexpr uint8_t End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
constexpr uint8_t ShiftF1 = 84;    // Shift+F1 .. Shift+F10 are 84 .. 93
constexpr uint8_t CtrlF1 = 94;     // Ctrl+F1 .. Ctrl+F10 are 94 .. 103
constexpr uint8_t AltF1 = 104;     // Alt+F1 .. Alt+F10 are 104 .. 113
constexpr uint8_t F11 = 133, F12 = 134;
constexpr uint8_t ShiftF11 = 135, CtrlF11 = 137, AltF11 = 139;
constexpr uint8_t ShiftF12 = 136, CtrlF12 = 138, AltF12 = 140;
constexpr uint8_t AltDigit1 = 120;   // Alt+1 .. Alt+9, Alt+0 are 120 .. 129
// Ctrl with an editing key.
constexpr uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119, CtrlPgUp = 132;

// F1 .. F10 by number.
constexpr uint8_t Function(int n) { return static_cast<uint8_t>(F1 + n - 1); }
// Shift+F1 .. Shift+F10 by number.
constexpr uint8_t ShiftFunction(int n) { return static_cast<uint8_t>(ShiftF1 + n - 1); }
// Ctrl-@ (Ctrl-2), which the PC delivers as an extended key, not as a character 0.
constexpr uint8_t CtrlAt = 3;
// Alt with a letter, either case, by the letter's place on the keyboard: the top row
// Q ... P is 16 ... 25, the middle row A ... L 30 ... 38, the bottom row Z ... M 44 ... 50.
// 0 for anything else.
constexpr uint8_t AltLetter(char letter) {
    constexpr uint8_t ByLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? ByLetter[letter - 'A'] : 0;
}
// What Ctrl makes of an editing key's scan code; any other key's code as it is.
constexpr uint8_t CtrlEditing(uint8_t scan) {
    switch (scan) {
    case Left: return CtrlLeft;
    case Right: return CtrlRight;
    case End: return CtrlEnd;
    case PgDn: return CtrlPgDn;
    case Home: return CtrlHome;
    case PgUp: return CtrlPgUp;
    default: return scan;
    }
}
}  // namespace Scan

}  // namespace km3
