#pragma once
// The codes a terminal's keys arrive as (wgetch with the keypad on) turned into the
// PC's keys.
//
// Whatever the terminfo entry knows (function keys, cursor keys, their shifted
// forms) arrives as one code. Many terminal emulators keep F1, F10 or F11 for
// themselves, so Esc (or Alt, which sends Esc first) followed by a digit also gives
// F1 ... F10; Alt with a letter arrives as Esc and the letter, and gives the PC's
// extended key of Alt and that letter. ncurses has already waited ESCDELAY after an
// Esc to see whether a sequence follows; the digit or letter therefore counts only
// when it is there at once, and a lone Esc answers after that short delay. Escape
// sequences that terminfo does not know (a modified key of a newer terminal) are
// swallowed whole instead of arriving as Esc and a handful of letters. Nothing here
// reads a terminal.
//
// Alt can also arrive as the key's code with its eighth bit set (xterm's default:
// Alt+3 as 0xB3). In a UTF-8 locale xterm sends that as the character U+00B3, which
// a user can also type (a German keyboard's AltGr+3): it cannot be told apart, so the
// console asks a terminal whose description can switch this off (rmm) to send Esc
// and the key instead, and a character stays a character. A byte that is no
// character of the locale (a lone 0xB3 in UTF-8, any byte above 0x7F in an ASCII
// locale) can only be such a meta key: where the description says the terminal has
// a meta key (km), it is taken as Alt and the key, a digit giving F1 ... F10 as with
// Esc.

#include "platform/console.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace km3 {

// What wgetch answers when nothing came in time (ncurses' ERR).
constexpr int NoCode = -1;

// The codes of ncurses' keypad keys, so that tests can name them without ncurses.
struct CursesKeyCodes {
    int F0, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete;
    int Enter, Backspace, BackTab, Resize;
    int KeypadA1, KeypadA3, KeypadB2, KeypadC1, KeypadC3;   // the keypad's corners and centre
};
const CursesKeyCodes& CursesKeys();

// Turns the codes of wgetch (keypad on) into PC keys. A code that may start a longer
// key (Esc, the first byte of a UTF-8 character) is held until the next code, which
// must be one that arrived with it: the caller reads it without waiting and feeds
// NoCode when nothing is there. So Esc followed at once by a digit is a function key,
// and a lone Esc is Esc.
class KeyDecoder {
public:
    // metaKey: the terminal has a meta key that may set the eighth bit (terminfo km).
    explicit KeyDecoder(bool utf8, bool metaKey = false) : Utf8(utf8), MetaKey(metaKey) {}
    void Feed(int code);
    bool Waiting() const { return Held != Holding::Nothing; }   // feed the next code at once
    bool InCharacter() const { return Held == Holding::Character; }   // a UTF-8 character begun
    bool HasKey() const { return !Keys.empty(); }
    Key TakeKey();

private:
    enum class Holding { Nothing, Escape, EscapeO, EscapeSequence, Character };
    void FeedFresh(int code);
    void FeedByte(uint8_t byte);
    void Put(uint8_t code, bool extended) { Keys.push_back(Key{code, extended}); }
    bool PutAltKey(char key);          // false: Alt has no meaning with this key
    void PutMetaByte(uint8_t byte);    // a byte that is no character of the locale

    bool Utf8;
    bool MetaKey;
    Holding Held = Holding::Nothing;
    std::string Pending;        // the bytes of a UTF-8 character so far
    size_t PendingLength = 0;   // how many bytes that character has
    std::deque<Key> Keys;
};

// How long ncurses waits after an Esc for the rest of a key, in milliseconds: what
// ESCDELAY says (`value`, nullptr when it is not set) when that is a number of
// milliseconds, the console's own short delay when it is not set or not a number.
constexpr int EscapeDelayMs = 25;
int EscapeDelayOf(const char* value);

// Decodes a whole run of codes; NoCode marks a pause, and so does the end.
std::vector<Key> DecodeKeys(const std::vector<int>& codes, bool utf8, bool metaKey = false);

}
