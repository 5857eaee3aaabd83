// The terminal console.
//
// It shows the screen whenever the program waits (for a key, a poll, a delay): the
// cells of the text modes, or the picture of the two-colour mode drawn in them, in
// the middle of the terminal; a notice instead when the terminal is too small. While
// it waits, it sleeps until a key, a signal or the time; Ctrl-Z and a change of size
// draw the screen anew.

#include "platform/terminal/console.h"

#include "platform/machine.h"
#include "platform/terminal/keydecoder.h"
#include "platform/terminal/looks.h"
#include "platform/terminal/picture.h"
#include "platform/terminal/setup.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/update.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <poll.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace km3 {

namespace {

constexpr int DisplayFrameMs = 16;  // how often a display shows a new picture, about
constexpr int TerminalFd = STDOUT_FILENO;

class TerminalConsole final : public Console {
public:
    explicit TerminalConsole(TerminalStart start)
        : Model(start.Model), Utf8(start.Utf8), Decoder(start.Utf8), Writer(std::move(start.Abilities)),
          Glyphs(GlyphsOf(start.Utf8)) {}
    ~TerminalConsole() override {
        if (!Finished)
            Restore();
    }

    void HoldPicture(const VideoView& view) override {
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
            if (Resumed())
                Present(view);
        }
    }

    Key WaitKey(const VideoView& view) override {
        Present(view);
        for (;;) {
            if (auto key = NextKey(-1))
                return *key;
            if (Resumed())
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
            if (PendingSignal() == 0 && !Resumed())
                Sleep(nullptr, left);
            if (Resumed())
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
        int code = ReadTerminalCode();
        if (code == NoCode && waitMs != 0 && PendingSignal() == 0 && !Resumed()) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (waitMs < 0)
                Sleep(&input, std::nullopt);
            else
                Sleep(&input, std::chrono::milliseconds(waitMs));
            code = ReadTerminalCode();
            // The terminal has gone (its input ended): as when it hangs up.
            if (code == NoCode && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                EndBySignal(SIGHUP);
        }
        if (code == CursesKeys().Resize) {
            DrawnValid = false;
            if (Shown != nullptr)
                Present(*Shown);
            return NoCode;
        }
        return code;
    }

    void Present(const VideoView& view);
    void ShowNotice(int lines, int cols);
    void DrawCell(int y, int x, char32_t glyph, const CellLook& look);
    void SendOut(const std::string& out);
    void HandBackToCurses();
    void ShowCursor(bool shown);
    int PairFor(int foreground, int background);
    void Restore();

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
    GlyphTable Glyphs;                  // of the PC's characters on this terminal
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
    if (Resumed()) {
        ResumeSeen();
        DrawnValid = false;
    }
    auto [lines, cols] = SizeOfTerminal();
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
    curs_set(1);
    StopTerminal();
}

}   // namespace

ScreenPlace PlaceScreen(int lines, int cols) {
    ScreenPlace place;
    place.Fits = lines >= ScreenRows && cols >= ScreenCols;
    if (place.Fits) {
        place.Top = (lines - ScreenRows) / 2;
        place.Left = (cols - ScreenCols) / 2;
    }
    return place;
}

std::unique_ptr<Console> MakeTerminalConsole(bool mono) {
    return std::make_unique<TerminalConsole>(StartTerminal(mono));
}

}
