// The terminal console.
//
// Keys come through ncurses with the keypad on, so whatever the terminfo entry
// knows (function keys, cursor keys, their shifted forms) arrives as one code.
// Many terminal emulators keep F1, F10 or F11 for themselves, so Esc (or Alt, which
// sends Esc first) followed by a digit also gives F1 ... F10. ncurses has already
// waited ESCDELAY after an Esc to see whether a sequence follows; the digit therefore
// counts only when it is there at once, and a lone Esc answers after that short delay.
// Escape sequences that terminfo does not know (a modified key of a newer terminal)
// are swallowed whole instead of arriving as Esc and a handful of letters.
//
// Colours: a terminal with sixteen colours gets the PC colours in ANSI order (the PC
// counts blue as 1, ANSI counts red as 1), one with eight gets intensity as bold, and
// one with direct colour gets the PC's palette itself. The terminal's palette is never
// redefined: nothing could promise to put it back as it was.
//
// The 640 x 200 picture of the two-colour mode is drawn in the 80 x 25 cells, one
// cell for 8 x 8 pixels: as braille patterns (160 x 100 dots) in the colour of lit
// pixels on black, or as "#" where the locale is not UTF-8. The program switches
// back to text almost at once, so the terminal keeps the picture up for a moment.

#include "platform/terminalconsole.h"

#include "platform/cp437.h"
#include "platform/terminalupdate.h"
#include "platform/graphics.h"
#include "platform/machine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <clocale>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace km3 {

namespace {

// The PC's text palette as 0xRRGGBB.
constexpr std::array<int, 16> PcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// PC colour (low three bits) to ANSI colour.
constexpr std::array<int, 8> AnsiOrder = {0, 4, 2, 6, 1, 5, 3, 7};

int Lightness(int pcColour) {
    int rgb = PcPalette.at(pcColour);
    return 299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF);
}

constexpr int EscapeDelayMs = 25;   // unless the user's ESCDELAY says otherwise
constexpr int DisplayFrameMs = 16;  // how often a display shows a new picture, about
constexpr int TerminalFd = STDOUT_FILENO;   // ncurses sets the modes on its output

// ---- What a fault handler needs, prepared while it is safe to do so ----

termios SavedModes;                 // the terminal's modes before ncurses started
bool ModesSaved = false;
std::array<char, 512> ResetBytes;   // attributes off, cursor on, keypad off, screen back
size_t ResetLength = 0;
volatile sig_atomic_t Continued = 0;   // set on SIGCONT: the screen must be drawn anew

constexpr std::array<int, 6> FaultSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
std::array<struct sigaction, FaultSignals.size()> OldFaultActions;
std::array<bool, FaultSignals.size()> FaultHandled{};
struct sigaction OldContinueAction;

void RestoreTerminalOnFault(int signal) {
    if (ResetLength > 0 && write(TerminalFd, ResetBytes.data(), ResetLength) < 0) {
        // Nothing more can be done from here.
    }
    if (ModesSaved)
        tcsetattr(TerminalFd, TCSANOW, &SavedModes);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void NoteContinue(int) {
    Continued = 1;
}

// Appends a terminfo string without its padding ("$<5>"), which only tputs understands.
void AppendCapability(const char* name, std::string& out) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1))
        return;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            if (const char* end = std::strchr(p, '>')) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
}

void PrepareResetBytes() {
    std::string reset;
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"})
        AppendCapability(name, reset);
    ResetLength = std::min(reset.size(), ResetBytes.size());
    std::memcpy(ResetBytes.data(), reset.data(), ResetLength);
}

void InstallHandlers() {
    struct sigaction fault {};
    fault.sa_handler = RestoreTerminalOnFault;
    sigemptyset(&fault.sa_mask);
    fault.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (size_t i = 0; i < FaultSignals.size(); ++i) {
        sigaction(FaultSignals[i], nullptr, &OldFaultActions[i]);
        // Ctrl-\ is left to whoever took it; by default it dumps core like a fault.
        if (FaultSignals[i] == SIGQUIT && OldFaultActions[i].sa_handler != SIG_DFL)
            continue;
        FaultHandled[i] = sigaction(FaultSignals[i], &fault, nullptr) == 0;
    }
    struct sigaction resume {};
    resume.sa_handler = NoteContinue;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &resume, &OldContinueAction);
}

