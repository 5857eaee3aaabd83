// The terminal console.
//
// One output path: ncurses only sets the terminal up and reads the keys. It reads
// the description, sets the modes, enters and leaves the full-screen mode and turns
// the keypad on and off, at the start, at the end, and around Ctrl-Z (after which it
// clears the screen that it takes back); it reads the keys through a pad, which it
// never refreshes, so that it never draws by itself. Everything the console draws
// (the terminal blanked in the border colour, the cells, the cursor, the "too small"
// notice, the bell) is written by the UpdateWriter, which alone keeps the record of
// what the terminal shows, and goes out in one write per update. Drawn by ncurses,
// every update would end with a full reset of the attributes and, on some versions,
// a flush after every cursor move, which multiplies the bytes and the writes of a
// small change; and two records of one terminal would have to be kept in step.
//
// The screen is shown whenever the program waits (for a key, a poll, a delay): the
// cells of the text modes, or the picture of the two-colour mode drawn in them, in
// the middle of the terminal. While it waits the console sleeps until a key, a
// signal or the time; Ctrl-Z and a change of size draw the whole terminal anew.

#include "platform/terminal/console.h"

#include "platform/pc/programend.h"
#include "platform/pc/signals.h"
#include "platform/pc/video.h"
#include "platform/terminal/keydecoder.h"
#include "platform/terminal/looks.h"
#include "platform/terminal/picture.h"
#include "platform/terminal/setup.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/update.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace km3 {

namespace {

constexpr int DisplayFrameMs = 16;  // how often a display shows a new picture, about
constexpr int TerminalFd = STDOUT_FILENO;

class TerminalConsole final : public Console {
public:
    explicit TerminalConsole(TerminalStart start)
        : Model(start.Model), Utf8(start.Utf8), Decoder(start.Utf8, start.MetaKey), Writer(std::move(start.Abilities), start.Utf8),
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

