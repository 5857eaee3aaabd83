#include "platform/terminal/keydecoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace km3 {
namespace {

// ---- Keys ----

// Keys written as the tables below write them: "97" ordinary, "e59" extended.
std::string Describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        if (!text.empty())
            text += ' ';
        text += (key.Extended ? "e" : "") + std::to_string(key.Code);
    }
    return text;
}

int F(int n) {
    return CursesKeys().F0 + n;
}

struct KeyCase {
    std::vector<int> codes;   // as wgetch answers; NoCode is a pause
    std::string keys;
};

const KeyCase KeyCases[] = {
    // Esc and a digit that came with it: F1 ... F10.
    {{27, '1'}, "e59"},
    {{27, '2'}, "e60"},
    {{27, '9'}, "e67"},
    {{27, '0'}, "e68"},
    {{27}, "27"},
    {{27, NoCode, '1'}, "27 49"},               // the digit came later
    {{27, 27, '2'}, "27 e60"},
    {{27, 27}, "27 27"},
    // Alt and a letter (Esc and the letter together): the PC's Alt keys, either case.
    {{27, 'a'}, "e30"},
    {{27, 'i'}, "e23"},
    {{27, 'Q'}, "e16"},
    {{27, 'p'}, "e25"},
    {{27, 'l'}, "e38"},
    {{27, 'z', 27, 'm'}, "e44 e50"},
    {{27, 'o'}, "e24"},
    {{27, 'O'}, "e24"},                         // Esc O alone: no sequence follows
    {{27, 'O', NoCode, 'x'}, "e24 120"},
    {{27, NoCode, 'i'}, "27 105"},              // the letter came later: Esc, then I
    {{27, ';'}, "27 59"},                       // Alt with anything else stays Esc and the key
    {{27, 0xC3, 0xA9}, "27 130"},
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
    {{F(23), F(24)}, "e135 e136"},              // Shift, Ctrl and Alt with F11 and F12
    {{F(35), F(36)}, "e137 e138"},
    {{F(59), F(60)}, "e139 e140"},
    {{F(37)}, ""},
    {{F(61)}, ""},
    // Keypad keys.
    {{CursesKeys().Up, CursesKeys().Down, CursesKeys().Left, CursesKeys().Right},
     "e72 e80 e75 e77"},
    {{CursesKeys().Home, CursesKeys().End, CursesKeys().PageUp, CursesKeys().PageDown},
     "e71 e79 e73 e81"},
    {{CursesKeys().Insert, CursesKeys().Delete, CursesKeys().BackTab}, "e82 e83 e15"},
    // The keypad's corners without Num Lock: 7 Home, 9 PgUp, 1 End, 3 PgDn; 5 in the middle.
    {{CursesKeys().KeypadA1, CursesKeys().KeypadA3, CursesKeys().KeypadC1, CursesKeys().KeypadC3},
     "e71 e73 e79 e81"},
    {{CursesKeys().KeypadB2}, "e76"},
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

TEST(TerminalKeys, DecodesKeys) {
    for (const auto& c : KeyCases) {
        SCOPED_TRACE(testing::PrintToString(c.codes));
        EXPECT_EQ(Describe(DecodeKeys(c.codes, true)), c.keys);
    }
}

// A terminal whose meta key sets the eighth bit: a byte that is no character of the
// locale is Alt and the key; a character, which a user may type, stays a character.
struct MetaByteCase {
    std::vector<int> codes;
    bool utf8;
    bool metaKey;
    std::string keys;
};

const MetaByteCase MetaByteCases[] = {
    // UTF-8: Alt+digit is a stray continuation byte, Alt+letter a lead byte alone.
    {{0xB3}, true, true, "e61"},                     // Alt+3: F3
    {{0xB1, 0xB9, 0xB0}, true, true, "e59 e67 e68"},
    {{0xE9}, true, true, "e23"},                     // Alt+I
    {{0xE9, NoCode, 'x'}, true, true, "e23 120"},
    {{0xC1, 'x'}, true, true, "e30 120"},            // Alt+A
    {{0xF6}, true, true, "e47"},                     // Alt+V
    {{0xBB, 0xFF}, true, true, ""},                  // Alt+; and Alt+Delete mean nothing
    {{0xC2, 0xB3}, true, true, ""},                  // the character \u00b3, not in the PC's set
    {{0xC3, 0xB6}, true, true, "148"},               // \u00f6 typed
    {{0xC3, 0xA9, 0xB2}, true, true, "130 e60"},
    {{0xE2, 0x96, 0x88}, true, true, "219"},
    {{0xE2, 0x96, 'x'}, true, true, "120"},          // a character cut short is no key
    {{0xB3, 0xE9}, true, false, ""},                 // no meta key: nothing
    // A locale of ASCII only: every byte above 0x7F.
    {{0xB3}, false, true, "e61"},
    {{0xB0, 0xE1, 0xC9}, false, true, "e68 e30 e23"},
    {{0xB3}, false, false, ""},
};

TEST(TerminalKeys, MetaBytesAreAltKeysWhereNoCharacterHasThem) {
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    for (const auto& c : MetaByteCases) {
        SCOPED_TRACE(testing::PrintToString(c.codes) + (c.utf8 ? " UTF-8" : " ASCII") +
                     (c.metaKey ? ", meta key" : ""));
        EXPECT_EQ(Describe(DecodeKeys(c.codes, c.utf8, c.metaKey)), c.keys);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(TerminalKeys, DecoderHoldsOnlyWhatMayGoOn) {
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
    decoder.Feed('x');
    EXPECT_FALSE(decoder.Waiting());
    EXPECT_TRUE(decoder.HasKey());
}

TEST(TerminalKeys, EscapeDelayIsTheUsersWhenItIsANumber) {
    const std::vector<std::pair<const char*, int>> cases = {
        {nullptr, EscapeDelayMs}, {"", EscapeDelayMs}, {"abc", EscapeDelayMs}, {"-5", EscapeDelayMs},
        {"+5", EscapeDelayMs}, {" 5", EscapeDelayMs}, {"5ms", EscapeDelayMs}, {"0", 0}, {"10", 10},
        {"250", 250}, {"99999999999999999999", 60000},
    };
    for (const auto& [value, ms] : cases)
        EXPECT_EQ(EscapeDelayOf(value), ms) << (value != nullptr ? value : "(not set)");
}

}
}