void RemoveHandlers() {
    for (size_t i = 0; i < FaultSignals.size(); ++i) {
        if (FaultHandled[i])
            sigaction(FaultSignals[i], &OldFaultActions[i], nullptr);
        FaultHandled[i] = false;
    }
    sigaction(SIGCONT, &OldContinueAction, nullptr);
}

bool IsUtf8Codeset(std::string_view codeset) {
    std::string name;
    for (char c : codeset)
        if (c != '-' && c != '_')
            name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name == "UTF8";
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

DisplayModel ChooseModel(bool mono) {
    if (mono)
        return DisplayModel::Mono;
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && *noColour != '\0')
        return DisplayModel::NoColour;
    if (!has_colors() || start_color() == ERR || COLOR_PAIRS < 2)
        return DisplayModel::NoColour;
    if (COLORS >= 0x1000000)
        return DisplayModel::Direct;
    if (COLORS >= 16)
        return DisplayModel::Sixteen;
    if (COLORS >= 8)
        return DisplayModel::Eight;
    return DisplayModel::NoColour;
}

// The PC's extended key for ncurses' function key n. terminfo counts the shifted
// keys on from F13, the control ones from F25 and the alt ones from F49, twelve each.
std::optional<uint8_t> FunctionKeyScan(int n) {
    if (n < 1 || n > 60)
        return std::nullopt;
    // For each group of twelve: the scan code of F1 and of F11; 0 when the PC has none.
    static constexpr std::array<std::pair<int, int>, 5> Firsts = {{
        {59, 133},   // plain
        {84, 135},   // shift
        {94, 137},   // control
        {0, 0},      // control and shift
        {104, 139},  // alt
    }};
    auto [first, eleventh] = Firsts.at(static_cast<size_t>((n - 1) / 12));
    int index = (n - 1) % 12;
    if (first == 0)
        return std::nullopt;
    return static_cast<uint8_t>(index < 10 ? first + index : eleventh + index - 10);
}

std::optional<uint8_t> KeypadScan(int code) {
    static const std::array<std::pair<int, uint8_t>, 26> Keys = {{
        {KEY_UP, 72},     {KEY_DOWN, 80},   {KEY_LEFT, 75},   {KEY_RIGHT, 77},
        {KEY_HOME, 71},   {KEY_END, 79},    {KEY_PPAGE, 73},  {KEY_NPAGE, 81},
        {KEY_IC, 82},     {KEY_DC, 83},     {KEY_A1, 71},     {KEY_A3, 73},
        {KEY_B2, 76},     {KEY_C1, 79},     {KEY_C3, 81},     {KEY_BTAB, 15},
        // A PC's shifted cursor keys give the plain ones.
        {KEY_SR, 72},     {KEY_SF, 80},     {KEY_SLEFT, 75},  {KEY_SRIGHT, 77},
        {KEY_SHOME, 71},  {KEY_SEND, 79},   {KEY_SPREVIOUS, 73}, {KEY_SNEXT, 81},
        {KEY_SIC, 82},    {KEY_SDC, 83},
    }};
    for (const auto& [curses, scan] : Keys)
        if (curses == code)
            return scan;
    if (code > KEY_F0 && code <= KEY_F(63))
        return FunctionKeyScan(code - KEY_F0);
    return std::nullopt;
}

size_t Utf8Length(uint8_t lead) {
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// ---- The console ----

class TerminalConsole;
TerminalConsole* Live = nullptr;   // the terminal console in use, if any

// The signals that must end a sleep (the program's own, a change of the terminal's
// size, a resumed program) are held back while the console runs and let in only
// while it sleeps: whatever the console looked at before it went to sleep cannot
// change unseen between the look and the sleep.
sigset_t SignalsBefore;             // the mask the console found
bool SignalsHeld = false;

void HoldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT})
        sigaddset(&held, signal);
    SignalsHeld = pthread_sigmask(SIG_BLOCK, &held, &SignalsBefore) == 0;
}

void ReleaseSignals() {
    if (SignalsHeld)
        pthread_sigmask(SIG_SETMASK, &SignalsBefore, nullptr);
    SignalsHeld = false;
}

// Until the input has something, a signal comes or the time has passed.
void Sleep(pollfd* input, std::optional<std::chrono::steady_clock::duration> limit) {
    timespec time{};
    if (limit) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*limit).count();
        time.tv_sec = static_cast<time_t>(ns / 1000000000);
        time.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    ppoll(input, input != nullptr ? 1 : 0, limit ? &time : nullptr, SignalsHeld ? &SignalsBefore : nullptr);
}

