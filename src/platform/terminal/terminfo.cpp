// The terminal's description, read through ncurses' terminfo functions.

#include "platform/terminal/terminfo.h"

// Turns the terminfo entry ncurses has loaded into a record of strings and flags, and fills in
// numbers when a string is to be sent. AbilitiesOfTerminal builds a fresh record through
// Capability; TakeOutputModes and UseDirectColour then alter that record, so they have to run
// after it. Strings in the record still carry their padding: FormatCapability removes it from what
// it formats, while one sent as it stands must first go through AppendWithoutPadding.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace km3 {

const char* Capability(const char* name) {
    // tigetstr gives -1 cast to a pointer for a name that is no string capability, and null for
    // one that is absent; both become nullptr here.
    const char* value = tigetstr(name);
    return (value == nullptr || value == reinterpret_cast<const char*>(-1)) ? nullptr : value;
}

void AppendWithoutPadding(std::string_view text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            size_t end = text.find('>', i);
            // A "$<" that is never closed is kept as ordinary text. Otherwise i lands on the '>'
            // and the loop steps past it, so "ab$<5>c" gives "abc".
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
}

std::string FormatCapability(const std::string& format, int a) {
    std::string out;
    if (!format.empty())
        if (const char* text = tiparm(format.c_str(), a))
            AppendWithoutPadding(text, out);
    return out;
}

std::string FormatCapability(const std::string& format, int a, int b) {
    std::string out;
    if (!format.empty())
        if (const char* text = tiparm(format.c_str(), a, b))
            AppendWithoutPadding(text, out);
    return out;
}

TerminalAbilities AbilitiesOfTerminal() {
    auto text = [](const char* name) {
        const char* value = Capability(name);
        return std::string(value != nullptr ? value : "");
    };
    TerminalAbilities abilities;
    abilities.MoveTo = text("cup");
    abilities.ToColumn = text("hpa");
    abilities.ToRow = text("vpa");
    abilities.Up = text("cuu");
    abilities.Down = text("cud");
    abilities.Right = text("cuf");
    abilities.Left = text("cub");
    abilities.Up1 = text("cuu1");
    abilities.Down1 = text("cud1");
    abilities.Right1 = text("cuf1");
    abilities.Left1 = text("cub1");
    abilities.Return = text("cr");
    abilities.Repeat = text("rep");
    abilities.EraseChars = text("ech");
    abilities.InsertChars = text("ich");
    abilities.DeleteChars = text("dch");
    abilities.InsertChar1 = text("ich1");
    abilities.DeleteChar1 = text("dch1");
    abilities.ClearScreen = text("clear");
    abilities.ScrollRegion = text("csr");
    // tigetflag returns -1 for a name that is no flag, so a test for nonzero would be wrong.
    abilities.BackColourErase = tigetflag("bce") > 0;
    abilities.Normal = text("sgr0");
    abilities.Bold = text("bold");
    abilities.Blink = text("blink");
    abilities.Reverse = text("rev");
    abilities.Underline = text("smul");
    abilities.Foreground = text("setaf");
    abilities.Background = text("setab");
    abilities.CursorNormal = text("cnorm");
    abilities.CursorInvisible = text("civis");
    abilities.Bell = Capability("bel") != nullptr ? text("bel") : text("flash");
    return abilities;
}

void TakeOutputModes(TerminalAbilities& abilities, tcflag_t outputModes) {
    // Without OPOST the other output flags have no effect, so the record stays untouched.
    if ((outputModes & OPOST) == 0)
        return;
    abilities.NewlineReturns = (outputModes & ONLCR) != 0;
    // Carriage returns turned into line feeds, or dropped where the line
    // discipline believes the cursor is in the first column, cannot be used.
    if ((outputModes & (OCRNL | ONOCR)) != 0) {
        abilities.Return.clear();
        if (abilities.Down1.find('\n') != std::string::npos)
            abilities.Down1.clear();
    }
}

void UseDirectColour(TerminalAbilities& abilities) {
    // For 0x123456 this yields "2;18;52;86m". Red is divided but not masked, so a colour above
    // 0xFFFFFF would give a red over 255.
    const std::string rgb = "2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";
    abilities.Foreground = "\x1b[38;" + rgb;
    abilities.Background = "\x1b[48;" + rgb;
}

}
