#pragma once
// How the PC screen looks on a terminal: what the terminal can show, chosen once at
// start-up; the look of each PC attribute there; the glyph drawn for each PC
// character, which in a locale that is not UTF-8 is the locale's own character or an
// ASCII stand-in. Nothing here touches a terminal.
//
// Colours: a terminal with direct colour gets the PC's palette itself; one with 256
// colours the nearest of its 6 x 6 x 6 cube and grey ramp, whose colours are the same
// on every terminal (its first sixteen are the terminal's own, which it may have
// changed); one with sixteen colours gets the PC colours in ANSI order (the PC counts
// blue as 1, ANSI counts red as 1), one with eight gets intensity as bold. The
// terminal's palette is never redefined: nothing could promise to put it back as it
// was.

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
    Cube,       // 256 colours: the nearest of the cube and the grey ramp (16 ... 255)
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
// could not be; directAnnounced: COLORTERM says that the terminal takes direct
// colour, whatever its description says.
DisplayModel ChooseModel(bool mono, bool noColourAsked, int colours, bool directAnnounced);
// Whether a value of COLORTERM (nullptr: not set) announces direct colour.
bool AnnouncesDirectColour(const char* colorTerm);

// The terminal colour for PC colour 0..15 (for Eight only the low three bits count;
// for Direct 0xRRGGBB); -1 in the models without colour.
int TerminalColour(int pcColour, DisplayModel model);
CellLook LookOf(uint8_t attr, DisplayModel model);
LookTable LooksOf(DisplayModel model);

// The ASCII character drawn for a PC character that the locale cannot show; a blank
// only for the PC's blanks (0, 32 and 255).
char AsciiStandIn(uint8_t code);
// The byte of the locale's character set for a Unicode character, where the locale
// writes it as one byte; -1 where it does not.
int LocaleByte(char32_t glyph);
// The PC's characters as Unicode in a UTF-8 locale. In any other one, as the bytes
// `byteOf` gives for them where these are printable, else as their ASCII stand-ins.
GlyphTable GlyphsOf(bool utf8, int (*byteOf)(char32_t) = LocaleByte);

}