class TerminalConsole final : public Console {
public:
    TerminalConsole(SCREEN* screen, DisplayModel model, bool utf8, TerminalAbilities abilities)
        : Screen(screen), Model(model), Utf8(utf8), Decoder(utf8), Writer(std::move(abilities)) {
        for (int code = 0; code < 256; ++code)
            Glyphs[static_cast<size_t>(code)] = utf8 ? Cp437ToUnicode(static_cast<uint8_t>(code))
                                                     : static_cast<char32_t>(AsciiStandIn(static_cast<uint8_t>(code)));
        Live = this;
    }
    ~TerminalConsole() override {
        if (!Finished)
            Restore();
    }

    void HoldPicture(const VideoView& view) {
        Present(view);
        if (NoticeShown || !PictureSince)
            return;
        auto end = *PictureSince + std::chrono::milliseconds(PictureShowMs);
        for (;;) {
            CheckSignal();
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return;
            // The key that ends the showing early was meant for the picture only.
            if (NextKey(static_cast<int>(left)))
                return;
            if (Continued != 0)
                Present(view);
        }
    }

    Key WaitKey(const VideoView& view) override {
        Present(view);
        for (;;) {
            if (auto key = NextKey(-1))
                return *key;
            if (Continued != 0)
                Present(view);
        }
    }

    std::optional<Key> PollKey(const VideoView& view) override {
        Present(view);
        return NextKey(0);
    }

    void Wait(const VideoView& view, int ms) override {
        Present(view);
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            CheckSignal();
            auto left = end - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                return;
            if (PendingSignal() == 0 && Continued == 0)
                Sleep(nullptr, left);
            if (Continued != 0)
                Present(view);
        }
    }

    // A display shows a new picture about every 16 ms, so most frames that follow
    // each other faster would never be seen: such a frame is folded into the one
    // after it, which then stays up for both. The animation takes as long as before;
    // the terminal gets half the frames and the program wakes half as often.
    void ShowFrame(const VideoView& view, int ms) override {
        int folded = FoldedMs + std::max(ms, 0);
        if (folded < DisplayFrameMs) {
            FoldedMs = folded;
            return;
        }
        Wait(view, folded);
    }

    void Bell() override {
        beep();
    }

    void Finish(const VideoView& view, bool bySignal) override {
        if (Finished)
            return;
        // Without an alternate screen (the Linux console) the last screen stays up,
        // as the PC left it; after a signal nothing more is drawn.
        if (!bySignal)
            Present(view);
        Restore();
    }

private:
    void CheckSignal() {
        if (int signal = PendingSignal(); signal != 0)
            EndBySignal(signal);
    }

    // The next key, waiting up to waitMs for its first code (-1: as long as it takes).
    std::optional<Key> NextKey(int waitMs) {
        for (;;) {
            while (!Decoder.HasKey()) {
                CheckSignal();
                int code = ReadCode(waitMs);
                if (code == NoCode)
                    return std::nullopt;
                Decoder.Feed(code);
                while (Decoder.Waiting())
                    Decoder.Feed(ReadCode(0));
            }
            Key key = Decoder.TakeKey();
            // Keys typed blind, while the notice hides the screen, are dropped.
            if (!NoticeShown)
                return key;
        }
    }

    // A code that is there now or comes within waitMs (-1: no limit), or NoCode
    // when the time passed, a signal came or the terminal's size changed.
    int ReadCode(int waitMs) {
        // What ncurses has read ahead never shows in the poll: it is asked first.
        int code = wgetch(stdscr);
        if (code == ERR && waitMs != 0 && PendingSignal() == 0 && Continued == 0) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (waitMs < 0)
                Sleep(&input, std::nullopt);
            else
                Sleep(&input, std::chrono::milliseconds(waitMs));
            code = wgetch(stdscr);
            // The terminal has gone (its input ended): as when it hangs up.
            if (code == ERR && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                EndBySignal(SIGHUP);
        }
        if (code == KEY_RESIZE) {
            DrawnValid = false;
            if (Shown != nullptr)
                Present(*Shown);
            return NoCode;
        }
        return code == ERR ? NoCode : code;
    }

    void Present(const VideoView& view);
    void ShowNotice(int lines, int cols);
    void DrawCell(int y, int x, char32_t glyph, const CellLook& look);
    void SendOut(const std::string& out);
    void HandBackToCurses();
    void ShowCursor(bool shown);
    int PairFor(int foreground, int background);
    void Restore();

    SCREEN* Screen;
    DisplayModel Model;                 // of the colour modes
    bool Utf8;
    KeyDecoder Decoder;
    bool Finished = false;

    // What the terminal shows now.
    const VideoView* Shown = nullptr;   // the view of the call in progress, for a resize
    std::array<ShownCell, ScreenBytes / 2> Wanted{};   // the cells of the screen being presented
    std::array<uint8_t, ScreenBytes> TextCopy{};       // the screen memory they were made of
    bool TextCopied = false;
    std::string Output;                 // the changes of an update, sent in one write
    UpdateWriter Writer;                // what the terminal shows, and the updates to it
    LookTable Looks{};                  // of the attributes in DrawnModel
    std::array<char32_t, 256> Glyphs{}; // of the PC's characters on this terminal
    std::optional<std::chrono::steady_clock::time_point> PictureSince;   // when the picture was drawn
    bool DrawnValid = false;            // false: everything is drawn anew
    int DrawnLines = -1;
    int DrawnCols = -1;
    int DrawnBorder = -1;
    DisplayModel DrawnModel = DisplayModel::NoColour;
    int CursorVisibility = -1;          // as last given to curs_set; -1 before the first
    bool NoticeShown = false;           // the "too small" notice stands instead of the screen
    int FoldedMs = 0;                   // the time of animation frames not shown yet

    std::map<std::pair<int, int>, int> Pairs;   // (foreground, background) to colour pair
    int NextPair = 1;
};

