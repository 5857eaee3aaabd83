// The terminal's key codes as PC keys.

#include "platform/terminal/keydecoder.h"

#include "platform/cp437.h"
#include "platform/keys.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>
#include <utility>

// Turns the terminal's codes, fed in one at a time, into a queue of PC keys. What is held between
// calls says what the codes so far may still become: an escape key, an escape sequence or a
// character of several bytes. A call of Feed may therefore add no key, one or two. NoCode means
// that nothing followed in time and settles whatever is held, so a caller has to feed it when
// input pauses, or a lone Esc never comes out.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace km3 {

namespace {

// The PC's extended key for ncurses' function key n. terminfo counts the shifted
// keys on from F13, the control ones from F25 and the alt ones from F49, twelve each.
std::optional<uint8_t> FunctionKeyScan(int n) {
    // Five groups of twelve end at 60; a larger n, which KeypadScan can pass (up to 63), would
    // make Firsts.at throw.
    if (n < 1 || n > 60)
        return std::nullopt;
    // For each group of twelve: the scan code of F1 and of F11; 0 when the PC has none.
    static constexpr std::array<std::pair<int, int>, 5> Firsts = {{
        {Scan::F1, Scan::F11},
        {Scan::ShiftF1, Scan::ShiftF11},
        {Scan::CtrlF1, Scan::CtrlF11},
        {0, 0},   // control and shift
        {Scan::AltF1, Scan::AltF11},
    }};
    auto [first, eleventh] = Firsts.at(static_cast<size_t>((n - 1) / 12));
    int index = (n - 1) % 12;
    if (first == 0)
        return std::nullopt;
    // F11 and F12 do not follow F10 in the scan codes, hence the second base. For n = 24 the group
    // is 1 and the index 11, which gives ShiftF11 + 1.
    return static_cast<uint8_t>(index < 10 ? first + index : eleventh + index - 10);
}

std::optional<uint8_t> KeypadScan(int code) {
    static const std::array<std::pair<int, uint8_t>, 26> Keys = {{
        {KEY_UP, Scan::Up},         {KEY_DOWN, Scan::Down},     {KEY_LEFT, Scan::Left},
        {KEY_RIGHT, Scan::Right},   {KEY_HOME, Scan::Home},     {KEY_END, Scan::End},
        {KEY_PPAGE, Scan::PgUp},    {KEY_NPAGE, Scan::PgDn},    {KEY_IC, Scan::Ins},
        {KEY_DC, Scan::Del},        {KEY_A1, Scan::Home},       {KEY_A3, Scan::PgUp},
        {KEY_B2, Scan::Centre},     {KEY_C1, Scan::End},        {KEY_C3, Scan::PgDn},
        {KEY_BTAB, Scan::ShiftTab},
        // A PC's shifted cursor keys give the plain ones.
        {KEY_SR, Scan::Up},         {KEY_SF, Scan::Down},       {KEY_SLEFT, Scan::Left},
        {KEY_SRIGHT, Scan::Right},  {KEY_SHOME, Scan::Home},    {KEY_SEND, Scan::End},
        {KEY_SPREVIOUS, Scan::PgUp}, {KEY_SNEXT, Scan::PgDn},   {KEY_SIC, Scan::Ins},
        {KEY_SDC, Scan::Del},
    }};
    for (const auto& [curses, scan] : Keys)
        if (curses == code)
            return scan;
    if (code > KEY_F0 && code <= KEY_F(63))
        return FunctionKeyScan(code - KEY_F0);
    return std::nullopt;
}

// The length of the character that a lead byte announces, 0xE2 giving 3 for instance; 0 when the
// byte cannot begin a character of several bytes.
size_t Utf8Length(uint8_t lead) {
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}   // namespace

// The values are given by position, so their order must stay that of the fields of CursesKeyCodes.
const CursesKeyCodes& CursesKeys() {
    static const CursesKeyCodes codes = {
        KEY_F0, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_PPAGE,
        KEY_NPAGE, KEY_IC, KEY_DC, KEY_ENTER, KEY_BACKSPACE, KEY_BTAB, KEY_RESIZE,
        KEY_A1, KEY_A3, KEY_B2, KEY_C1, KEY_C3,
    };
    return codes;
}

void KeyDecoder::Feed(int code) {
    switch (Held) {
    case Holding::Nothing:
        FeedFresh(code);
        return;
    case Holding::Escape:
        // Cleared first, because FeedFresh below may hold anew: after Esc Esc the first is put as
        // a key and the second waits in its turn.
        Held = Holding::Nothing;
        if (code == '[') {
            Held = Holding::EscapeSequence;
            return;
        }
        if (code == 'O') {
            Held = Holding::EscapeO;
            return;
        }
        // Alt and a digit or a letter: not Esc and then the key.
        if (code >= 0 && code <= 0x7F && PutAltKey(static_cast<char>(code)))
            return;
        Put(KeyEsc, false);
        FeedFresh(code);
        return;
    case Holding::EscapeO:
        // Esc O alone is Alt with the capital O; with more it begins a sequence.
        if (code == NoCode) {
            Held = Holding::Nothing;
            Put(Scan::AltLetter('O'), true);
            return;
        }
        // The code just read is already part of the sequence and goes through that case: in Esc O
        // P the P is the final byte, and no key results.
        Held = Holding::EscapeSequence;
        Feed(code);
        return;
    case Holding::EscapeSequence:
        // Parameters and intermediates, then one final byte.
        if (code >= 0x20 && code <= 0x3F)
            return;
        Held = Holding::Nothing;
        if (code >= 0x40 && code <= 0x7E)
            return;
        // A code that cannot belong to the sequence breaks it off; what came before is dropped and
        // the code counts by itself.
        FeedFresh(code);
        return;
    case Holding::Character:
        if (code >= 0x80 && code <= 0xBF) {
            Pending += static_cast<char>(code);
            if (Pending.size() < PendingLength)
                return;
            Held = Holding::Nothing;
            size_t pos = 0;
            // Bytes that do not decode, or a character that code page 437 lacks, give no key.
            if (auto glyph = NextUtf8(Pending, pos))
                if (auto pc = UnicodeToCp437(*glyph))
                    Put(*pc, false);
            return;
        }
        // A lead byte alone is a meta key of the terminal's 8-bit form; a
        // character cut short later is dropped.
        Held = Holding::Nothing;
        // With a meta key, 0xE1 and then a pause gives Alt-A, as 0xE1 without its top bit is the
        // letter a.
        if (Pending.size() == 1)
            PutMetaByte(static_cast<uint8_t>(Pending[0]));
        FeedFresh(code);
        return;
    }
}

void KeyDecoder::FeedFresh(int code) {
    if (code == NoCode)
        return;
    // Codes up to 0xFF are bytes of input; the keys that ncurses recognised itself have larger
    // numbers.
    if (code >= 0 && code <= 0xFF) {
        FeedByte(static_cast<uint8_t>(code));
        return;
    }
    if (code == KEY_ENTER)
        Put(KeyEnter, false);
    else if (code == KEY_BACKSPACE)
        Put(KeyBackspace, false);
    else if (auto scan = KeypadScan(code))
        Put(*scan, true);
}

void KeyDecoder::FeedByte(uint8_t byte) {
    switch (byte) {
    case 0:   // Ctrl-@
        Put(Scan::CtrlAt, true);
        return;
    case KeyEsc:
        Held = Holding::Escape;
        return;
    case '\n':
    case '\r':
        Put(KeyEnter, false);
        return;
    case 127:   // what most terminals send for Backspace
        Put(KeyBackspace, false);
        return;
    default:
        break;
    }
    if (byte < 0x80) {
        Put(byte, false);
        return;
    }
    if (!Utf8) {
        // The locale's character set decides what the byte means; only a byte that is no character
        // there can be a meta key.
        wint_t glyph = std::btowc(byte);
        if (glyph == WEOF)
            PutMetaByte(byte);
        else if (auto pc = UnicodeToCp437(static_cast<char32_t>(glyph)))
            Put(*pc, false);
        return;
    }
    PendingLength = Utf8Length(byte);
    if (PendingLength == 0) {
        PutMetaByte(byte);
        return;
    }
    Pending.assign(1, static_cast<char>(byte));
    Held = Holding::Character;
}

// Puts a function key for a digit (Esc 3 gives F3, Esc 0 gives F10) or Alt with a letter. On false
// nothing was put, and Feed then delivers Esc and the key separately.
bool KeyDecoder::PutAltKey(char key) {
    if (key >= '1' && key <= '9') {
        Put(Scan::Function(key - '0'), true);
        return true;
    }
    if (key == '0') {
        Put(Scan::F10, true);
        return true;
    }
    if (uint8_t scan = Scan::AltLetter(key); scan != 0) {
        Put(scan, true);
        return true;
    }
    return false;
}

void KeyDecoder::PutMetaByte(uint8_t byte) {
    if (MetaKey)
        PutAltKey(static_cast<char>(byte & 0x7F));
}

// Call it only while HasKey is true: taking from an empty queue is undefined.
Key KeyDecoder::TakeKey() {
    Key key = Keys.front();
    Keys.pop_front();
    return key;
}

int EscapeDelayOf(const char* value) {
    constexpr int Longest = 60000;
    if (value == nullptr || *value == '\0')
        return EscapeDelayMs;
    int ms = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return EscapeDelayMs;
        // Limited at every digit, so that ms * 10 cannot overflow however long the text is: 99999
        // becomes 60000 at its fifth digit.
        ms = std::min(ms * 10 + (*c - '0'), Longest);
    }
    return ms;
}

std::vector<Key> DecodeKeys(const std::vector<int>& codes, bool utf8, bool metaKey) {
    KeyDecoder decoder(utf8, metaKey);
    std::vector<Key> keys;
    auto drain = [&] {
        while (decoder.HasKey())
            keys.push_back(decoder.TakeKey());
    };
    for (int code : codes) {
        decoder.Feed(code);
        drain();
    }
    // The end of the list counts as a pause, so that a last Esc or lead byte is still settled.
    decoder.Feed(NoCode);
    drain();
    return keys;
}

}
