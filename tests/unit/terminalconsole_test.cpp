/*
 * Checks the pure functions beneath the terminal console, which need no real terminal: how PC
 * colours and attributes turn into terminal looks, which ASCII characters replace PC glyphs, where
 * the screen is placed, and how input codes become PC keys. Nearly all of it runs from tables, and
 * the two Describe functions turn results into short strings so that a table row can be read and
 * compared as text. The last test feeds a KeyDecoder code by code, to see when it holds a key
 * back.
 */
#include "platform/terminalconsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace km3 {
namespace {

// ---- Colours and attributes ----

struct ColourCase {
    DisplayModel model;
    std::vector<int> colours;   // terminal colour of PC colours 0 to 15
};

// PC colours have blue in bit 0 and red in bit 2, and terminals the other way round, so 1 becomes
// 4 and 3 becomes 6. With eight colours the bright half repeats the dark one, Direct gives RGB
// values, and -1 stands for no colour.
const ColourCase ColourCases[] = {
    {DisplayModel::Sixteen, {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15}},
    {DisplayModel::Eight, {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7}},
    {DisplayModel::Direct, {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}},
    {DisplayModel::NoColour, std::vector<int>(16, -1)},
    {DisplayModel::Mono, std::vector<int>(16, -1)},
};

TEST(TerminalConsole, MapsPcColours) {
    for (const auto& c : ColourCases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        for (int pc = 0; pc < 16; ++pc)
            EXPECT_EQ(TerminalColour(pc, c.model), c.colours[pc]) << "PC colour " << pc;
    }
}

std::string Describe(const CellLook& look) {
    // The order of the words is fixed, so the table must name attributes in it: 0xF0 in Mono is
    // "blink reverse", not "reverse blink".
    std::string text = std::to_string(look.Foreground) + "/" + std::to_string(look.Background);
    if (look.Bold)
        text += " bold";
    if (look.Blink)
        text += " blink";
    if (look.Reverse)
        text += " reverse";
    if (look.Underline)
        text += " underline";
    if (look.Invisible)
        text += " invisible";
    return text;
}

struct LookCase {
    uint8_t attr;
    DisplayModel model;
    std::string look;   // as Describe writes it
};

// The low four bits give the foreground, bits 4 to 6 the background. With eight colours 0x1E
// becomes "3/4 bold": yellow is PC colour 14, which maps to 3, and bold makes up for the lost
// brightness. Without colours the lighter of the two decides between normal and reverse, and equal
// ones are invisible. In the Direct row the numbers are 0xFFFF55 and 0xAA5500 in decimal.
const LookCase LookCases[] = {
    {0x1F, DisplayModel::Sixteen, "15/4"},            // white on blue
    {0x4E, DisplayModel::Sixteen, "11/1"},            // yellow on red
    {0x36, DisplayModel::Sixteen, "3/6"},             // brown on cyan
    {0x9F, DisplayModel::Sixteen, "15/4 blink"},      // bit 7 blinks, never brightens
    {0x1E, DisplayModel::Eight, "3/4 bold"},
    {0x08, DisplayModel::Eight, "0/0 bold"},          // dark grey
    {0x17, DisplayModel::Eight, "7/4"},
    {0x6E, DisplayModel::Direct, "16777045/11162880"},   // yellow on brown
    {0x07, DisplayModel::NoColour, "-1/-1"},
    {0x0F, DisplayModel::NoColour, "-1/-1 bold"},
    {0x1F, DisplayModel::NoColour, "-1/-1 bold"},     // blue is darker than white
    {0x70, DisplayModel::NoColour, "-1/-1 reverse"},
    {0x74, DisplayModel::NoColour, "-1/-1 reverse"},  // red on light grey
    {0x30, DisplayModel::NoColour, "-1/-1 reverse"},
    {0x08, DisplayModel::NoColour, "-1/-1 bold"},
    {0x8F, DisplayModel::NoColour, "-1/-1 bold blink"},
    {0x00, DisplayModel::NoColour, "-1/-1 invisible"},
    {0x11, DisplayModel::NoColour, "-1/-1 invisible"},
    {0x07, DisplayModel::Mono, "-1/-1"},
    {0x0F, DisplayModel::Mono, "-1/-1 bold"},
    {0x01, DisplayModel::Mono, "-1/-1 underline"},
    {0x09, DisplayModel::Mono, "-1/-1 bold underline"},
    {0x70, DisplayModel::Mono, "-1/-1 reverse"},
    {0xF0, DisplayModel::Mono, "-1/-1 blink reverse"},
    {0x87, DisplayModel::Mono, "-1/-1 blink"},
    {0x00, DisplayModel::Mono, "-1/-1 invisible"},
    {0x88, DisplayModel::Mono, "-1/-1 invisible"},
};

TEST(TerminalConsole, ShowsAttributes) {
    for (const auto& c : LookCases) {
        SCOPED_TRACE(testing::Message() << "attr " << std::hex << int{c.attr} << " model "
                                        << static_cast<int>(c.model));
        EXPECT_EQ(Describe(LookOf(c.attr, c.model)), c.look);
    }
}

TEST(TerminalConsole, DrawsAsciiStandIns) {
    // Line pieces become bars, dashes or plus signs, and accented letters lose their accent. Codes
    // below 32 are not all blank: the arrows and triangles among them keep a pointing character.
    const std::vector<std::pair<uint8_t, char>> cases = {
        {'A', 'A'}, {' ', ' '}, {'~', '~'}, {0, ' '}, {1, ' '}, {127, ' '}, {255, ' '},
        {16, '>'}, {27, '<'}, {30, '^'}, {25, 'v'}, {179, '|'}, {186, '|'}, {196, '-'},
        {205, '-'}, {218, '+'}, {201, '+'}, {180, '+'}, {176, '#'}, {178, '#'}, {219, '#'},
        {223, '#'}, {130, 'e'}, {142, 'A'}, {164, 'n'}, {225, 'B'}, {248, '.'}, {224, ' '},
    };
    for (const auto& [code, standIn] : cases)
        EXPECT_EQ(AsciiStandIn(code), standIn) << "code " << int{code};
}

TEST(TerminalConsole, CentresTheScreen) {
    struct PlaceCase { int lines, cols; bool fits; int top, left; };
    // Spare space is halved and rounded down, so 26 by 81 still starts at 0, 0 and the odd line
    // and column stay below and to the right. One line or column too few is enough not to fit.
    const PlaceCase cases[] = {
        {25, 80, true, 0, 0}, {30, 100, true, 2, 10}, {26, 81, true, 0, 0},
        {24, 80, false, 0, 0}, {25, 79, false, 0, 0}, {0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " x " << c.cols);
        ScreenPlace place = PlaceScreen(c.lines, c.cols);
        EXPECT_EQ(place.Fits, c.fits);
        if (c.fits) {
            EXPECT_EQ(place.Top, c.top);
            EXPECT_EQ(place.Left, c.left);
        }
    }
}

// ---- Keys ----

// Keys written as the tables below write them: "97" ordinary, "e59" extended.
std::string Describe(const std::vector<Key>& keys) {
    // An empty list gives an empty string, which is how the table says that input was swallowed
    // without a key.
    std::string text;
    for (const Key& key : keys) {
        if (!text.empty())
            text += ' ';
        text += (key.Extended ? "e" : "") + std::to_string(key.Code);
    }
    return text;
}

int F(int n) {
    // Function key codes are counted from the library's own F0. KeyCases calls this while globals
    // are being set up, so CursesKeys() has to work without relying on globals of other source
    // files.
    return CursesKeys().F0 + n;
}

struct KeyCase {
    std::vector<int> codes;   // as wgetch answers; NoCode is a pause
    std::string keys;
};

// Each row is decoded from a fresh start. A lone 27 gives Esc, so the end of the codes settles a
// held Esc just as a pause does. Function keys come in blocks: 13 onward counts from e84, so 18
// gives e89, while 25 starts at e94 and 49 at e104. Broken UTF-8 is dropped, but the ordinary byte
// after it still counts: 0xC3 followed by 'a' gives 97.
const KeyCase KeyCases[] = {
    // Esc and a digit that came with it: F1 ... F10.
    {{27, '1'}, "e59"},
    {{27, '2'}, "e60"},
    {{27, '9'}, "e67"},
    {{27, '0'}, "e68"},
    {{27}, "27"},
    {{27, NoCode, '1'}, "27 49"},               // the digit came later
    {{27, 'a'}, "27 97"},
    {{27, 27, '2'}, "27 e60"},
    {{27, 27}, "27 27"},
    // Escape sequences that terminfo did not know are dropped whole.
    {{27, '[', '1', ';', '5', 'C', 'x'}, "120"},
    {{27, 'O', 'P'}, ""},
    {{27, '[', NoCode, 'x'}, "120"},
    // Function keys as terminfo numbers them.
    {{F(1)}, "e59"},
    {{F(2)}, "e60"},
    {{F(10)}, "e68"},
    {{F(11), F(12)}, "e133 e134"},
    {{F(13)}, "e84"},
    {{F(18)}, "e89"},
    {{F(22)}, "e93"},
    {{F(25)}, "e94"},
    {{F(49)}, "e104"},
    {{F(37)}, ""},
    // Keypad keys.
    {{CursesKeys().Up, CursesKeys().Down, CursesKeys().Left, CursesKeys().Right},
     "e72 e80 e75 e77"},
    {{CursesKeys().Home, CursesKeys().End, CursesKeys().PageUp, CursesKeys().PageDown},
     "e71 e79 e73 e81"},
    {{CursesKeys().Insert, CursesKeys().Delete, CursesKeys().BackTab}, "e82 e83 e15"},
    {{27, CursesKeys().Up}, "27 e72"},
    {{CursesKeys().Resize}, ""},
    // Plain bytes.
    {{CursesKeys().Enter, '\n', '\r'}, "13 13 13"},
    {{CursesKeys().Backspace, 127, 8}, "8 8 8"},
    {{'\t', 'a', 'Z', ' '}, "9 97 90 32"},
    {{19, 17, 3}, "19 17 3"},                   // Ctrl-S, Ctrl-Q reach the program
    {{0}, "e3"},                                // Ctrl-@, as the PC gives it
    // UTF-8 characters become code page 437, or nothing.
    {{0xC3, 0xA9}, "130"},                      // é
    {{0xE2, 0x96, 0x88}, "219"},                // █
    {{0xE2, 0x82, 0xAC}, ""},                   // € is not in the PC's set
    {{0xC3, NoCode, 'a'}, "97"},                // cut short
    {{0xC3, 'a'}, "97"},
    {{0xA9, 'b'}, "98"},                        // stray continuation
    {{0xC0, 0x80}, ""},                         // overlong
    {{0xFF}, ""},
};

TEST(TerminalConsole, DecodesKeys) {
    for (const auto& c : KeyCases) {
        SCOPED_TRACE(testing::PrintToString(c.codes));
        EXPECT_EQ(Describe(DecodeKeys(c.codes, true)), c.keys);
    }
}

TEST(TerminalConsole, DecoderHoldsOnlyWhatMayGoOn) {
    // Esc may be the start of a longer sequence, so at first the decoder reports that it is
    // waiting and has no key. The caller has to feed NoCode after a pause to get the Esc out.
    KeyDecoder decoder(true);
    decoder.Feed(27);
    EXPECT_TRUE(decoder.Waiting());
    EXPECT_FALSE(decoder.HasKey());
    decoder.Feed(NoCode);
    EXPECT_FALSE(decoder.Waiting());
    ASSERT_TRUE(decoder.HasKey());
    Key key = decoder.TakeKey();
    EXPECT_EQ(key.Code, 27);
    EXPECT_FALSE(key.Extended);
    // A letter can't begin anything longer, so its key is ready at once and no pause is needed.
    decoder.Feed('x');
    EXPECT_FALSE(decoder.Waiting());
    EXPECT_TRUE(decoder.HasKey());
}

}
}