void TerminalConsole::Present(const VideoView& view) {
    Shown = &view;
    FoldedMs = 0;
    if (Continued != 0) {
        Continued = 0;
        DrawnValid = false;
    }
    int lines = getmaxy(stdscr);
    int cols = getmaxx(stdscr);
    ScreenPlace place = PlaceScreen(lines, cols);
    if (!place.Fits) {
        ShowNotice(lines, cols);
        return;
    }
    // The monochrome text mode looks monochrome whatever the terminal could do.
    DisplayModel model = view.Mode == 7 ? DisplayModel::Mono : Model;
    bool full = !DrawnValid || NoticeShown || lines != DrawnLines || cols != DrawnCols ||
                view.Border != DrawnBorder || model != DrawnModel;
    Output.clear();
    // A new border colour alone: the terminal is cleared in it, and the cells are
    // written again below as any change.
    if (full && DrawnValid && !NoticeShown && lines == DrawnLines && cols == DrawnCols && model == DrawnModel) {
        CellLook border;
        border.Background = TerminalColour(view.Border & 0x0F, model);
        border.Foreground = border.Background;
        if (Writer.Clear(border, Output)) {
            full = false;
            DrawnBorder = view.Border;
        }
    }
    if (full) {
        HandBackToCurses();
        // Around the PC screen lies its border, in the border colour where colours exist.
        int border = TerminalColour(view.Border & 0x0F, model);
        int pair = border >= 0 ? PairFor(border, border) : 0;
        cchar_t blank;
        const wchar_t space[] = {L' ', L'\0'};
        setcchar(&blank, space, A_NORMAL, static_cast<short>(pair), &pair);
        wbkgrndset(stdscr, &blank);
        werase(stdscr);
        clearok(curscr, TRUE);
        NoticeShown = false;
        DrawnLines = lines;
        DrawnCols = cols;
        DrawnBorder = view.Border;
        DrawnModel = model;
    }
    if (full)
        Looks = LooksOf(model);
    bool picture = view.Mode == 6 && view.Graphics != nullptr;
    bool text = !picture && view.Text != nullptr;
    // Lit pixels on black; a foreground of 0 leaves the picture invisible, as on the PC.
    auto pictureAttr = static_cast<uint8_t>(view.GraphicsForeground & 0x0F);
    bool changed = false;
    bool unchangedRows = text && !full && TextCopied;
    uint32_t changedRows = 0;   // bit r: row r may differ from what was presented last
    for (size_t cell = 0; cell < Wanted.size(); ++cell) {
        // A row of screen memory as it was last time is the same row of cells.
        if (cell % ScreenCols == 0) {
            if (unchangedRows &&
                std::memcmp(view.Text + 2 * cell, TextCopy.data() + 2 * cell, 2 * ScreenCols) == 0) {
                cell += ScreenCols - 1;
                continue;
            }
            changedRows |= 1u << (cell / ScreenCols);
        }
        ShownCell wanted;
        if (text) {
            wanted.Attr = view.Text[2 * cell + 1];
            wanted.Glyph = Glyphs[view.Text[2 * cell]];
        } else if (picture) {
            int col = static_cast<int>(cell) % ScreenCols;
            int row = static_cast<int>(cell) / ScreenCols;
            wanted.Attr = pictureAttr;
            wanted.Glyph = PictureGlyph(view.Graphics, col + 1, row + 1, Utf8);
        }
        changed = changed || !(wanted == Wanted[cell]);
        Wanted[cell] = wanted;
    }
    DrawnValid = true;
    TextCopied = text;
    if (text)
        for (int row = 0; row < ScreenRows; ++row)
            if ((changedRows >> row & 1u) != 0)
                std::memcpy(TextCopy.data() + 2 * ScreenCols * row, view.Text + 2 * ScreenCols * row, 2 * ScreenCols);
    if (!picture)
        PictureSince.reset();
    else if (full || changed || !PictureSince)
        PictureSince = std::chrono::steady_clock::now();

    bool cursorShown = text && ((view.CursorShape >> 8) & 0x20) == 0;
    int cursorY = place.Top + std::clamp(view.CursorRow, 1, ScreenRows) - 1;
    int cursorX = place.Left + std::clamp(view.CursorCol, 1, ScreenCols) - 1;
    ShowCursor(cursorShown);
    if (full) {
        for (size_t cell = 0; cell < Wanted.size(); ++cell)
            DrawCell(place.Top + static_cast<int>(cell) / ScreenCols, place.Left + static_cast<int>(cell) % ScreenCols,
                     Wanted[cell].Glyph, Looks[Wanted[cell].Attr]);
        if (cursorShown)
            wmove(stdscr, cursorY, cursorX);
        wrefresh(stdscr);
        // ncurses ends its updates with the attributes back to normal.
        Writer.Drawn(lines, cols, place.Top, place.Left, Wanted.data(), CellLook{});
        return;
    }
    Writer.Update(Wanted.data(), Looks, Output, changedRows);
    if (cursorShown)
        Writer.MoveCursor(cursorY, cursorX, Output);
    SendOut(Output);
}

