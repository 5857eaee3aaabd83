/*
 * Checks how the PC's text attributes and characters are turned into what a terminal can show.
 * ChooseModel first settles on a display model from the adapter, the user's wish and the number of
 * colours. That model then steers TerminalColour, which maps a single PC colour, and LookOf, which
 * turns a whole attribute byte into colours and effects. Characters take a separate path that does
 * not depend on the model: GlyphsOf picks a glyph for each code by what the locale can write, with
 * plain ASCII as the last resort.
 */
#include "platform/terminal/looks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace km3 {
namespace {

// ---- Colours and attributes ----

struct ModelCase {
    // Outranks the other fields: a monochrome adapter gives Mono even with NO_COLOR set or direct
    // colour announced.
    bool mono;
    bool noColourAsked;
    int colours;
    bool directAnnounced;   // COLORTERM=truecolor or 24bit
    DisplayModel model;
};

// The counts lie on both sides of each limit: 7 and 8, 15 and 16, 0xFFFFFF and 0x1000000. A count
// between two limits falls back to the lower model, so 88 colours are used as sixteen. An
// announcement lifts 8 or 256 colours to Direct, but does nothing for a terminal with 0 colours.
const ModelCase ModelCases[] = {
    {true, false, 256, false, DisplayModel::Mono},          // a monochrome adapter, whatever the terminal
    {true, true, 0, false, DisplayModel::Mono},
    {true, false, 256, true, DisplayModel::Mono},
    {false, true, 0x1000000, false, DisplayModel::NoColour},  // NO_COLOR wins
    {false, true, 256, true, DisplayModel::NoColour},
    {false, false, 0, false, DisplayModel::NoColour},       // no colours, or they could not be started
    {false, false, 0, true, DisplayModel::NoColour},
    {false, false, 7, false, DisplayModel::NoColour},
    {false, false, 8, false, DisplayModel::Eight},
    {false, false, 15, false, DisplayModel::Eight},
    {false, false, 16, false, DisplayModel::Sixteen},
    {false, false, 88, false, DisplayModel::Sixteen},
    {false, false, 256, false, DisplayModel::Cube},
    {false, false, 0xFFFFFF, false, DisplayModel::Cube},
    {false, false, 0x1000000, false, DisplayModel::Direct},
    {false, false, 256, true, DisplayModel::Direct},        // xterm-256color announcing direct colour
    {false, false, 8, true, DisplayModel::Direct},
};

TEST(TerminalLooks, ChoosesTheDisplayModel) {
    for (const auto& c : ModelCases) {
        SCOPED_TRACE(testing::Message() << "mono " << c.mono << " NO_COLOR " << c.noColourAsked << " colours "
                                        << c.colours << " direct announced " << c.directAnnounced);
        EXPECT_EQ(ChooseModel(c.mono, c.noColourAsked, c.colours, c.directAnnounced), c.model);
    }
}

// Only the two exact words count, so the spelling "truecolour" is refused. A null pointer stands
// for a variable that is not set.
TEST(TerminalLooks, DirectColourIsAnnouncedByColorterm) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"truecolor", true}, {"24bit", true}, {nullptr, false}, {"", false}, {"1", false},
        {"yes", false}, {"truecolour", false},
    };
    for (const auto& [value, announced] : cases)
        EXPECT_EQ(AnnouncesDirectColour(value), announced) << (value != nullptr ? value : "(not set)");
}

struct ColourCase {
    DisplayModel model;
    std::vector<int> colours;   // terminal colour of PC colours 0 to 15
};

// The PC counts blue as 1 and red as 4, the terminal the other way round, so Sixteen swaps these
// two bits: blue 1 becomes 4, brown 6 becomes 3, and the bright bit 8 stays. Eight drops the
// bright bit, so 9 gives 4 as well. Cube numbers are 16 + 36 x red + 6 x green + blue with levels
// 0 to 5: AA0000 has red level 3 and gives 124. The models without colour answer -1 throughout.
const ColourCase ColourCases[] = {
    {DisplayModel::Sixteen, {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15}},
    {DisplayModel::Eight, {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7}},
    // The nearest of the cube and the grey ramp, never the terminal's own sixteen:
    // brown AA5500 is 130 (AF5F00), not yellow; light grey AAAAAA the grey A8A8A8;
    // dark grey 555555 the grey 585858.
    {DisplayModel::Cube, {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231}},
    {DisplayModel::Direct, {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}},
    {DisplayModel::NoColour, std::vector<int>(16, -1)},
    {DisplayModel::Mono, std::vector<int>(16, -1)},
};

TEST(TerminalLooks, MapsPcColours) {
    for (const auto& c : ColourCases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        for (int pc = 0; pc < 16; ++pc)
            EXPECT_EQ(TerminalColour(pc, c.model), c.colours[pc]) << "PC colour " << pc;
    }
}

// The effects are added in a fixed order, and the expected texts must keep to it: 0xF0 on Mono is
// "blink reverse", not "reverse blink".
std::string Describe(const CellLook& look) {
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
    // The low four bits are the foreground, bits 4 to 6 the background and bit 7 the blink: 0x9F
    // is 15 on 1, blinking.
    uint8_t attr;
    DisplayModel model;
    std::string look;   // as Describe writes it
};

