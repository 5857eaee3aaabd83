// The window's keys: SDL's key events and typed text as the PC's keys.

#include <gtest/gtest.h>

#include <string>

#include "platform/window/keymap.h"

namespace km3 {
namespace {

// "13" an ordinary code, "e59" an extended key, "full" and "copy" the window's own
// actions, "" a key that only its text (if any) types.
std::string Describe(const MappedKey& mapped) {
    if (mapped.Action == WindowAction::ToggleFullScreen)
        return "full";
    if (mapped.Action == WindowAction::CopyScreen)
        return "copy";
    if (!mapped.Pressed)
        return "";
    return (mapped.Pressed->Extended ? "e" : "") + std::to_string(mapped.Pressed->Code);
}

struct KeyCase {
    SDL_Keycode sym;
    uint16_t mods;
    std::string key;
};

const KeyCase KeyCases[] = {
    {SDLK_RETURN, 0, "13"}, {SDLK_KP_ENTER, 0, "13"}, {SDLK_ESCAPE, 0, "27"}, {SDLK_BACKSPACE, 0, "8"},
    {SDLK_TAB, 0, "9"}, {SDLK_TAB, KMOD_LSHIFT, "e15"},
    {SDLK_UP, 0, "e72"}, {SDLK_DOWN, 0, "e80"}, {SDLK_LEFT, 0, "e75"}, {SDLK_RIGHT, 0, "e77"},
    {SDLK_HOME, 0, "e71"}, {SDLK_END, 0, "e79"}, {SDLK_PAGEUP, 0, "e73"}, {SDLK_PAGEDOWN, 0, "e81"},
    {SDLK_INSERT, 0, "e82"}, {SDLK_DELETE, 0, "e83"}, {SDLK_HOME, KMOD_LCTRL, "e119"}, {SDLK_PAGEDOWN, KMOD_RCTRL, "e118"},
    {SDLK_F1, 0, "e59"}, {SDLK_F4, 0, "e62"}, {SDLK_F10, 0, "e68"},
    {SDLK_F1, KMOD_LSHIFT, "e84"}, {SDLK_F6, KMOD_RSHIFT, "e89"}, {SDLK_F10, KMOD_LSHIFT, "e93"},
    {SDLK_F1, KMOD_LCTRL, "e94"}, {SDLK_F10, KMOD_LCTRL, "e103"},
    {SDLK_F1, KMOD_LALT, "e104"}, {SDLK_F10, KMOD_RALT, "e113"}, {SDLK_F12, 0, "e134"},
    {SDLK_a, KMOD_LCTRL, "1"}, {SDLK_v, KMOD_RCTRL, "22"}, {SDLK_z, KMOD_LCTRL, "26"},
    {SDLK_a, KMOD_LALT, "e30"}, {SDLK_m, KMOD_LALT, "e50"}, {SDLK_1, KMOD_LALT, "e120"}, {SDLK_0, KMOD_LALT, "e129"},
    // The keypad: its editing keys without Num Lock, its digits (as text) with it.
    {SDLK_KP_8, 0, "e72"}, {SDLK_KP_3, 0, "e81"}, {SDLK_KP_5, 0, "e76"}, {SDLK_KP_PERIOD, 0, "e83"},
    {SDLK_KP_2, 0, "e80"}, {SDLK_KP_4, 0, "e75"}, {SDLK_KP_6, 0, "e77"}, {SDLK_KP_0, 0, "e82"},
    {SDLK_KP_7, 0, "e71"}, {SDLK_KP_9, 0, "e73"}, {SDLK_KP_1, 0, "e79"},
    {SDLK_KP_9, KMOD_NUM, ""}, {SDLK_KP_1, KMOD_NUM | KMOD_RSHIFT, "e79"},
    {SDLK_KP_8, KMOD_NUM, ""}, {SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, "e72"},
    // Letters and digits type their characters as text; so does AltGr.
    {SDLK_a, 0, ""}, {SDLK_a, KMOD_LSHIFT, ""}, {SDLK_q, KMOD_RALT, ""}, {SDLK_5, 0, ""},
    // The window's own keys.
    {SDLK_RETURN, KMOD_LALT, "full"}, {SDLK_F11, 0, "full"}, {SDLK_INSERT, KMOD_LCTRL, "copy"},
};

TEST(WindowKeys, MapsKeyEventsToThePcsKeys) {
    for (const auto& c : KeyCases) {
        SCOPED_TRACE("key " + std::to_string(c.sym) + " mods " + std::to_string(c.mods));
        MappedKey mapped = MapKeyDown(c.sym, c.mods);
        EXPECT_EQ(Describe(mapped), c.key);
        // A key taken here types no text of its own.
        EXPECT_EQ(mapped.Taken, !c.key.empty());
    }
}

TEST(WindowKeys, TypesTextAsCodePage437) {
    struct { const char* text; std::vector<uint8_t> codes; } cases[] = {
        {"a", {'a'}}, {"Z", {'Z'}}, {" ", {' '}}, {"é", {0x82}}, {"ß", {0xE1}}, {"£½", {0x9C, 0xAB}},
        {"€", {}},    // no such character on the PC
        {"☺", {}},    // the control codes' pictures type nothing
        {"\x7F", {}}, {"\xC3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> codes;
        for (Key key : MapText(c.text)) {
            EXPECT_FALSE(key.Extended);
            codes.push_back(key.Code);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

}  // namespace
}  // namespace km3
