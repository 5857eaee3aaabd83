#pragma once
// The terminal's description as terminfo gives it, read once at start-up: the
// strings the console sends and the flags that say how the terminal behaves. The
// strings keep terminfo's padding ("$<5>"), which only tputs understands; it is left
// out where they are sent. The line discipline's output modes decide a little too.

#include <string>
#include <string_view>

#include <termios.h>

namespace km3 {

// Records

// What a terminal's description offers. An empty string is something the terminal
// cannot do.
struct TerminalAbilities {
    std::string MoveTo;                     // cup: row, column
    std::string ToColumn, ToRow;            // hpa, vpa
    std::string Up, Down, Right, Left;      // cuu, cud, cuf, cub: by n cells
    std::string Up1, Down1, Right1, Left1;  // cuu1, cud1, cuf1, cub1
    std::string Return;                     // cr
    std::string Repeat;                     // rep: character, count
    std::string EraseChars;                 // ech: n cells from the cursor, which stays
    // ich, dch: n blanks put in at the cursor, or n cells taken out there, the rest
    // of the line shifted; ich1, dch1 the same for one cell. The cursor stays.
    std::string InsertChars, DeleteChars, InsertChar1, DeleteChar1;
    std::string ClearScreen;                // clear: the whole screen blank, the cursor home
    std::string ScrollRegion;               // csr: first and last line that scroll
    bool BackColourErase = false;           // bce: erased cells take the background
    // The line discipline sends "\n" as "\r\n" (OPOST with ONLCR), so a line feed
    // also returns the cursor to the first column.
    bool NewlineReturns = false;
    std::string Normal;                     // sgr0
    std::string Bold, Blink, Reverse, Underline;   // bold, blink, rev, smul
    std::string Foreground, Background;     // setaf, setab
    std::string CursorNormal, CursorInvisible;   // cnorm, civis
    std::string Bell;                       // bel, or flash where there is no bell
};

// Operations

// The string of a capability of the description in use (ncurses' current terminal);
// nullptr when it has none.
const char* Capability(const char* name);
// Appends `text` as a terminal receives it: the padding left out.
void AppendWithoutPadding(std::string_view text, std::string& out);
// A parametrised capability with its numbers put in, the padding left out; "" for
// an empty format.
std::string FormatCapability(const std::string& format, int a);
std::string FormatCapability(const std::string& format, int a, int b);

// What the description in use offers; the line discipline's part is left as it is.
TerminalAbilities AbilitiesOfTerminal();
// What the line discipline's output modes (c_oflag) allow of `abilities`.
void TakeOutputModes(TerminalAbilities& abilities, tcflag_t outputModes);
// Sets the colour strings to the direct-colour ones (SGR 38;2 and 48;2 with red,
// green and blue) for colours given as 0xRRGGBB: for a terminal that announces
// direct colour while its description knows only a palette.
void UseDirectColour(TerminalAbilities& abilities);

}
