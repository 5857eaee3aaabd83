// The page's key events as the PC keys they reach the program as.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/browser/keymap.h"
#include "platform/keys.h"

using namespace km3;

namespace {

// Bits of the mods column, so that a row can hold several at once: AltGraph | Ctrl | Alt is 8 + 2
// + 4 = 14. The test takes them apart again into the four flags of a PageKeyEvent.
constexpr int Shift = 1, Ctrl = 2, Alt = 4, AltGraph = 8;

// One row: the event's key name, its place on the keyboard and the modifiers held, then the three
// results expected of MapPageKey. Name and place are separate because either can decide: "8" and
// "ArrowUp" both come from Numpad8, and Ctrl with "z" at KeyY gives 25, the number of Y in the
// alphabet.
struct PageKeyCase {
    std::string name;
    std::string place;
    int mods;
    // Empty when the event gives the program no key; the row may still expect an action, as F11
    // does.
    std::optional<Key> pressed;
    PageAction action;
    // Independent of pressed: the euro sign gives no key and is still kept, while Ctrl with Minus
    // gives none and is not.
    bool kept;
};

// The code is a character of the PC set, so a letter outside ASCII needs its number there, such as
// 0x84 for ä.
Key Ordinary(uint8_t code) { return Key{code, false}; }
// The code is a scan code, a separate number range: the same value means another key than in
// Ordinary, so both fields of a Key must be compared.
Key Extended(uint8_t scan) { return Key{scan, true}; }

// Neighbouring rows often differ in one thing only, to pin what decides the result. Alt with the
// digits runs from 120 for 1 to 129 for 0, so 0 comes after 9.
const PageKeyCase PageKeyCases[] = {
    {"a", "KeyA", 0, Ordinary('a'), PageAction::None, true},
    {"A", "KeyA", Shift, Ordinary('A'), PageAction::None, true},
    {"7", "Digit7", 0, Ordinary('7'), PageAction::None, true},
    {" ", "Space", 0, Ordinary(' '), PageAction::None, true},
    {"ä", "Quote", 0, Ordinary(0x84), PageAction::None, true},              // a German layout's key
    {"€", "KeyE", AltGraph | Ctrl | Alt, std::nullopt, PageAction::None, true},   // not in the PC set
    {"@", "KeyQ", AltGraph | Ctrl | Alt, Ordinary('@'), PageAction::None, true},  // AltGr types
    {"Enter", "Enter", 0, Ordinary(KeyEnter), PageAction::None, true},
    {"Enter", "NumpadEnter", 0, Ordinary(KeyEnter), PageAction::None, true},
    {"Escape", "Escape", 0, Ordinary(KeyEsc), PageAction::None, true},
    {"Backspace", "Backspace", 0, Ordinary(KeyBackspace), PageAction::None, true},
    {"Tab", "Tab", 0, Ordinary(KeyTab), PageAction::None, true},
    {"Tab", "Tab", Shift, Extended(Scan::ShiftTab), PageAction::None, true},
    {"F1", "F1", 0, Extended(Scan::F1), PageAction::None, true},
    {"F5", "F5", 0, Extended(Scan::F5), PageAction::None, true},
    {"F10", "F10", 0, Extended(Scan::F10), PageAction::None, true},
    {"F6", "F6", Shift, Extended(89), PageAction::None, true},
    {"F1", "F1", Ctrl, Extended(Scan::CtrlF1), PageAction::None, true},
    {"F10", "F10", Alt, Extended(113), PageAction::None, true},
    {"F12", "F12", 0, Extended(Scan::F12), PageAction::None, true},
    {"F11", "F11", 0, std::nullopt, PageAction::ToggleFullScreen, true},
    {"Enter", "Enter", Alt, std::nullopt, PageAction::ToggleFullScreen, true},
    {"Insert", "Insert", Ctrl, std::nullopt, PageAction::CopyScreen, true},
    {"Insert", "Insert", 0, Extended(Scan::Ins), PageAction::None, true},
    {"ArrowUp", "ArrowUp", 0, Extended(Scan::Up), PageAction::None, true},
    {"ArrowUp", "Numpad8", 0, Extended(Scan::Up), PageAction::None, true},   // the keypad without Num Lock
    {"8", "Numpad8", 0, Ordinary('8'), PageAction::None, true},              // and with it
    {"Clear", "Numpad5", 0, Extended(Scan::Centre), PageAction::None, true},
    {"PageDown", "PageDown", 0, Extended(Scan::PgDn), PageAction::None, true},
    {"PageDown", "PageDown", Ctrl, Extended(118), PageAction::None, true},
    {"Home", "Home", Ctrl, Extended(119), PageAction::None, true},
    {"Delete", "Delete", 0, Extended(Scan::Del), PageAction::None, true},
    {"c", "KeyC", Ctrl, Ordinary(3), PageAction::None, true},
    {"z", "KeyY", Ctrl, Ordinary(25), PageAction::None, true},               // by its place: Ctrl+Y on a German layout
    {"f", "KeyF", Alt, Extended(Scan::AltLetter('f')), PageAction::None, true},
    {"1", "Digit1", Alt, Extended(120), PageAction::None, true},
    {"0", "Digit0", Alt, Extended(129), PageAction::None, true},
    {"Shift", "ShiftLeft", Shift, std::nullopt, PageAction::None, false},    // a modifier alone is none
    {"Control", "ControlLeft", Ctrl, std::nullopt, PageAction::None, false},
    {"-", "Minus", Ctrl, std::nullopt, PageAction::None, false},             // the browser's zoom stays its own
    {"Dead", "BracketLeft", 0, std::nullopt, PageAction::None, false},
    {"F13", "F13", 0, std::nullopt, PageAction::None, false},
    {"F0", "F0", 0, std::nullopt, PageAction::None, false},
};

}  // namespace