// The cells of an update go straight to the terminal: ncurses would end every update
// with a full reset of the attributes and, on some versions, flush its output after
// every cursor move, which multiplies the bytes and the writes of a small change.
// A full repaint still goes through ncurses, which then knows the screen again.

// A capability of the terminal's description; nullptr when it has none.
const char* Capability(const char* name) {
    char* value = tigetstr(name);
    return (value == nullptr || value == reinterpret_cast<char*>(-1)) ? nullptr : value;
}

void TerminalConsole::SendOut(const std::string& out) {
    if (out.empty())
        return;
    std::fflush(stdout);
    size_t done = 0;
    while (done < out.size()) {
        ssize_t put = write(TerminalFd, out.data() + done, out.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
}

// Before ncurses draws again: the terminal's attributes back to normal, as ncurses
// believes them after its own updates.
void TerminalConsole::HandBackToCurses() {
    if (Writer.Look() && !(*Writer.Look() == CellLook{})) {
        std::string reset;
        if (const char* normal = Capability("sgr0"))
            AppendWithoutPadding(normal, reset);
        SendOut(reset);
    }
    Writer.Forget();
}

void TerminalConsole::ShowNotice(int lines, int cols) {
    if (NoticeShown && lines == DrawnLines && cols == DrawnCols)
        return;
    HandBackToCurses();
    NoticeShown = true;
    DrawnValid = false;
    DrawnLines = lines;
    DrawnCols = cols;
    cchar_t blank;
    const wchar_t space[] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, 0, nullptr);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
    std::string size =
        "(this one has " + std::to_string(cols) + " x " + std::to_string(lines) + ")";
    const std::array<std::string, 2> notice = {"km3 needs a terminal of at least 80 x 25", size};
    for (size_t i = 0; i < notice.size(); ++i) {
        int width = std::min(static_cast<int>(notice[i].size()), cols);
        int y = std::max(0, lines / 2 - 1) + static_cast<int>(i);
        if (y < lines)
            mvwaddnstr(stdscr, y, (cols - width) / 2, notice[i].c_str(), width);
    }
    ShowCursor(false);
    clearok(curscr, TRUE);
    wrefresh(stdscr);
}

void TerminalConsole::DrawCell(int y, int x, char32_t glyph, const CellLook& look) {
    wchar_t shown[] = {L' ', L'\0'};
    if (!look.Invisible)
        shown[0] = static_cast<wchar_t>(glyph);
    attr_t attrs = A_NORMAL;
    if (look.Bold)
        attrs |= A_BOLD;
    if (look.Blink)
        attrs |= A_BLINK;
    if (look.Reverse)
        attrs |= A_REVERSE;
    if (look.Underline)
        attrs |= A_UNDERLINE;
    int pair = look.Foreground >= 0 ? PairFor(look.Foreground, look.Background) : 0;
    cchar_t cell;
    setcchar(&cell, shown, attrs, static_cast<short>(pair), &pair);
    // The terminal's last cell cannot be written without scrolling; ncurses still
    // puts the character there and only reports that the cursor could not move on.
    mvwadd_wch(stdscr, y, x, &cell);
}

void TerminalConsole::ShowCursor(bool shown) {
    int wanted = shown ? 1 : 0;
    if (wanted == CursorVisibility)
        return;
    curs_set(wanted);
    CursorVisibility = wanted;
}

// Pairs are made as the screen needs them; a screen seldom uses more than a dozen.
// When the terminal has no pair left the cell goes without colour.
int TerminalConsole::PairFor(int foreground, int background) {
    auto key = std::make_pair(foreground, background);
    if (auto found = Pairs.find(key); found != Pairs.end())
        return found->second;
    int pair = 0;
    if (NextPair < COLOR_PAIRS && init_extended_pair(NextPair, foreground, background) != ERR)
        pair = NextPair++;
    Pairs.emplace(key, pair);
    return pair;
}

void TerminalConsole::Restore() {
    HandBackToCurses();
    Finished = true;
    if (Live == this)
        Live = nullptr;
    curs_set(1);
    endwin();
    delscreen(Screen);
    RemoveHandlers();
    ReleaseSignals();
    // endwin gives back the modes ncurses found; these are the same, saved before it.
    if (ModesSaved)
        tcsetattr(TerminalFd, TCSADRAIN, &SavedModes);
}

}   // namespace

