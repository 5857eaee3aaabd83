/*
 * Turns SDL's keyboard input into the keys of a PC, by two routes. MapKeyDown takes one pressed
 * key with its modifiers and gives a PC key, an action of the window itself, or an untouched
 * MappedKey where it has no answer, as for plain letters and digits. MapText takes typed UTF-8 and
 * gives the code page 437 characters in it. Neither keeps state; in MapKeyDown the order of the
 * tests decides, as several may hold for one key.
 */
#include "platform/window/keymap.h"

#include <array>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace km3 {

namespace {

MappedKey Ordinary(uint8_t code) {
    MappedKey mapped;
    mapped.Pressed = Key{code, false};
    mapped.Taken = true;
    return mapped;
}

MappedKey Extended(uint8_t scan) {
    MappedKey mapped;
    mapped.Pressed = Key{scan, true};
    mapped.Taken = true;
    return mapped;
}

MappedKey Action(WindowAction action) {
    MappedKey mapped;
    mapped.Action = action;
    mapped.Taken = true;
    return mapped;
}

// The editing keys and the keypad's keys without Num Lock, as scan codes; 0 if none.
uint8_t EditingScan(SDL_Keycode sym, bool numLock) {
    switch (sym) {
    case SDLK_UP: return Scan::Up;
    case SDLK_DOWN: return Scan::Down;
    case SDLK_LEFT: return Scan::Left;
    case SDLK_RIGHT: return Scan::Right;
    case SDLK_HOME: return Scan::Home;
    case SDLK_END: return Scan::End;
    case SDLK_PAGEUP: return Scan::PgUp;
    case SDLK_PAGEDOWN: return Scan::PgDn;
    case SDLK_INSERT: return Scan::Ins;
    case SDLK_DELETE: return Scan::Del;
    default: break;
    }
    // Under Num Lock the keypad types characters, so its keys get no scan code and are left to the
    // text route.
    if (numLock)
        return 0;
    switch (sym) {
    case SDLK_KP_8: return Scan::Up;
    case SDLK_KP_2: return Scan::Down;
    case SDLK_KP_4: return Scan::Left;
    case SDLK_KP_6: return Scan::Right;
    case SDLK_KP_7: return Scan::Home;
    case SDLK_KP_1: return Scan::End;
    case SDLK_KP_9: return Scan::PgUp;
    case SDLK_KP_3: return Scan::PgDn;
    case SDLK_KP_0: return Scan::Ins;
    case SDLK_KP_PERIOD: return Scan::Del;
    case SDLK_KP_5: return Scan::Centre;
    default: return 0;
    }
}

}  // namespace

MappedKey MapKeyDown(SDL_Keycode sym, uint16_t mods) {
    bool shift = (mods & KMOD_SHIFT) != 0;
    bool ctrl = (mods & KMOD_CTRL) != 0;
    bool alt = (mods & KMOD_ALT) != 0;
    // The right Alt is AltGr on many layouts, which types characters.
    bool leftAlt = (mods & KMOD_LALT) != 0;
    bool numLock = (mods & KMOD_NUM) != 0;

    // Comes before the switch below, which would take Enter with Alt as a plain Enter.
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)
        return Action(WindowAction::ToggleFullScreen);
    if (sym == SDLK_F11)
        return Action(WindowAction::ToggleFullScreen);
    // Must precede the EditingScan test, which would make a PC key of Ctrl+Ins.
    if (sym == SDLK_INSERT && ctrl)
        return Action(WindowAction::CopyScreen);

    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Ordinary(KeyEnter);
    case SDLK_ESCAPE: return Ordinary(KeyEsc);
    case SDLK_BACKSPACE: return Ordinary(KeyBackspace);
    case SDLK_TAB: return shift ? Extended(Scan::ShiftTab) : Ordinary(KeyTab);
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        int n = static_cast<int>(sym - SDLK_F1);
        // Alt wins over Ctrl, and Ctrl over Shift. Alt+F3 has n 2 and gives AltF1 + 2.
        if (alt)
            return Extended(static_cast<uint8_t>(Scan::AltF1 + n));
        if (ctrl)
            return Extended(static_cast<uint8_t>(Scan::CtrlF1 + n));
        if (shift)
            return Extended(static_cast<uint8_t>(Scan::ShiftF1 + n));
        return Extended(Scan::Function(n + 1));
    }
    if (sym == SDLK_F12)
        return Extended(alt ? Scan::AltF12 : ctrl ? Scan::CtrlF12 : shift ? Scan::ShiftF12 : Scan::F12);
    // Shift undoes Num Lock for the keypad, so Shift with keypad 8 is Up either way.
    if (uint8_t scan = EditingScan(sym, numLock && !shift))
        return Extended(ctrl ? Scan::CtrlEditing(scan) : scan);
    if (sym >= SDLK_a && sym <= SDLK_z) {
        int letter = static_cast<int>(sym - SDLK_a);
        // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C is 3; with Alt held too, no key is made.
        if (ctrl && !alt)
            return Ordinary(static_cast<uint8_t>(letter + 1));
        if (leftAlt && !ctrl)
            return Extended(Scan::AltLetter(static_cast<char>('a' + letter)));
    }
    // These codes run from 1 to 9 and then 0, so Alt+1 adds 0 and Alt+0 adds 9.
    if (sym >= SDLK_0 && sym <= SDLK_9 && leftAlt && !ctrl)
        return Extended(static_cast<uint8_t>(Scan::AltDigit1 + (sym == SDLK_0 ? 9 : sym - SDLK_1)));
    return MappedKey{};
}

std::vector<Key> MapText(std::string_view utf8) {
    std::vector<Key> keys;
    size_t pos = 0;
    while (pos < utf8.size()) {
        auto glyph = NextUtf8(utf8, pos);
        if (!glyph) {
            // Steps over a byte of damaged text, so that the loop moves on and the rest is still
            // read.
            ++pos;
            continue;
        }
        // Enter, Tab, Esc and Backspace are MapKeyDown's to give, so control codes in the text are
        // dropped.
        if (*glyph < 32 || *glyph == 127)
            continue;
        // The PC's pictures of the control codes type nothing.
        if (auto code = UnicodeToCp437(*glyph); code && *code >= 32 && *code != 127)
            keys.push_back(Key{*code, false});
    }
    return keys;
}

}  // namespace km3
