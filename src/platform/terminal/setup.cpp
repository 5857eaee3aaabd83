// Taking the terminal over with ncursesw, and giving it back.

#include "platform/terminal/setup.h"

#include "platform/pc/programend.h"
#include "platform/terminal/keydecoder.h"
#include "platform/terminal/signals.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace km3 {

namespace {

constexpr int TerminalFd = STDOUT_FILENO;   // ncurses sets the modes on its output

SCREEN* Screen = nullptr;
WINDOW* Input = nullptr;            // keys are read through it; it is never drawn
termios SavedModes;                 // the terminal's modes before ncurses started
bool ModesSaved = false;
bool MetaBitTurnedOff = false;      // the terminal was asked to send Alt as Esc and the key

bool IsUtf8Codeset(std::string_view codeset) {
    std::string name;
    for (char c : codeset)
        if (c != '-' && c != '_')
            name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF8";
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Ctrl-S and Ctrl-Q are keys of the program, not flow control; Ctrl-V and Ctrl-O
// must not be taken by the line discipline either. The signal keys stay.
void TurnOffFlowControl() {
    termios modes;
    if (tcgetattr(TerminalFd, &modes) != 0)
        return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    modes.c_lflag |= ISIG;
    tcsetattr(TerminalFd, TCSANOW, &modes);
}

// Starting the colours sends the terminal's own pair; they are started only where
// they will be used.
DisplayModel StartColours(bool mono) {
    bool noColourAsked = IsSet("NO_COLOR");
    int colours = 0;
    if (!mono && !noColourAsked && has_colors() && start_color() != ERR && COLOR_PAIRS >= 2)
        colours = COLORS;
    return ChooseModel(mono, noColourAsked, colours, AnnouncesDirectColour(std::getenv("COLORTERM")));
}

// What a fault handler sends: attributes off, cursor on, keypad off, the meta key
// as it was left before, screen back.
std::string ResetBytes() {
    std::string reset;
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", MetaBitTurnedOff ? "smm" : "", "rmcup"})
        if (const char* value = *name != '\0' ? Capability(name) : nullptr)
            AppendWithoutPadding(value, reset);
    return reset;
}

// Mended: xterm's Alt sets the key's eighth bit unless told otherwise, and in a
// UTF-8 locale it sends Alt+3 as the character U+00B3, which cannot be told from a
// typed character; Esc and a digit, which stand for the function keys, then never
// came. Where the description says how (rmm), the terminal is asked to send Alt as
// Esc and the key, at the start and again after Ctrl-Z; as it is given back, its
// meta key sets the eighth bit again, the state that ncurses' meta mode has always
// left it in.
void SendAltAsEscape(bool metaKey) {
    const char* metaOff = Capability("rmm");
    MetaBitTurnedOff = metaKey && metaOff != nullptr && Capability("smm") != nullptr;
    if (MetaBitTurnedOff)
        putp(metaOff);
}

// What the terminal's description and the line discipline's output modes allow.
TerminalAbilities ReadAbilities() {
    TerminalAbilities abilities = AbilitiesOfTerminal();
    termios modes;
    if (tcgetattr(TerminalFd, &modes) == 0)
        TakeOutputModes(abilities, modes.c_oflag);
    return abilities;
}

}   // namespace

TerminalStart StartTerminal(bool mono) {
    if (isatty(STDIN_FILENO) == 0 || isatty(TerminalFd) == 0) {
        HoldMessage("km3: standard input and output are not a terminal; to run without one, give a key "
                    "script with --keys=FILE (see km3 --help)");
        EndProgram(0, 1);
    }
    ModesSaved = tcgetattr(TerminalFd, &SavedModes) == 0;
    // Only the character type: number formats and the rest stay as the program expects.
    std::setlocale(LC_CTYPE, "");
    TerminalStart start;
    start.Utf8 = IsUtf8Codeset(nl_langinfo(CODESET));
    // For a value it cannot read ncurses would keep its own long delay.
    int escapeDelay = EscapeDelayOf(std::getenv("ESCDELAY"));

    Screen = newterm(nullptr, stdout, stdin);
    if (Screen == nullptr) {
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0')
            HoldMessage("km3: TERM is not set; set it to your terminal's type, for example TERM=xterm-256color");
        else
            HoldMessage("km3: cannot use the terminal type \"" + std::string(term) +
                        "\" (no terminfo entry for it; set TERM to your terminal's type)");
        EndProgram(0, 1);
    }
    set_term(Screen);
    // A terminal that cannot place its cursor cannot show the PC screen.
    if (Capability("cup") == nullptr) {
        endwin();
        delscreen(Screen);
        Screen = nullptr;
        if (ModesSaved)
            tcsetattr(TerminalFd, TCSADRAIN, &SavedModes);
        const char* term = std::getenv("TERM");
        HoldMessage("km3: the terminal type \"" + std::string(term != nullptr ? term : "") +
                    "\" cannot place the cursor; km3 needs one such as xterm-256color");
        EndProgram(0, 1);
    }
    set_escdelay(escapeDelay);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // wgetch refreshes the window it reads from, unless that is a pad.
    Input = newpad(1, 1);
    keypad(Input, TRUE);
    // No bit of what comes in is stripped: UTF-8 needs all eight.
    meta(Input, TRUE);
    start.MetaKey = tigetflag("km") > 0;
    SendAltAsEscape(start.MetaKey);
    wtimeout(Input, 0);   // the console waits for input itself
    TurnOffFlowControl();
    def_prog_mode();   // so that ncurses puts these modes back after Ctrl-Z
    start.Model = StartColours(mono);
    // The cursor stays hidden until a screen shows it; this also sends what ncurses
    // has kept back of its set-up, before the console writes anything.
    curs_set(0);
    PrepareFaultRestore(ResetBytes(), ModesSaved ? &SavedModes : nullptr);
    InstallTerminalHandlers();
    HoldSignals();
    start.Abilities = ReadAbilities();
    // Direct colour announced by COLORTERM, where the description knows only a palette.
    if (start.Model == DisplayModel::Direct && COLORS < 0x1000000)
        UseDirectColour(start.Abilities);
    return start;
}

void StopTerminal() {
    curs_set(1);
    if (MetaBitTurnedOff)
        if (const char* metaOn = Capability("smm"))
            putp(metaOn);
    MetaBitTurnedOff = false;
    delwin(Input);
    Input = nullptr;
    endwin();
    delscreen(Screen);
    Screen = nullptr;
    RemoveTerminalHandlers();
    ReleaseSignals();
    // endwin gives back the modes ncurses found; these are the same, saved before it.
    if (ModesSaved)
        tcsetattr(TerminalFd, TCSADRAIN, &SavedModes);
}

int ReadTerminalCode() {
    int code = wgetch(Input);
    return code == ERR ? NoCode : code;
}

std::string AltAsEscapeAgain() {
    std::string bytes;
    if (MetaBitTurnedOff)
        if (const char* metaOff = Capability("rmm"))
            AppendWithoutPadding(metaOff, bytes);
    return bytes;
}

TerminalSize SizeOfTerminal() {
    return TerminalSize{getmaxy(stdscr), getmaxx(stdscr)};
}

}