// ---- Pure parts ----

char32_t PictureGlyph(const uint8_t* graphics, int col, int row, bool utf8) {
    std::array<uint8_t, 8> lines{};
    for (int k = 0; k < 8; ++k)
        lines[static_cast<size_t>(k)] =
            graphics[GraphicsRowOffset(8 * (row - 1) + k) + static_cast<size_t>(col - 1)];
    if (!utf8) {
        int lit = 0;
        for (uint8_t line : lines)
            lit += std::popcount(line);
        return lit >= 8 ? U'#' : U' ';
    }
    // Braille numbers its dots down the left column 1, 2, 3, 7 and down the right
    // one 4, 5, 6, 8; dot n is bit n - 1 of the pattern.
    static constexpr std::array<std::array<uint8_t, 2>, 4> DotBits = {{
        {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80},
    }};
    uint8_t dots = 0;
    for (size_t dotRow = 0; dotRow < DotBits.size(); ++dotRow) {
        uint8_t both = lines[2 * dotRow] | lines[2 * dotRow + 1];
        if ((both & 0xF0) != 0)
            dots |= DotBits[dotRow][0];
        if ((both & 0x0F) != 0)
            dots |= DotBits[dotRow][1];
    }
    return dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
}

void HoldPictureOnTerminal(const VideoView& view) {
    if (Live != nullptr)
        Live->HoldPicture(view);
}

int TerminalColour(int pcColour, DisplayModel model) {
    int colour = pcColour & 0x0F;
    switch (model) {
    case DisplayModel::Eight:
        return AnsiOrder.at(colour & 7);
    case DisplayModel::Sixteen:
        return AnsiOrder.at(colour & 7) + (colour & 8);
    case DisplayModel::Direct:
        return PcPalette.at(colour);
    case DisplayModel::Mono:
    case DisplayModel::NoColour:
        break;
    }
    return -1;
}