    void Bell(int) override {
        Output.clear();
        Writer.Ring(Output);
        SendOut(Output);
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
                // The rest of a character may come a moment after its first byte,
                // which alone would be a meta key.
                while (Decoder.Waiting())
                    Decoder.Feed(ReadCode(Decoder.InCharacter() ? EscapeDelayMs : 0));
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
    bool LastRowInUse(const VideoView& view, bool picture, bool text, bool cursorShown) const;
    void ShowNotice(int lines, int cols);
    void SendOut(const std::string& out);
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
    int DrawnTop = 0;
    int DrawnBorder = -1;
    DisplayModel DrawnModel = DisplayModel::NoColour;
    bool NoticeShown = false;           // the "too small" notice stands instead of the screen
    int FoldedMs = 0;                   // the time of animation frames not shown yet
};

void TerminalConsole::Present(const VideoView& view) {
    Shown = &view;
    FoldedMs = 0;
    if (Resumed()) {
        // ncurses gave the terminal back and took it again: nothing on it is known.
        ResumeSeen();
        Writer.Forget();
        DrawnValid = false;
        SendOut(AltAsEscapeAgain());
    }
    bool picture = view.Mode == 6 && view.Graphics != nullptr;
    bool text = !picture && view.Text != nullptr;
    bool cursorShown = text && ((view.CursorShape >> 8) & 0x20) == 0;
    auto [lines, cols] = SizeOfTerminal();
    ScreenPlace place = PlaceScreen(lines, cols, LastRowInUse(view, picture, text, cursorShown));
    if (!place.Fits) {
        ShowNotice(lines, cols);
        return;
    }
    int cursorRow = std::clamp(view.CursorRow, 1, ScreenRows);
    cursorShown = cursorShown && place.Top + cursorRow - 1 >= 0 && place.Top + cursorRow - 1 < lines;
    // The monochrome text mode looks monochrome whatever the terminal could do.
    DisplayModel model = view.Mode == 7 ? DisplayModel::Mono : Model;
    bool full = !DrawnValid || NoticeShown || lines != DrawnLines || cols != DrawnCols ||
                place.Top != DrawnTop || view.Border != DrawnBorder || model != DrawnModel;
    Output.clear();
    Writer.ShowCursor(cursorShown, Output);
    if (full) {
        // Around the PC screen lies its border, in the border colour where colours exist.
        CellLook border;
        border.Background = TerminalColour(view.Border & 0x0F, model);
        border.Foreground = border.Background;
        Writer.Repaint(lines, cols, place.Top, place.Left, border, Output);
        NoticeShown = false;
        DrawnLines = lines;
        DrawnCols = cols;
        DrawnTop = place.Top;
        DrawnBorder = view.Border;
        DrawnModel = model;
        Looks = LooksOf(model);
    }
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

    Writer.Update(Wanted.data(), Looks, Output, changedRows);
    if (cursorShown)
        Writer.MoveCursor(place.Top + cursorRow - 1,
                          place.Left + std::clamp(view.CursorCol, 1, ScreenCols) - 1, Output);
    SendOut(Output);
}

// Whether the screen's last row shows something: a character that is not a blank,
// a part of the picture, or the cursor.
bool TerminalConsole::LastRowInUse(const VideoView& view, bool picture, bool text, bool cursorShown) const {
    if (cursorShown && view.CursorRow >= ScreenRows)
        return true;
    for (int col = 0; col < ScreenCols; ++col) {
        if (text) {
            uint8_t code = view.Text[2 * ((ScreenRows - 1) * ScreenCols + col)];
            if (code != 0 && code != ' ' && code != 255)
                return true;
        } else if (picture && PictureGlyph(view.Graphics, col + 1, ScreenRows, Utf8) != U' ') {
            return true;
        }
    }
    return false;
}

void TerminalConsole::SendOut(const std::string& out) {
    if (out.empty())
        return;
    std::fflush(stdout);
    size_t done = 0;
    while (done < out.size()) {
        ssize_t put = write(TerminalFd, out.data() + done, out.size() - done);
        if (put > 0)
            done += static_cast<size_t>(put);
        else if (put == 0 || errno != EINTR)
            break;
        // A terminal that takes nothing does not keep a signal from ending the program.
        if (done < out.size() && PendingSignal() != 0)
            break;
    }
}

void TerminalConsole::ShowNotice(int lines, int cols) {
    if (NoticeShown && lines == DrawnLines && cols == DrawnCols)
        return;
    NoticeShown = true;
    DrawnValid = false;
    DrawnLines = lines;
    DrawnCols = cols;
    // Light grey on black where the terminal's colours are in use; the terminal's
    // own colours elsewhere.
    CellLook look;
    look.Foreground = TerminalColour(7, Model);
    look.Background = TerminalColour(0, Model);
    Output.clear();
    Writer.ShowCursor(false, Output);
    Writer.Blank(lines, cols, look, Output);
    std::string size =
        "(this one has " + std::to_string(cols) + " x " + std::to_string(lines) + ")";
    const std::array<std::string, 3> notice = {"km3 needs a terminal of at least 80 x 24", size,
                                               "Ctrl-C ends km3"};
    for (size_t i = 0; i < notice.size(); ++i) {
        int width = std::min(static_cast<int>(notice[i].size()), cols);
        int y = std::max(0, lines / 2 - 1) + static_cast<int>(i);
        if (y < lines)
            Writer.WriteText(y, (cols - width) / 2, std::string_view(notice[i]).substr(0, static_cast<size_t>(width)),
                             look, Output);
    }
    SendOut(Output);
}

void TerminalConsole::Restore() {
    Finished = true;
    Output.clear();
    Writer.EndLook(Output);
    SendOut(Output);
    StopTerminal();
}

}   // namespace

ScreenPlace PlaceScreen(int lines, int cols, bool lastRowInUse) {
    ScreenPlace place;
    // Mended: a terminal one line short, as many start, shows 24 of the 25 rows:
    // the last one only while it is in use, the first one then hidden.
    place.Fits = lines >= ScreenRows - 1 && cols >= ScreenCols;
    if (place.Fits) {
        place.Top = lines >= ScreenRows ? (lines - ScreenRows) / 2 : lastRowInUse ? -1 : 0;
        place.Left = (cols - ScreenCols) / 2;
    }
    return place;
}

std::unique_ptr<Console> MakeTerminalConsole(bool mono) {
    return std::make_unique<TerminalConsole>(StartTerminal(mono));
}

}