TEST(BrowserKeys, MapsThePagesKeyEventsAsTheWindowMapsItsKeys) {
    for (const auto& c : PageKeyCases) {
        SCOPED_TRACE(c.name + " " + c.place + " mods " + std::to_string(c.mods));
        PageKeyEvent event{c.name, c.place, (c.mods & Shift) != 0, (c.mods & Ctrl) != 0, (c.mods & Alt) != 0,
                           (c.mods & AltGraph) != 0};
        PageKey mapped = MapPageKey(event);
        // An ASSERT, since it leaves the test on a mismatch: the lines below read through the
        // optional, which must then hold a key.
        ASSERT_EQ(mapped.Pressed.has_value(), c.pressed.has_value());
        if (c.pressed) {
            EXPECT_EQ(mapped.Pressed->Code, c.pressed->Code);
            EXPECT_EQ(mapped.Pressed->Extended, c.pressed->Extended);
        }
        EXPECT_EQ(mapped.Action, c.action);
        EXPECT_EQ(mapped.Kept, c.kept);
    }
}

TEST(BrowserKeys, EscWithADigitStandsForAFunctionKey) {
    // An empty scan means that the two keys do not form a function key.
    struct Case { Key first; Key second; std::optional<uint8_t> scan; };
    const Case cases[] = {
        {Ordinary(KeyEsc), Ordinary('1'), Scan::F1},
        {Ordinary(KeyEsc), Ordinary('9'), Scan::F9},
        {Ordinary(KeyEsc), Ordinary('0'), Scan::F10},
        {Ordinary(KeyEsc), Ordinary('a'), std::nullopt},
        {Ordinary(KeyEsc), Extended('1'), std::nullopt},
        {Ordinary('x'), Ordinary('1'), std::nullopt},
        {Extended(KeyEsc), Ordinary('1'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first.Code) + " " + std::to_string(c.second.Code));
        // Both keys must be ordinary: Esc then '0' gives F10, but an extended key with the code of
        // '1' or of Esc gives nothing.
        auto key = EscDigitKey(c.first, c.second);
        ASSERT_EQ(key.has_value(), c.scan.has_value());
        if (key) {
            EXPECT_TRUE(key->Extended);
            EXPECT_EQ(key->Code, *c.scan);
        }
    }
}
