#pragma once
// How the PC screen looks on a terminal: what the terminal can show, chosen once at
// start-up; the look of each PC attribute there; the glyph drawn for each PC
// character, which is an ASCII stand-in where the locale is not UTF-8. Nothing here
// touches a terminal.
//
// Colours: a terminal with sixteen colours gets the PC colours in ANSI order (the PC
// counts blue as 1, ANSI counts red as 1), one with eight gets intensity as bold, and
// one with direct colour gets the PC's palette itself. The terminal's palette is never
// redefined: nothing could promise to put it back as it was.

#include <array>
#include <cstdint>

namespace km3 {

// Records

// What the terminal can show.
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

using LookTable = std::array<CellLook, 256>;    // the look of each PC attribute
using GlyphTable = std::array<char32_t, 256>;   // the glyph of each PC character

// Operations

// mono: the display is a monochrome adapter; noColourAsked: NO_COLOR is set;
// colours: how many the terminal has once its colours are started, 0 when they
// could not be.
DisplayModel ChooseModel(bool mono, bool noColourAsked, int colours);

// The terminal colour for PC colour 0..15 (for Eight only the low three bits count);
// -1 in the models without colour.
int TerminalColour(int pcColour, DisplayModel model);
CellLook LookOf(uint8_t attr, DisplayModel model);
LookTable LooksOf(DisplayModel model);

// The ASCII character drawn for a PC character when the locale is not UTF-8.
char AsciiStandIn(uint8_t code);
// The PC's characters as Unicode, or as their ASCII stand-ins.
GlyphTable GlyphsOf(bool utf8);

}
