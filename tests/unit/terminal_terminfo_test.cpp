/*
 * Checks the strings sent to a terminal: padding marks are removed, parameters are filled in, and
 * direct colours are split into their three parts. It also checks which cursor movements remain
 * usable under the terminal's output modes.
 */
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <string>

namespace km3 {
namespace {

TEST(Terminfo, SendsCapabilitiesWithoutTheirPadding) {
    struct Case { std::string text, sent; };
    const Case cases[] = {
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
        {"$<5*/>\x1b[2J", "\x1b[2J"},
        {"$<1>a$<2>", "a"},
        {"a$<>b", "ab"},
        {"a$<b", "a$<b"},               // no end: not padding
        {"$5 100$ $", "$5 100$ $"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text already in the buffer must survive, since the function appends to it.
        std::string out = "x";
        AppendWithoutPadding(c.text, out);
        EXPECT_EQ(out, "x" + c.sent);
    }
    // The %i adds one to both parameters, as the terminal counts from 1: row 2, column 9 is sent
    // as 3;10.
    EXPECT_EQ(FormatCapability("\x1b[%i%p1%d;%p2%dH$<5>", 2, 9), "\x1b[3;10H");
    EXPECT_EQ(FormatCapability("\x1b[%p1%dX", 12), "\x1b[12X");
    EXPECT_EQ(FormatCapability("", 12), "");
}

TEST(Terminfo, DirectColourSendsRedGreenAndBlue) {
    TerminalAbilities abilities;
    UseDirectColour(abilities);
    // The colour is one number with red in the top byte: 0xAA5500 splits into 170, 85 and 0.
    EXPECT_EQ(FormatCapability(abilities.Foreground, 0xAA5500), "\x1b[38;2;170;85;0m");
    EXPECT_EQ(FormatCapability(abilities.Background, 0x0000AA), "\x1b[48;2;0;0;170m");
    EXPECT_EQ(FormatCapability(abilities.Foreground, 0xFFFFFF), "\x1b[38;2;255;255;255m");
    EXPECT_EQ(FormatCapability(abilities.Background, 0), "\x1b[48;2;0;0;0m");
}

TEST(Terminfo, TheLineDisciplineDecidesAboutReturnsAndLineFeeds) {
    struct Case {
        const char* name;
        tcflag_t outputModes;
        std::string down1;
        bool newlineReturns;
        bool returnKept;
        bool down1Kept;
    };
    // The modes count only together with OPOST. OCRNL and ONOCR both make a return unreliable, so
    // Return is emptied, and with it a Down1 that is a bare line feed; a Down1 sent as an escape
    // sequence stays. ONLCR alone removes nothing and only sets NewlineReturns.
    const Case cases[] = {
        {"no processing", 0, "\n", false, true, true},
        {"line feeds return", OPOST | ONLCR, "\n", true, true, true},
        {"processing, nothing turned", OPOST, "\n", false, true, true},
        {"returns become line feeds", OPOST | ONLCR | OCRNL, "\n", true, false, false},
        {"no return in the first column", OPOST | ONOCR, "\n", false, false, false},
        {"no return in the first column, cursor down by sequence", OPOST | ONOCR, "\x1b[B", false, false, true},
        {"without processing the modes do not count", OCRNL | ONOCR, "\n", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalAbilities abilities;
        // Both strings are filled in first because TakeOutputModes works by emptying those that
        // cannot be used.
        abilities.Return = "\r";
        abilities.Down1 = c.down1;
        TakeOutputModes(abilities, c.outputModes);
        EXPECT_EQ(abilities.NewlineReturns, c.newlineReturns);
        EXPECT_EQ(abilities.Return, c.returnKept ? "\r" : "");
        EXPECT_EQ(abilities.Down1, c.down1Kept ? c.down1 : "");
    }
}

}
}
