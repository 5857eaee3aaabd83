/*
 * Turns one key event of the page into a PC key, an action of the page or nothing, by a chain of
 * tests in which the first match wins. The page's own combinations come first, then named keys,
 * then letters and digits by their place when Ctrl or Alt is held, and last the typed character.
 * The helpers recognise names and places and build results that are kept from the browser; a
 * default PageKey leaves the event to it. No state is held between events.
 */
#include "platform/browser/keymap.h"

#include <array>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace km3 {

namespace {


PageKey Ordinary(uint8_t code) { return PageKey{Key{code, false}, PageAction::None, true}; }
PageKey Extended(uint8_t scan) { return PageKey{Key{scan, true}, PageAction::None, true}; }
PageKey Action(PageAction action) { return PageKey{std::nullopt, action, true}; }

struct NamedScan {
    std::string_view Name;
    uint8_t Scan;
};

// The editing keys, and the keypad's 5 without Num Lock.
constexpr std::array<NamedScan, 11> EditingKeys = {{
    {"ArrowUp", Scan::Up}, {"ArrowDown", Scan::Down}, {"ArrowLeft", Scan::Left}, {"ArrowRight", Scan::Right},
    {"Home", Scan::Home}, {"End", Scan::End}, {"PageUp", Scan::PgUp}, {"PageDown", Scan::PgDn},
    {"Insert", Scan::Ins}, {"Delete", Scan::Del}, {"Clear", Scan::Centre},
}};

// F1 .. F12 by name: 1 .. 12, else 0.
int FunctionNumber(std::string_view name) {
    // The length test lets a plain "F" through as the typed letter, since its name has no digits.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F')
        return 0;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    // The test of name[1] refuses a leading zero, so "F05" is no function key while "F10" is.
    return n >= 1 && n <= 12 && name[1] != '0' ? n : 0;
}

// The letter a..z of a place "KeyA".."KeyZ", else 0.
char PlaceLetter(std::string_view place) {
    if (place.size() == 4 && place.substr(0, 3) == "Key" && place[3] >= 'A' && place[3] <= 'Z')
        return static_cast<char>(place[3] - 'A' + 'a');
    return 0;
}

// The digit of a place "Digit0".."Digit9", else -1.
int PlaceDigit(std::string_view place) {
    if (place.size() == 6 && place.substr(0, 5) == "Digit" && place[5] >= '0' && place[5] <= '9')
        return place[5] - '0';
    return -1;
}

}  // namespace

PageKey MapPageKey(const PageKeyEvent& event) {
    std::string_view name = event.Name;
    bool shift = event.Shift;
    // AltGr comes as Ctrl and Alt together on some systems: it types, it is no modifier.
    bool ctrl = event.Ctrl && !event.AltGraph;
    // With AltGr both flags are cleared, so the event passes the Ctrl and Alt branches and types
    // its character.
    bool alt = event.Alt && !event.AltGraph;

    // This must stand before the plain Enter test, which ignores modifiers and would send the key
    // to the program.
    if (name == "Enter" && alt)
        return Action(PageAction::ToggleFullScreen);
    if (name == "F11")
        return Action(PageAction::ToggleFullScreen);
    if (name == "Insert" && ctrl)
        return Action(PageAction::CopyScreen);

    if (name == "Enter")
        return Ordinary(KeyEnter);
    if (name == "Escape")
        return Ordinary(KeyEsc);
    if (name == "Backspace")
        return Ordinary(KeyBackspace);
    if (name == "Tab")
        return shift ? Extended(Scan::ShiftTab) : Ordinary(KeyTab);
    // Alt wins over Ctrl and Ctrl over Shift when several are held. The scans of a group are
    // consecutive, so Alt with F3 gives AltF1 + 2.
    if (int n = FunctionNumber(name); n >= 1 && n <= 10) {
        if (alt)
            return Extended(static_cast<uint8_t>(Scan::AltF1 + n - 1));
        if (ctrl)
            return Extended(static_cast<uint8_t>(Scan::CtrlF1 + n - 1));
        if (shift)
            return Extended(static_cast<uint8_t>(Scan::ShiftF1 + n - 1));
        return Extended(Scan::Function(n));
    } else if (n == 12) {
        return Extended(alt ? Scan::AltF12 : ctrl ? Scan::CtrlF12 : shift ? Scan::ShiftF12 : Scan::F12);
    }
    for (const NamedScan& editing : EditingKeys)
        if (name == editing.Name)
            return Extended(ctrl ? Scan::CtrlEditing(editing.Scan) : editing.Scan);
    if (char letter = PlaceLetter(event.Place)) {
        // The codes run from 1 for A, so Ctrl with the key at place C gives 3. With Ctrl and Alt
        // both held neither test matches.
        if (ctrl && !alt)
            return Ordinary(static_cast<uint8_t>(letter - 'a' + 1));
        if (alt && !ctrl)
            return Extended(Scan::AltLetter(letter));
    }
    // The digit row ends with 0: digit 1 adds 0 to AltDigit1, digit 9 adds 8 and digit 0 adds 9.
    if (int digit = PlaceDigit(event.Place); digit >= 0 && alt && !ctrl)
        return Extended(static_cast<uint8_t>(Scan::AltDigit1 + (digit == 0 ? 9 : digit - 1)));
    if (ctrl || alt)
        return PageKey{};
    // A character typed: one of the PC set, not a picture of a control code.
    size_t pos = 0;
    // A name of more than one character, such as "Shift" or "F13", leaves pos short of its end and
    // is left to the browser.
    auto glyph = NextUtf8(name, pos);
    if (!glyph || pos != name.size() || *glyph < 32 || *glyph == 127)
        return PageKey{};
    if (auto code = UnicodeToCp437(*glyph); code && *code >= 32 && *code != 127)
        return Ordinary(*code);
    // A character the PC lacks types nothing, and the browser does not type it either.
    return PageKey{std::nullopt, PageAction::None, true};
}

std::optional<Key> EscDigitKey(Key first, Key second) {
    if (first.Extended || first.Code != KeyEsc || second.Extended || second.Code < '0' || second.Code > '9')
        return std::nullopt;
    // Esc then 3 gives F3, and Esc then 0 gives F10.
    int n = second.Code == '0' ? 10 : second.Code - '0';
    return Key{Scan::Function(n), true};
}

}  // namespace km3