CellLook LookOf(uint8_t attr, DisplayModel model) {
    int foreground = attr & 0x0F;
    int background = (attr >> 4) & 0x07;
    CellLook look;
    look.Blink = (attr & 0x80) != 0;
    switch (model) {
    case DisplayModel::Mono: {
        // The monochrome adapter knows only a few patterns: nothing, underline,
        // reverse and normal, each with or without intensity.
        int ink = attr & 0x07;
        if (ink == 0 && background == 0) {
            look.Invisible = true;
            look.Blink = false;
            return look;
        }
        look.Reverse = background == 7 && ink != 7;
        look.Underline = ink == 1 && !look.Reverse;
        look.Bold = (attr & 0x08) != 0;
        return look;
    }
    case DisplayModel::NoColour:
        if (foreground == background) {
            look.Invisible = true;
            look.Blink = false;
            return look;
        }
        look.Bold = foreground >= 8;
        look.Reverse = Lightness(background) > Lightness(foreground);
        return look;
    case DisplayModel::Eight:
        look.Bold = foreground >= 8;
        [[fallthrough]];
    case DisplayModel::Sixteen:
    case DisplayModel::Direct:
        look.Foreground = TerminalColour(foreground, model);
        look.Background = TerminalColour(background, model);
        return look;
    }
    return look;
}

// The printer's stand-ins, except that blocks and shades show as "#" so that bars
// and shaded areas keep their shape on the screen.
char AsciiStandIn(uint8_t code) {
    if (code >= 32 && code <= 126)
        return static_cast<char>(code);
    switch (code) {
    case 16: case 26: return '>';
    case 17: case 27: return '<';
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 128: return 'C';
    case 129: case 150: case 151: case 163: case 230: return 'u';
    case 130: case 136: case 137: case 138: return 'e';
    case 131: case 132: case 133: case 134: case 160: return 'a';
    case 135: return 'c';
    case 139: case 140: case 141: case 161: return 'i';
    case 142: case 143: return 'A';
    case 144: case 145: case 146: return 'E';
    case 147: case 148: case 149: case 162: return 'o';
    case 152: return 'y';
    case 153: return 'O';
    case 154: return 'U';
    case 164: return 'n';
    case 165: return 'N';
    case 168: return '?';
    case 169: case 170: return '+';
    case 179: case 186: return '|';
    case 196: case 205: return '-';
    case 225: return 'B';
    case 248: return '.';
    case 176: case 177: case 178: case 219: case 220: case 221: case 222: case 223: case 254:
        return '#';
    default:
        break;
    }
    if (code >= 180 && code <= 218)
        return '+';
    return ' ';
}

ScreenPlace PlaceScreen(int lines, int cols) {
    ScreenPlace place;
    place.Fits = lines >= ScreenRows && cols >= ScreenCols;
    if (place.Fits) {
        place.Top = (lines - ScreenRows) / 2;
        place.Left = (cols - ScreenCols) / 2;
    }
    return place;
}

const CursesKeyCodes& CursesKeys() {
    static const CursesKeyCodes codes = {
        KEY_F0, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_PPAGE,
        KEY_NPAGE, KEY_IC, KEY_DC, KEY_ENTER, KEY_BACKSPACE, KEY_BTAB, KEY_RESIZE,
    };
    return codes;
}

void KeyDecoder::Feed(int code) {
    switch (Held) {
    case Holding::Nothing:
        FeedFresh(code);
        return;
    case Holding::Escape:
        Held = Holding::Nothing;
        if (code >= '1' && code <= '9') {
            Put(static_cast<uint8_t>(59 + code - '1'), true);
            return;
        }
        if (code == '0') {
            Put(68, true);
            return;
        }
        if (code == '[' || code == 'O') {
            Held = Holding::EscapeSequence;
            return;
        }
        Put(27, false);
        FeedFresh(code);
        return;
    case Holding::EscapeSequence:
        // Parameters and intermediates, then one final byte.
        if (code >= 0x20 && code <= 0x3F)
            return;
        Held = Holding::Nothing;
        if (code >= 0x40 && code <= 0x7E)
            return;
        FeedFresh(code);
        return;
    case Holding::Character:
        if (code >= 0x80 && code <= 0xBF) {
            Pending += static_cast<char>(code);
            if (Pending.size() < PendingLength)
                return;
            Held = Holding::Nothing;
            size_t pos = 0;
            if (auto glyph = NextUtf8(Pending, pos))
                if (auto pc = UnicodeToCp437(*glyph))
                    Put(*pc, false);
            return;
        }
        // A character cut short is dropped.
        Held = Holding::Nothing;
        FeedFresh(code);
        return;
    }
}

void KeyDecoder::FeedFresh(int code) {
    if (code == NoCode)
        return;
    if (code >= 0 && code <= 0xFF) {
        FeedByte(static_cast<uint8_t>(code));
        return;
    }
    if (code == KEY_ENTER)
        Put(13, false);
    else if (code == KEY_BACKSPACE)
        Put(8, false);
    else if (auto scan = KeypadScan(code))
        Put(*scan, true);
}

