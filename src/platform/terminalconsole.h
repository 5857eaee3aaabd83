#pragma once
// The terminal console: the PC screen drawn in the user's terminal with ncursesw,
// keys read from it. Besides the console itself this header shows the parts that
// need no terminal (how a PC attribute looks on a terminal, how the codes of
// wgetch become PC keys), so that tests can reach them.

#include "platform/console.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace km3 {

// ---- The console ----

// Takes over the terminal (locale, ncursesw, modes, fault handlers). When standard
// input and output are not a terminal, or the terminal cannot be set up, it is left
// as it was and the program ends with status 1 and a held message.
// mono: the display is a monochrome adapter (video mode 7).
std::unique_ptr<Console> MakeTerminalConsole(bool mono);

// ---- How attributes look ----

// What the terminal can show, chosen once at start-up.
enum class DisplayModel {
    Mono,       // a monochrome adapter: underline, intensity, reverse, invisible
    NoColour,   // NO_COLOR set, or a terminal without colours
    Eight,      // eight colours; intensity as bold
    Sixteen,    // sixteen colours: the terminal's own palette in ANSI order
    Direct,     // direct colour: the PC's palette exactly
};

struct CellLook {
    int Foreground = -1;        // terminal colour; -1 when drawn without colour
    int Background = -1;
    bool Bold = false;
    bool Blink = false;
    bool Reverse = false;
    bool Underline = false;
    bool Invisible = false;     // drawn as a blank
    bool operator==(const CellLook&) const = default;
};

// The terminal colour for PC colour 0..15 (for Eight only the low three bits count).
int TerminalColour(int pcColour, DisplayModel model);
CellLook LookOf(uint8_t attr, DisplayModel model);

// The ASCII character drawn for a PC character when the locale is not UTF-8.
char AsciiStandIn(uint8_t code);

// Where the 80 x 25 screen stands in a terminal of the given size (0-based), or
// Fits == false when the terminal is too small for it.
struct ScreenPlace {
    bool Fits = false;
    int Top = 0;
    int Left = 0;
};
ScreenPlace PlaceScreen(int lines, int cols);

// ---- The 640 x 200 picture ----

// How long the terminal keeps the picture of the two-colour mode up, from when it
// was drawn, unless a key ends it sooner.
constexpr int PictureShowMs = 1500;

// The glyph for the 8 x 8 pixels of the picture under text cell (col, row), both
// counted from 1, out of the interlaced 16 KB buffer. With UTF-8 a braille pattern:
// each of its 2 x 4 dots stands for 4 x 2 pixels and is raised when any of them is
// lit, so that strokes one pixel thin stay; a blank when no dot is raised. Without
// UTF-8 "#" when at least 8 of the 64 pixels are lit, else a blank.
char32_t PictureGlyph(const uint8_t* graphics, int col, int row, bool utf8);

// The program leaves the two-colour mode: the terminal console, if it is the one in
// use, shows the picture until PictureShowMs have passed since it was drawn or a key
// comes; that key is dropped. Nothing happens on the headless console.
void HoldPictureOnTerminal(const VideoView& view);

// ---- Keys ----

// What wgetch answers when nothing came in time (ncurses' ERR).
constexpr int NoCode = -1;

// The codes of ncurses' keypad keys, so that tests can name them without ncurses.
struct CursesKeyCodes {
    int F0, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete;
    int Enter, Backspace, BackTab, Resize;
};
const CursesKeyCodes& CursesKeys();

// Turns the codes of wgetch (keypad on) into PC keys. A code that may start a longer
// key (Esc, the first byte of a UTF-8 character) is held until the next code, which
// must be one that arrived with it: the caller reads it without waiting and feeds
// NoCode when nothing is there. So Esc followed at once by a digit is a function key,
// and a lone Esc is Esc.
class KeyDecoder {
public:
    explicit KeyDecoder(bool utf8) : Utf8(utf8) {}
    void Feed(int code);
    bool Waiting() const { return Held != Holding::Nothing; }   // feed the next code at once
    bool HasKey() const { return !Keys.empty(); }
    Key TakeKey();

private:
    enum class Holding { Nothing, Escape, EscapeSequence, Character };
    void FeedFresh(int code);
    void FeedByte(uint8_t byte);
    void Put(uint8_t code, bool extended) { Keys.push_back(Key{code, extended}); }

    bool Utf8;
    Holding Held = Holding::Nothing;
    std::string Pending;        // the bytes of a UTF-8 character so far
    size_t PendingLength = 0;   // how many bytes that character has
    std::deque<Key> Keys;
};

// Decodes a whole run of codes; NoCode marks a pause, and so does the end.
std::vector<Key> DecodeKeys(const std::vector<int>& codes, bool utf8);

}