// Eight has no bright colours, so bold carries the bright bit: 0x1E is 14 on 1 and becomes "3/4
// bold". Direct packs red, green and blue into one number: 0xFFFF55 is 16777045. NoColour keeps
// only the contrast: a background lighter than the foreground gives reverse, and equal colours
// such as 0x11 give invisible. Mono reads 0x01 as underline, and 0x88 is invisible without a
// blink.
const LookCase LookCases[] = {
    {0x1F, DisplayModel::Sixteen, "15/4"},            // white on blue
    {0x4E, DisplayModel::Sixteen, "11/1"},            // yellow on red
    {0x36, DisplayModel::Sixteen, "3/6"},             // brown on cyan
    {0x9F, DisplayModel::Sixteen, "15/4 blink"},      // bit 7 blinks, never brightens
    {0x1E, DisplayModel::Eight, "3/4 bold"},
    {0x08, DisplayModel::Eight, "0/0 bold"},          // dark grey
    {0x17, DisplayModel::Eight, "7/4"},
    {0x6E, DisplayModel::Direct, "16777045/11162880"},   // yellow on brown
    {0x6E, DisplayModel::Cube, "227/130"},
    {0x9F, DisplayModel::Cube, "231/19 blink"},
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

TEST(TerminalLooks, ShowsAttributes) {
    for (const auto& c : LookCases) {
        // The attribute is widened to int because a uint8_t would go into the message as a
        // character.
        SCOPED_TRACE(testing::Message() << "attr " << std::hex << int{c.attr} << " model "
                                        << static_cast<int>(c.model));
        EXPECT_EQ(Describe(LookOf(c.attr, c.model)), c.look);
    }
}

TEST(TerminalLooks, DrawsAsciiStandIns) {
    // Letters lose their accents (130, é, becomes e), box lines become |, - or +, and shades and
    // blocks become #.
    const std::vector<std::pair<uint8_t, char>> cases = {
        {'A', 'A'}, {' ', ' '}, {'~', '~'}, {0, ' '}, {1, 'o'}, {127, '^'}, {255, ' '},
        {16, '>'}, {27, '<'}, {30, '^'}, {25, 'v'}, {179, '|'}, {186, '|'}, {196, '-'},
        {205, '-'}, {218, '+'}, {201, '+'}, {180, '+'}, {176, '#'}, {178, '#'}, {219, '#'},
        {223, '#'}, {130, 'e'}, {142, 'A'}, {164, 'n'}, {225, 'B'}, {248, '.'}, {224, 'a'},
        {241, '+'}, {230, 'u'}, {253, '2'}, {3, '*'}, {21, 'S'}, {156, 'L'}, {171, '/'},
    };
    for (const auto& [code, standIn] : cases)
        EXPECT_EQ(AsciiStandIn(code), standIn) << "code " << int{code};
    // Only the PC's blanks are blanks; every stand-in is printable ASCII.
    for (int code = 0; code < 256; ++code) {
        char standIn = AsciiStandIn(static_cast<uint8_t>(code));
        EXPECT_TRUE(standIn >= ' ' && standIn <= '~') << "code " << code;
        // A visible character that turned into a blank would vanish from the screen without a
        // trace, so all 256 codes are tried and not just the samples above.
        EXPECT_EQ(standIn == ' ', code == 0 || code == ' ' || code == 255) << "code " << code;
    }
}

// A single-byte locale that has the first 256 characters of Unicode (Latin-1).
int Latin1Byte(char32_t glyph) {
    return glyph < 0x100 ? static_cast<int>(glyph) : -1;
}

// Stands for a locale with nothing beyond ASCII, so even the no-break space 0xA0 of code 255 has
// to become an ordinary blank.
int NoByte(char32_t glyph) {
    return glyph < 0x80 ? static_cast<int>(glyph) : -1;
}

TEST(TerminalLooks, ALocaleThatIsNotUtf8ShowsTheCharactersItHas) {
    struct GlyphCase { uint8_t code; char32_t utf8, latin1, ascii; };
    // Code 241 (±) shows all three outcomes: itself in UTF-8, the same character as 0xB1 in
    // Latin-1, and + where only ASCII is left.
    const GlyphCase cases[] = {
        {'A', U'A', U'A', U'A'},
        {241, U'±', 0xB1, U'+'},
        {248, U'°', 0xB0, U'.'},
        {230, U'µ', 0xB5, U'u'},
        {130, U'é', 0xE9, U'e'},
        {253, U'²', 0xB2, U'2'},
        {196, U'─', U'-', U'-'},    // box lines are not in Latin-1
        {219, U'█', U'#', U'#'},
        {255, 0xA0, 0xA0, U' '},
        {0, U' ', U' ', U' '},
    };
    // With UTF-8 no lookup function is needed, since every glyph can be written.
    GlyphTable utf8 = GlyphsOf(true);
    GlyphTable latin1 = GlyphsOf(false, Latin1Byte);
    GlyphTable ascii = GlyphsOf(false, NoByte);
    for (const auto& c : cases) {
        EXPECT_EQ(utf8[c.code], c.utf8) << "code " << int{c.code};
        EXPECT_EQ(latin1[c.code], c.latin1) << "code " << int{c.code};
        EXPECT_EQ(ascii[c.code], c.ascii) << "code " << int{c.code};
    }
}

}
}
