#pragma once
// The terminal taken over with ncursesw and given back. ncurses reads the terminal's
// description, sets its modes (and puts them back around Ctrl-Z and at the end),
// enters and leaves its full-screen mode, and reads the keys with the keypad on; it
// draws nothing. Taking over also installs the fault handlers of signals.h and holds
// back a change of size and a resume until the console sleeps; giving back undoes both.
//
// Taking over fails, with status 1 and a held message saying why, when standard
// input and output are not a terminal, when TERM names no description, and when
// the terminal cannot place its cursor; the terminal is then left as it was.

#include "platform/terminal/looks.h"
#include "platform/terminal/terminfo.h"

#include <string>

namespace km3 {

// Records

struct TerminalStart {
    DisplayModel Model = DisplayModel::NoColour;
    bool Utf8 = false;                  // the locale's character type is UTF-8
    bool MetaKey = false;               // the terminal has a meta key (terminfo km)
    TerminalAbilities Abilities;
};

struct TerminalSize {
    int Lines = 0;
    int Cols = 0;
};

// Operations

// Takes the terminal over. mono: the display is a monochrome adapter.
TerminalStart StartTerminal(bool mono);
// Gives the terminal back as it was found.
void StopTerminal();

// A code of a key that has come in (see keydecoder.h), or NoCode at once when none
// has. A change of the terminal's size comes as the code CursesKeys().Resize.
int ReadTerminalCode();
TerminalSize SizeOfTerminal();
// What asks the terminal again to send Alt as Esc and the key, after Ctrl-Z, when the
// shell may have set its meta key back; empty where it was never asked.
std::string AltAsEscapeAgain();

}