void KeyDecoder::FeedByte(uint8_t byte) {
    switch (byte) {
    case 0:   // Ctrl-@, which the PC gives as an extended key
        Put(3, true);
        return;
    case 27:
        Held = Holding::Escape;
        return;
    case '\n':
    case '\r':
        Put(13, false);
        return;
    case 127:
        Put(8, false);
        return;
    default:
        break;
    }
    if (byte < 0x80) {
        Put(byte, false);
        return;
    }
    if (!Utf8) {
        wint_t glyph = std::btowc(byte);
        if (glyph != WEOF)
            if (auto pc = UnicodeToCp437(static_cast<char32_t>(glyph)))
                Put(*pc, false);
        return;
    }
    PendingLength = Utf8Length(byte);
    if (PendingLength == 0)
        return;
    Pending.assign(1, static_cast<char>(byte));
    Held = Holding::Character;
}

Key KeyDecoder::TakeKey() {
    Key key = Keys.front();
    Keys.pop_front();
    return key;
}

std::vector<Key> DecodeKeys(const std::vector<int>& codes, bool utf8) {
    KeyDecoder decoder(utf8);
    std::vector<Key> keys;
    auto drain = [&] {
        while (decoder.HasKey())
            keys.push_back(decoder.TakeKey());
    };
    for (int code : codes) {
        decoder.Feed(code);
        drain();
    }
    decoder.Feed(NoCode);
    drain();
    return keys;
}

// ---- Start ----

namespace {

// What the terminal's description and the line discipline's output modes allow.
TerminalAbilities ReadAbilities() {
    TerminalAbilities abilities = AbilitiesOfTerminal();
    termios modes;
    if (tcgetattr(TerminalFd, &modes) == 0 && (modes.c_oflag & OPOST) != 0) {
        abilities.NewlineReturns = (modes.c_oflag & ONLCR) != 0;
        // Carriage returns turned into line feeds, or dropped where the line
        // discipline believes the cursor is in the first column, cannot be used.
        if ((modes.c_oflag & (OCRNL | ONOCR)) != 0) {
            abilities.Return.clear();
            if (abilities.Down1.find('\n') != std::string::npos)
                abilities.Down1.clear();
        }
    }
    return abilities;
}

}   // namespace

std::unique_ptr<Console> MakeTerminalConsole(bool mono) {
    if (isatty(STDIN_FILENO) == 0 || isatty(TerminalFd) == 0) {
        HoldMessage("km3: standard input and output are not a terminal; to run without one, give a key "
                    "script with --keys=FILE (see km3 --help)");
        EndProgram(0, 1);
    }
    ModesSaved = tcgetattr(TerminalFd, &SavedModes) == 0;
    // Only the character type: number formats and the rest stay as the program expects.
    std::setlocale(LC_CTYPE, "");
    bool utf8 = IsUtf8Codeset(nl_langinfo(CODESET));
    const char* userDelay = std::getenv("ESCDELAY");

    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0')
            HoldMessage("km3: TERM is not set; set it to your terminal's type, for example TERM=xterm-256color");
        else
            HoldMessage("km3: cannot use the terminal type \"" + std::string(term) +
                        "\" (no terminfo entry for it; set TERM to your terminal's type)");
        EndProgram(0, 1);
    }
    set_term(screen);
    // A terminal that cannot place its cursor cannot show the PC screen.
    char* placing = tigetstr("cup");
    if (placing == nullptr || placing == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(screen);
        if (ModesSaved)
            tcsetattr(TerminalFd, TCSADRAIN, &SavedModes);
        const char* term = std::getenv("TERM");
        HoldMessage("km3: the terminal type \"" + std::string(term != nullptr ? term : "") +
                    "\" cannot place the cursor; km3 needs one such as xterm-256color");
        EndProgram(0, 1);
    }
    if (userDelay == nullptr || *userDelay == '\0')
        set_escdelay(EscapeDelayMs);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    wtimeout(stdscr, 0);   // the console waits for input itself
    TurnOffFlowControl();
    def_prog_mode();   // so that ncurses puts these modes back after Ctrl-Z
    DisplayModel model = ChooseModel(mono);
    PrepareResetBytes();
    InstallHandlers();
    HoldSignals();
    return std::make_unique<TerminalConsole>(screen, model, utf8, ReadAbilities());
}

}
