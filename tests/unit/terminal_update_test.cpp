/*
 * Checks the bytes that UpdateWriter produces, mainly by feeding them to VtModel, a small
 * emulator, and comparing its cells with the PC screen asked for. Model and writer first need a
 * common starting point: Paint with Drawn when the terminal's contents are known, or a Repaint or
 * Blank when they are not. The output of one step gathers in a string, is fed to the model, and
 * then Difference and Faults tell whether it worked. Xterm and Plain describe the terminal to the
 * writer and must agree with the switches given to the model. Some tests of cost compare exact
 * bytes instead.
 */
#include "platform/terminal/update.h"

#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace km3 {
namespace {

// ---- A small terminal that understands what the writer may send ----

struct VtCell {
    char32_t Glyph = U' ';
    CellLook Pen;
};

// Holds a grid of cells, a cursor and the current pen. Whatever would scroll, wrap or leave the
// grid, and sequences it does not know, are noted in Faults while parsing goes on, so a test has
// to look at Faults as well as at the cells.
class VtModel {
public:
    VtModel(int lines, int cols, bool newlineReturns, bool backColourErase = true)
        : Lines(lines), Cols(cols), NewlineReturns(newlineReturns), BackColourErase(backColourErase),
          Cells(static_cast<size_t>(lines * cols)) {}

    // Escape and NextUtf8 move past what they have read, so those branches continue without the
    // increment at the bottom; the single control characters rely on it. After bad UTF-8 one byte
    // is skipped by hand, or the loop would stay where it is.
    void Feed(const std::string& bytes) {
        size_t pos = 0;
        while (pos < bytes.size()) {
            unsigned char c = static_cast<unsigned char>(bytes[pos]);
            if (c == 0x1b) {
                pos = Escape(bytes, pos + 1);
                continue;
            }
            if (c == '\r') {
                X = 0;
                Pending = false;
            } else if (c == '\n') {
                if (Y == Lines - 1 || Y == RegionBottom)
                    Fault("a line feed on the last line scrolls");
                Y = std::min(Y + 1, Lines - 1);
                // Some terminals also go to column 0 on a line feed. The writer has to allow for
                // this when it moves down with one.
                if (NewlineReturns)
                    X = 0;
                Pending = false;
            } else if (c == '\b') {
                X = std::max(X - 1, 0);
                Pending = false;
            } else if (c < 0x20) {
                Fault("control character " + std::to_string(c));
            } else {
                auto glyph = NextUtf8(bytes, pos);
                if (!glyph) {
                    Fault("bad UTF-8");
                    ++pos;
                    continue;
                }
                Print(*glyph);
                continue;
            }
            ++pos;
        }
    }

    // There is no range check here: where a line may lie off the terminal, ask HasLine first.
    const VtCell& At(int y, int x) const { return Cells[static_cast<size_t>(y * Cols + x)]; }
    bool HasLine(int y) const { return y >= 0 && y < Lines; }
    std::vector<std::string> Faults;
    // The scroll region's last line, 0-based (-1: the terminal's last line). Some
    // emulators keep it when their size changes.
    int RegionBottom = -1;

private:
    VtCell& Cell(int y, int x) { return Cells[static_cast<size_t>(y * Cols + x)]; }
    void Fault(const std::string& what) { Faults.push_back(what); }

    // A character in the last column leaves the cursor there with Pending set, as real terminals
    // do. The next character would wrap to the following line, so it is a fault unless a cursor
    // movement has cleared Pending in between.
    void Print(char32_t glyph) {
        if (Pending)
            Fault("a character after the last column wraps");
        if (Y < 0 || X < 0) {
            Fault("cursor outside");
            return;
        }
        Cell(Y, X) = VtCell{glyph, Pen};
        Last = glyph;
        if (X == Cols - 1)
            Pending = true;
        else
            ++X;
    }

    // Takes the position just after the ESC and returns the one just after the sequence. Cursor
    // movements leave the switch by break, to clear Pending and have their target checked at the
    // end; sequences that write or erase cells or set the pen return at once and leave Pending to
    // itself.
    size_t Escape(const std::string& bytes, size_t pos) {
        if (pos >= bytes.size()) {
            Fault("cut escape");
            return pos;
        }
        char kind = bytes[pos];
        // The choice of a character set, such as the "(B" in Xterm's Normal, is skipped with its
        // one letter and has no effect here.
        if (kind == '(')
            return pos + 2;
        if (kind == 'M') {
            if (Y == 0)
                Fault("reverse index on the top line scrolls");
            Y = std::max(Y - 1, 0);
            Pending = false;
            return pos + 1;
        }
        if (kind != '[') {
            Fault(std::string("escape ") + kind);
            return pos + 1;
        }
        ++pos;
        // An absent number is stored as 0 and the last one is pushed after the loop, so there is
        // at least one entry: "13;47" gives 13 and 47, and nothing at all gives a single 0. That
        // makes params[0] valid below.
        std::vector<int> params;
        std::string number;
        while (pos < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == ';')) {
            if (bytes[pos] == ';') {
                params.push_back(number.empty() ? 0 : std::stoi(number));
                number.clear();
            } else {
                number += bytes[pos];
            }
            ++pos;
        }
        params.push_back(number.empty() ? 0 : std::stoi(number));
        if (pos >= bytes.size()) {
            Fault("cut sequence");
            return pos;
        }
        char final = bytes[pos];
        // For counts and positions 0 or nothing means 1, so "\x1b[C" moves one column. Cases where
        // 0 has its own meaning, the erase and the colours, read params instead.
        int n = std::max(params[0], 1);
        switch (final) {
        case 'H':
            Y = n - 1;
            X = (params.size() > 1 ? std::max(params[1], 1) : 1) - 1;
            break;
        case 'G': X = n - 1; break;
        case 'd': Y = n - 1; break;
        case 'A': Y -= n; break;
        case 'B': Y += n; break;
        case 'C': X += n; break;
        case 'D': X -= n; break;
        // Repeats the character printed last. Going through Print, it moves the cursor and notes a
        // wrap just as written text would.
        case 'b':
            for (int k = 0; k < n; ++k)
                Print(Last);
            return pos + 1;
        // Erasing leaves the cursor in place and stops at the end of the line, so a writer that
        // goes on behind the erased cells has to move there itself.
        case 'X':
            for (int k = 0; k < n && X + k < Cols; ++k)
                Cell(Y, X + k) = VtCell{U' ', Erased()};
            return pos + 1;
        // Inserting pushes the rest of the terminal's line to the right and drops what passes its
        // end. This reaches beyond the PC screen's 80 columns, so a margin on the right moves too
        // unless as many cells are deleted again.
        case '@':
            for (int k = 0; k < n; ++k) {
                for (int i = Cols - 1; i > X; --i)
                    Cell(Y, i) = Cell(Y, i - 1);
                Cell(Y, X) = VtCell{U' ', Erased()};
            }
            return pos + 1;
        // The counterpart of inserting: the rest of the line closes up to the left and blanks
        // enter at the terminal's last column, not at the PC screen's.
        case 'P':
            for (int k = 0; k < n; ++k) {
                for (int i = X; i < Cols - 1; ++i)
                    Cell(Y, i) = Cell(Y, i + 1);
                Cell(Y, Cols - 1) = VtCell{U' ', Erased()};
            }
            return pos + 1;
        case 'm':
            Sgr(params);
            return pos + 1;
        // A bottom of 0 or none means the last line. Setting the region also sends the cursor to
        // the top left corner, so a position the writer remembered from before no longer holds.
        case 'r':
            if (std::max(params[0], 1) != 1)
                Fault("a scroll region that leaves out the top");
            RegionBottom = (params.size() > 1 && params[1] > 0 ? params[1] : Lines) - 1;
            Y = X = 0;
            break;
        case 'J':
            if (params[0] != 2)
                Fault("partial erase");
            for (auto& cell : Cells)
                cell = VtCell{U' ', Erased()};
            return pos + 1;
        default:
            Fault(std::string("sequence ") + final);
            return pos + 1;
        }
        Pending = false;
        if (Y < 0 || Y >= Lines || X < 0 || X >= Cols)
            Fault("cursor moved outside");
        return pos + 1;
    }

    // The look of a cell that was erased rather than written: the pen's background if the terminal
    // erases in it, otherwise the default colours. No other attribute of the pen passes to the
    // cell.
    CellLook Erased() const {
        CellLook look;
        if (BackColourErase)
            look.Background = Pen.Background;
        return look;
    }

    // Parameters apply from left to right on top of the pen as it stands; 0 resets it first.
    // "0;93;44" thus ends as foreground 11 (93 - 90 + 8) on background 4, with nothing left of
    // earlier attributes.
    void Sgr(const std::vector<int>& params) {
        for (size_t i = 0; i < params.size(); ++i) {
            int p = params[i];
            if (p == 0)
                Pen = CellLook{};
            else if (p == 1)
                Pen.Bold = true;
            else if (p == 4)
                Pen.Underline = true;
            else if (p == 5)
                Pen.Blink = true;
            else if (p == 7)
                Pen.Reverse = true;
            else if (p >= 30 && p <= 37)
                Pen.Foreground = p - 30;
            else if (p >= 40 && p <= 47)
                Pen.Background = p - 40;
            else if (p >= 90 && p <= 97)
                Pen.Foreground = p - 90 + 8;
            else if (p >= 100 && p <= 107)
                Pen.Background = p - 100 + 8;
            else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
                (p == 38 ? Pen.Foreground : Pen.Background) = params[i + 2];
                // The form 38;5;n takes three parameters; without this step the 5 would be read
                // again as blink and n as a code of its own.
                i += 2;
            } else
                Fault("colour parameter " + std::to_string(p));
        }
    }

    int Lines, Cols;
    bool NewlineReturns;
    bool BackColourErase;
    std::vector<VtCell> Cells;
    int Y = 0, X = 0;
    // Set while the cursor rests on the last column after a character was printed there.
    bool Pending = false;
    CellLook Pen;
    char32_t Last = U' ';
};

// ---- Terminal descriptions ----

TerminalAbilities Xterm(bool newlineReturns) {
    TerminalAbilities a;
    a.MoveTo = "\x1b[%i%p1%d;%p2%dH";
    a.ToColumn = "\x1b[%i%p1%dG";
    a.ToRow = "\x1b[%i%p1%dd";
    a.Up = "\x1b[%p1%dA";
    a.Down = "\x1b[%p1%dB";
    a.Right = "\x1b[%p1%dC";
    a.Left = "\x1b[%p1%dD";
    a.Up1 = "\x1b[A";
    // The cheapest step down is a line feed, one byte. It keeps the column only where
    // NewlineReturns is false, so that flag must match the model's.
    a.Down1 = "\n";
    a.Right1 = "\x1b[C";
    a.Left1 = "\b";
    a.Return = "\r";
    // Prints the character once and asks for one fewer repeats: twenty blanks are a blank and
    // "\x1b[19b".
    a.Repeat = "%p1%c\x1b[%p2%{1}%-%db";
    a.EraseChars = "\x1b[%p1%dX";
    a.InsertChars = "\x1b[%p1%d@";
    a.DeleteChars = "\x1b[%p1%dP";
    a.DeleteChar1 = "\x1b[P";
    a.ClearScreen = "\x1b[H\x1b[2J";
    a.ScrollRegion = "\x1b[%i%p1%d;%p2%dr";
    // Tests for terminals that erase in the default colours turn this off again after the call.
    a.BackColourErase = true;
    a.NewlineReturns = newlineReturns;
    a.Normal = "\x1b(B\x1b[m";
    a.Bold = "\x1b[1m";
    a.Blink = "\x1b[5m";
    a.Reverse = "\x1b[7m";
    a.Underline = "\x1b[4m";
    // Three ranges: below 8 it is 30 and the colour, below 16 it is 90 and the colour less 8,
    // above that the 38;5;n form. Colour 11 gives 93. Background follows the same pattern with 40,
    // 100 and 48;5;n.
    a.Foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    a.Background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    return a;
}

// A terminal that can only place its cursor and set colours.
TerminalAbilities Plain() {
    // Abilities not set here keep their defaults. The colour strings just put a digit behind 3 or
    // 4, so they suit colours 0 to 7: 11 would become the parameter 311. The tests therefore pair
    // this terminal with DisplayModel::Eight.
    TerminalAbilities a;
    a.MoveTo = "\x1b[%i%p1%d;%p2%dH";
    a.Normal = "\x1b[0m";
    a.Bold = "\x1b[1m";
    a.Blink = "\x1b[5m";
    a.Reverse = "\x1b[7m";
    a.Underline = "\x1b[4m";
    a.Foreground = "\x1b[3%p1%dm";
    a.Background = "\x1b[4%p1%dm";
    return a;
}

using Screen = std::vector<ShownCell>;

// Where the terminal's cells differ from the screen as it should look; "" if nowhere.
std::string Difference(const VtModel& vt, const Screen& screen, const LookTable& looks, int top, int left) {
    // On a terminal of 24 lines one PC row has no place. With top at -1 row 0 falls above the
    // first line and is passed over, with top at 0 it is row 24 below the last.
    for (int row = 0; row < 25; ++row) {
        if (!vt.HasLine(top + row))
            continue;
        for (int col = 0; col < 80; ++col) {
            const ShownCell& want = screen[static_cast<size_t>(row * 80 + col)];
            const CellLook& look = looks[want.Attr];
            const VtCell& got = vt.At(top + row, left + col);
            // A blank shows no foreground, so unless it is reversed or underlined its background
            // alone has to match, with no reverse or underline on the terminal's side. This leaves
            // the writer free to keep whatever foreground, bold or blink is set. An invisible look
            // counts as a blank whatever its glyph.
            bool blank = want.Glyph == U' ' || look.Invisible;
            char32_t glyph = blank ? U' ' : want.Glyph;
            bool same = got.Glyph == glyph;
            if (blank && !look.Reverse && !look.Underline)
                same = same && got.Pen.Background == look.Background && !got.Pen.Reverse && !got.Pen.Underline;
            else
                same = same && got.Pen.Foreground == look.Foreground && got.Pen.Background == look.Background &&
                       got.Pen.Bold == look.Bold && got.Pen.Blink == look.Blink &&
                       got.Pen.Reverse == look.Reverse && got.Pen.Underline == look.Underline;
            if (!same)
                return "row " + std::to_string(row) + " column " + std::to_string(col);
        }
    }
    return "";
}

// Draws `screen` on the model the way a full repaint would, attributes left normal.
void Paint(VtModel& vt, const Screen& screen, const LookTable& looks, int top, int left) {
    std::string out;
    for (int row = 0; row < 25; ++row) {
        if (!vt.HasLine(top + row))
            continue;
        // An absolute move starts each row. It also clears the wrap that is pending after column
        // 79 when the PC screen reaches the terminal's right edge.
        out += "\x1b[" + std::to_string(top + row + 1) + ";" + std::to_string(left + 1) + "H";
        for (int col = 0; col < 80; ++col) {
            const ShownCell& cell = screen[static_cast<size_t>(row * 80 + col)];
            const CellLook& look = looks[cell.Attr];
            // Each cell starts from a reset, so its look does not depend on the cell before. That
            // is wasteful but leaves little to go wrong in the picture the writer is measured
            // against.
            out += "\x1b[0";
            if (look.Bold)
                out += ";1";
            if (look.Blink)
                out += ";5";
            if (look.Reverse)
                out += ";7";
            if (look.Underline)
                out += ";4";
            if (look.Foreground >= 0)
                out += ";38;5;" + std::to_string(look.Foreground);
            if (look.Background >= 0)
                out += ";48;5;" + std::to_string(look.Background);
            out += "m";
            AppendUtf8(out, look.Invisible ? U' ' : cell.Glyph);
        }
    }
    // Leaves the pen normal, which is what the tests tell the writer by passing CellLook{} to
    // Drawn.
    out += "\x1b[0m";
    vt.Feed(out);
}

// ---- Every update brings the terminal to the screen ----

struct Terminal {
    const char* name;
    int lines, cols;
    bool newlineReturns;
    bool plain;
    DisplayModel model;
    bool withoutBackColourErase = false;
    int firstRow = 0;   // the PC row on the terminal's first line, for one of 24 lines
};

// The sizes matter as much as the abilities: with a margin, shifts must not disturb the cells
// beside the PC screen, while at the exact size its last column and last line are the terminal's
// own, where a character too many wraps and a line feed scrolls.
const Terminal Terminals[] = {
    {"centred, xterm", 30, 100, false, false, DisplayModel::Sixteen},
    {"centred, xterm, line feeds return", 30, 100, true, false, DisplayModel::Sixteen},
    {"exact size, xterm", 25, 80, false, false, DisplayModel::Sixteen},
    {"exact size, line feeds return, monochrome", 25, 80, true, false, DisplayModel::Mono},
    {"wide, no colours", 40, 132, false, false, DisplayModel::NoColour},
    {"only cursor placing", 30, 100, false, true, DisplayModel::Eight},
    {"centred, erasing in the default colours", 30, 100, false, false, DisplayModel::Sixteen, true},
    {"24 lines, rows 1 to 24", 24, 80, false, false, DisplayModel::Sixteen, false, 0},
    {"24 lines, rows 2 to 25", 24, 80, false, false, DisplayModel::Sixteen, false, 1},
    {"24 lines, rows 2 to 25, line feeds return, only cursor placing", 24, 80, true, true, DisplayModel::Eight,
     false, 1},
};

TEST(TerminalUpdate, EveryUpdateBringsTheTerminalToTheScreen) {
    // The blank is listed three times so that runs of blanks come up often. Among the attributes,
    // 0x00 and 0x77 have the same colour in front and behind, and 0x87 blinks.
    const std::vector<char32_t> glyphs = {U' ', U' ', U' ', U'.', U'a', U'b', U'═', U'║', U'é', U'►'};
    const std::vector<uint8_t> attrs = {0x07, 0x1F, 0x70, 0x4E, 0x0F, 0x87, 0x00, 0x01, 0x09, 0x77};
    for (const Terminal& setup : Terminals) {
        SCOPED_TRACE(setup.name);
        // A fixed seed gives the same edits on each run, so the round named in a failure can be
        // reached again. Adding or removing a call of pick changes everything drawn after it.
        std::mt19937 random(7);
        auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
        LookTable looks = LooksOf(setup.model);
        // Thirty lines leave two above the PC screen, (30 - 25) / 2. With 24 lines top is 0 or -1,
        // and -1 puts PC row 1 on the terminal's first line, counting rows from 0.
        int top = setup.lines >= 25 ? (setup.lines - 25) / 2 : -setup.firstRow;
        int left = (setup.cols - 80) / 2;
        Screen screen(2000);
        for (auto& cell : screen)
            cell = ShownCell{glyphs[pick(glyphs.size())], attrs[pick(attrs.size())]};
        VtModel vt(setup.lines, setup.cols, setup.newlineReturns, !setup.withoutBackColourErase);
        Paint(vt, screen, looks, top, left);
        TerminalAbilities abilities = setup.plain ? Plain() : Xterm(setup.newlineReturns);
        abilities.BackColourErase = !setup.withoutBackColourErase;
        UpdateWriter writer(abilities);
        // Drawn has to describe exactly what Paint put on the model. The writer sends differences
        // from this state, so a cell it is told wrongly would not be corrected until it changed.
        writer.Drawn(setup.lines, setup.cols, top, left, screen.data(), CellLook{});
        int border = -1;   // the background around the PC screen
        int shifts = 0;    // updates that moved cells along their row
        for (int round = 0; round < 400; ++round) {
            std::string out;
            // Now and then a new border colour: the terminal is drawn anew in it.
            if (round % 50 == 49) {
                CellLook look;
                look.Background = setup.model == DisplayModel::Sixteen ? static_cast<int>(pick(16)) : -1;
                // The repaint and the update after it go into the same string, as the model is
                // compared only once both have arrived. Rounds 49, 99 and so on up to 399 do this,
                // eight in all.
                writer.Repaint(setup.lines, setup.cols, top, left, look, out);
                border = look.Background;
            }
            // Runs of one cell, words, rows shifted by a few cells, whole boxes.
            int edits = 1 + static_cast<int>(pick(12));
            for (int e = 0; e < edits; ++e) {
                int row = static_cast<int>(pick(25));
                int col = static_cast<int>(pick(80));
                // One run in four may be up to 80 cells long, the others at most 8; the loops
                // below cut both at the end of the row.
                int length = 1 + static_cast<int>(pick(pick(4) == 0 ? 80 : 8));
                ShownCell cell{glyphs[pick(glyphs.size())], attrs[pick(attrs.size())]};
                size_t kind = pick(4);
                if (kind == 3) {
                    // A shift of -3 to 3 cells, where 0 changes nothing. With 2, column 10 takes
                    // what column 8 showed. Reading from a copy keeps a cell written a moment ago
                    // from being moved again, and cells whose source lies outside the row stay as
                    // they are.
                    int shift = static_cast<int>(pick(7)) - 3;
                    Screen before = screen;
                    for (int c = col; c < std::min(80, col + length); ++c) {
                        int from = c - shift;
                        if (from >= 0 && from < 80)
                            screen[static_cast<size_t>(row * 80 + c)] = before[static_cast<size_t>(row * 80 + from)];
                    }
                    continue;
                }
                for (int c = col; c < std::min(80, col + length); ++c) {
                    if (kind == 1)
                        cell.Glyph = glyphs[pick(glyphs.size())];
                    screen[static_cast<size_t>(row * 80 + c)] = cell;
                }
            }
            writer.Update(screen.data(), looks, out);
            // In about a third of the rounds the cursor is left somewhere on the PC screen, so the
            // next update has to start from there rather than from the end of its own text.
            if (pick(3) == 0) {
                int y = top + static_cast<int>(pick(25));
                int x = left + static_cast<int>(pick(80));
                if (vt.HasLine(y))
                    writer.MoveCursor(y, x, out);
            }
            // None of the glyphs is an '@', so one in the output can only end a sequence that
            // inserts cells.
            shifts += out.find('@') != std::string::npos ? 1 : 0;
            vt.Feed(out);
            // Compared after each round, since the edits build on one another and a later update
            // could cover up an earlier mistake.
            ASSERT_EQ(Difference(vt, screen, looks, top, left), "") << "round " << round;
            ASSERT_TRUE(vt.Faults.empty()) << vt.Faults.front() << " in round " << round;
        }
        // Makes sure that the random edits did lead the writer to shift cells. The plain terminal
        // has no string for it and is let off.
        EXPECT_TRUE(setup.plain || shifts > 0);
        // Around the PC screen only blanks in the border colour.
        for (int y = 0; y < setup.lines; ++y) {
            for (int x = 0; x < setup.cols; ++x) {
                if (y < top || y >= top + 25 || x < left || x >= left + 80) {
                    ASSERT_EQ(vt.At(y, x).Glyph, U' ') << y << "," << x;
                    ASSERT_EQ(vt.At(y, x).Pen.Background, border) << y << "," << x;
                }
            }
        }
    }
}

// ---- The whole terminal drawn anew ----

// Every cell of the model written in some colour, as whatever was there before.
void Scribble(VtModel& vt, int lines, int cols) {
    // Letters without a single blank, in changing background colours, so a cell that a repaint
    // leaves out shows up. The pen stays coloured and the cursor on the last cell, neither of
    // which the writer is told.
    std::string out;
    for (int y = 0; y < lines; ++y) {
        out += "\x1b[" + std::to_string(y + 1) + ";1H";
        for (int x = 0; x < cols; ++x)
            out += "\x1b[4" + std::to_string((x + y) % 8) + "m" + static_cast<char>('a' + (x * 7 + y) % 26);
    }
    vt.Feed(out);
}

struct RepaintCase {
    const char* name;
    int lines, cols;
    bool plain;                 // no clear, no ech, no rep
    // Goes to the model as well as to the abilities; if the two differed, the writer would count
    // on an erase the terminal does not do.
    bool backColourErase;
};

const RepaintCase RepaintCases[] = {
    {"centred, xterm", 30, 100, false, true},
    {"centred, erasing in the default colours", 30, 100, false, false},
    {"centred, only cursor placing", 30, 100, true, false},
    {"exact size, xterm", 25, 80, false, true},
    {"wide, erasing in the default colours", 40, 132, false, false},
};

TEST(TerminalUpdate, ARepaintDrawsTheWholeTerminalWhateverItShowed) {
    Screen screen(2000);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = ShownCell{i % 3 == 0 ? U' ' : static_cast<char32_t>('A' + i % 26), static_cast<uint8_t>(0x17 + i % 5)};
    for (const RepaintCase& c : RepaintCases) {
        SCOPED_TRACE(c.name);
        LookTable looks = LooksOf(c.plain ? DisplayModel::Eight : DisplayModel::Sixteen);
        VtModel vt(c.lines, c.cols, false, c.backColourErase);
        Scribble(vt, c.lines, c.cols);
        TerminalAbilities abilities = c.plain ? Plain() : Xterm(false);
        abilities.BackColourErase = c.backColourErase;
        UpdateWriter writer(abilities);
        int top = (c.lines - 25) / 2;
        int left = (c.cols - 80) / 2;
        CellLook border;
        // A border other than the default colour tells written blanks from erased ones: where the
        // terminal erases in its default colours, an erased margin cell ends with background -1
        // and fails.
        border.Background = 1;
        std::string out;
        // No Drawn comes before this, so the writer has no knowledge of the terminal, and the
        // Update that follows must send all 2000 cells that could differ from the blank border.
        writer.Repaint(c.lines, c.cols, top, left, border, out);
        writer.Update(screen.data(), looks, out);
        vt.Feed(out);
        EXPECT_EQ(Difference(vt, screen, looks, top, left), "");
        EXPECT_TRUE(vt.Faults.empty()) << vt.Faults.front();
        for (int y = 0; y < c.lines; ++y) {
            for (int x = 0; x < c.cols; ++x) {
                if (y >= top && y < top + 25 && x >= left && x < left + 80)
                    continue;
                ASSERT_EQ(vt.At(y, x).Glyph, U' ') << y << "," << x;
                ASSERT_EQ(vt.At(y, x).Pen.Background, 1) << y << "," << x;
            }
        }
    }
}

// A terminal grown from 24 lines to these that kept the scroll region it had: every
// repaint and blanking sets it for the size in force before it moves by line feeds
// (from the end of a row's text, its blanks erased, to the next row).
TEST(TerminalUpdate, ARepaintSetsTheScrollRegionForTheSizeInForce) {
    // Each row is 40 letters and then 40 blanks, which invites the writer to erase the second half
    // and go down by a line feed, the movement that an outdated region turns into a scroll.
    Screen screen(2000);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = ShownCell{i % 80 < 40 ? static_cast<char32_t>('a' + i % 26) : U' ', 0x1E};
    LookTable looks = LooksOf(DisplayModel::Sixteen);
    for (int lines : {25, 26, 30}) {
        for (bool newlineReturns : {false, true}) {
            SCOPED_TRACE(std::to_string(lines) + " lines" + (newlineReturns ? ", newline returns" : ""));
            for (int repaint = 0; repaint < 2; ++repaint) {
                VtModel vt(lines, 80, newlineReturns);
                vt.RegionBottom = 23;
                UpdateWriter writer(Xterm(newlineReturns));
                CellLook border;
                border.Background = 1;
                std::string out;
                // The size notice first, then the screen; or the screen twice.
                if (repaint == 0)
                    writer.Blank(lines, 80, border, out);
                else
                    writer.Repaint(lines, 80, 0, 0, border, out);
                vt.Feed(out);
                // The old region is put back after the first output, so the second repaint must
                // set it again too and may not rely on having done so before.
                vt.RegionBottom = 23;
                out.clear();
                writer.Repaint(lines, 80, (lines - 25) / 2, 0, border, out);
                writer.Update(screen.data(), looks, out);
                vt.Feed(out);
                EXPECT_EQ(Difference(vt, screen, looks, (lines - 25) / 2, 0), "");
                EXPECT_TRUE(vt.Faults.empty()) << vt.Faults.front();
            }
        }
    }
}

// WriteText counts lines and columns from 0. The nine characters of "too small" from column 5 fill
// columns 5 to 13, and everything else must be blank on black, background 0 rather than the
// default -1, also where the terminal cannot erase in a colour.
TEST(TerminalUpdate, TextStandsAloneOnABlankedTerminal) {
    for (const RepaintCase& c : RepaintCases) {
        SCOPED_TRACE(c.name);
        VtModel vt(c.lines, c.cols, false, c.backColourErase);
        Scribble(vt, c.lines, c.cols);
        TerminalAbilities abilities = c.plain ? Plain() : Xterm(false);
        abilities.BackColourErase = c.backColourErase;
        UpdateWriter writer(abilities);
        CellLook look;
        look.Foreground = 7;
        look.Background = 0;
        std::string out;
        writer.Blank(c.lines, c.cols, look, out);
        writer.WriteText(3, 5, "too small", look, out);
        writer.WriteText(4, 0, "here", look, out);
        vt.Feed(out);
        EXPECT_TRUE(vt.Faults.empty()) << vt.Faults.front();
        for (int y = 0; y < c.lines; ++y) {
            for (int x = 0; x < c.cols; ++x) {
                char expected = y == 3 && x >= 5 && x < 14 ? "too small"[x - 5] : y == 4 && x < 4 ? "here"[x] : ' ';
                ASSERT_EQ(vt.At(y, x).Glyph, static_cast<char32_t>(expected)) << y << "," << x;
                ASSERT_EQ(vt.At(y, x).Pen.Background, 0) << y << "," << x;
                // The blank between the two words is left out here, as its foreground cannot be
                // seen.
                if (expected != ' ') {
                    ASSERT_EQ(vt.At(y, x).Pen.Foreground, 7) << y << "," << x;
                }
            }
        }
    }
}

// ---- What typical changes cost ----

// A main menu: blue screen, three items in white on black, the first highlighted
// black on red.
struct Menu {
    Screen screen = Screen(2000, ShownCell{U' ', 0x17});
    // Covers just the cells of its text, from column 36 of a row counted from 0; 0x40 is black on
    // red and 0x0F white on black.
    void Item(int row, const std::string& text, bool highlighted) {
        for (size_t i = 0; i < text.size(); ++i)
            screen[static_cast<size_t>(row * 80 + 36) + i] =
                ShownCell{static_cast<char32_t>(text[i]), static_cast<uint8_t>(highlighted ? 0x40 : 0x0F)};
    }
};

TEST(TerminalUpdate, AHighlightMoveSendsTheTwoItemsAndLittleMore) {
    LookTable looks = LooksOf(DisplayModel::Sixteen);
    Menu menu;
    const std::vector<std::string> items = {"A. About Kelmarn", "B. New Products", "C. Devices by Category"};
    for (size_t i = 0; i < items.size(); ++i)
        menu.Item(10 + static_cast<int>(i), items[i], i == 0);
    UpdateWriter writer(Xterm(false));
    writer.Drawn(30, 100, 2, 10, menu.screen.data(), CellLook{});
    struct Step {
        int from, to;
        std::string bytes;
    };
    const Step steps[] = {
        // Right after a repaint the cursor's place is not known, the attributes are.
        {0, 1, "\x1b[13;47H\x1b[97;40mA. About Kelmarn\n\x1b[16D\x1b[30;41mB. New Products"},
        {1, 2, "\x1b[15D\x1b[97;40mB. New Products\n\x1b[15D\x1b[30;41mC. Devices by Category"},
        // The highlight's colours are still set from the item before.
        {2, 1, "\x1b[14;47HB. New Products\n\x1b[15D\x1b[97;40mC. Devices by Category"},
    };
    // The steps build on each other through the cursor and pen the writer remembers. After the
    // first, the cursor stands behind the 15 characters of the second item, so the next begins by
    // going back 15 columns. In the last, the pen is still black on red from the third item, and
    // the second needs no colour sequence.
    for (const Step& step : steps) {
        menu.Item(10 + step.from, items[static_cast<size_t>(step.from)], false);
        menu.Item(10 + step.to, items[static_cast<size_t>(step.to)], true);
        std::string out;
        writer.Update(menu.screen.data(), looks, out);
        EXPECT_EQ(out, step.bytes) << step.from << " to " << step.to;
        // The second step needs exactly this much: 5 and 8 bytes to go back and set the colours,
        // 15 of text, 1, 5 and 8 to reach the next item, and 22 of text.
        EXPECT_LE(out.size(), 64u);
    }
}

TEST(TerminalUpdate, RunsOfOneCharacterAreRepeatedOrErased) {
    LookTable looks = LooksOf(DisplayModel::Sixteen);
    Screen screen(2000, ShownCell{U'x', 0x70});
    UpdateWriter writer(Xterm(false));
    writer.Drawn(25, 80, 0, 0, screen.data(), CellLook{});
    // Twenty blanks inside a row are repeated, the blanks ending a row are erased
    // (a blank needs only its background); a row of box lines (three bytes each) is
    // written out.
    for (int col = 10; col < 30; ++col)
        screen[static_cast<size_t>(col)] = ShownCell{U' ', 0x70};
    // The first cell after the blanks that needs its foreground, so black is set here and not
    // before them.
    screen[30] = ShownCell{U'y', 0x70};
    for (int col = 40; col < 80; ++col)
        screen[static_cast<size_t>(80 + col)] = ShownCell{U' ', 0x17};
    for (int col = 0; col < 5; ++col)
        screen[static_cast<size_t>(160 + col)] = ShownCell{U'═', 0x70};
    std::string out;
    // Rows go out from top to bottom. After the y the cursor is at column 31, so a line feed and
    // nine columns lead to 40. Erasing 40 cells leaves it there, hence the carriage return before
    // the box lines, which need a new background but still have black from the y.
    writer.Update(screen.data(), looks, out);
    EXPECT_EQ(out, "\x1b[1;11H\x1b[47m \x1b[19b\x1b[30my\n\x1b[9C\x1b[44m\x1b[40X\n\r\x1b[47m═════");
}

TEST(TerminalUpdate, GlyphsGoOutInUtf8OrAsTheLocalesBytes) {
    LookTable looks = LooksOf(DisplayModel::NoColour);
    for (bool utf8 : {true, false}) {
        Screen screen(2000, ShownCell{U' ', 0x07});
        // Without UTF-8 a glyph is taken to be the byte to send already, so the cells hold 0xB1
        // and 0xB0 instead of the Unicode characters.
        UpdateWriter writer(Xterm(false), utf8);
        writer.Drawn(25, 80, 0, 0, screen.data(), CellLook{});
        // In a Latin-1 locale the glyph of the PC's ± is its byte B1.
        screen[0] = ShownCell{utf8 ? U'±' : 0xB1, 0x07};
        screen[1] = ShownCell{U'x', 0x07};
        for (int col = 10; col < 20; ++col)
            screen[static_cast<size_t>(col)] = ShownCell{utf8 ? U'°' : 0xB0, 0x07};
        std::string out;
        writer.Update(screen.data(), looks, out);
        // Columns 2 to 9 are unchanged and skipped by one move of eight. The ten degree signs are
        // written out in both modes, even as single bytes, though a repeat sequence would be
        // shorter there.
        EXPECT_EQ(out, utf8 ? "\x1b[1;1H±x\x1b[8C°°°°°°°°°°" : "\x1b[1;1H\xB1x\x1b[8C" + std::string(10, '\xB0'));
    }
}

TEST(TerminalUpdate, ColourChangesAreMergedAndBlanksKeepTheForeground) {
    LookTable looks = LooksOf(DisplayModel::Sixteen);
    Screen screen(2000, ShownCell{U' ', 0x07});
    UpdateWriter writer(Xterm(false));
    // With no look given the writer cannot know which attributes are on, so its first colour
    // change has to begin with a reset.
    writer.Drawn(25, 80, 0, 0, screen.data(), std::nullopt);
    screen[0] = ShownCell{U'A', 0x1E};    // yellow on blue, after a reset: the look was not known
    screen[1] = ShownCell{U' ', 0x4E};    // a blank on red: only the background changes
    screen[2] = ShownCell{U'B', 0x4F};    // white on red
    screen[3] = ShownCell{U'C', 0x8F};    // blinking white on black: turning blink on adds it
    screen[4] = ShownCell{U'D', 0x0F};    // blink off needs a reset
    std::string out;
    writer.Update(screen.data(), looks, out);
    // The reset and both colours share one sequence, "0;93;44". B then changes the foreground
    // alone, as red is already behind it, and C the blink and the background. Going back to D
    // resets everything, so white and black must be sent again although C had them too.
    EXPECT_EQ(out, "\x1b[1;1H\x1b(B\x1b[0;93;44mA\x1b[41m \x1b[97mB\x1b[5;40mC\x1b(B\x1b[0;97;40mD");
}

}
}

namespace km3 {
namespace {

TEST(TerminalUpdate, TextMovedAlongItsRowIsShiftedNotWrittenAgain) {
    LookTable looks = LooksOf(DisplayModel::Sixteen);
    auto row = [](Screen& screen, int y, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            screen[static_cast<size_t>(y * 80 + 2) + i] = ShownCell{static_cast<char32_t>(text[i]), 0x70};
    };
    // Dots and blanks alternate, so moving this by one cell changes each of its cells, which makes
    // writing it again as dear as it can be.
    const std::string leader = ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . .";
    struct Case {
        const char* name;
        std::string before, after;
    };
    const Case cases[] = {
        {"one cell on", "ab cd " + leader, "xab cd " + leader},
        {"one cell back", "abc de " + leader, "ab de " + leader + " "},
        {"three cells on", "a the quick brown fox jumps over the lazy dog", "abcd the quick brown fox jumps over the lazy dog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(2000, ShownCell{U' ', 0x70});
        // A frame in the row's last column that stays where it is. Inserting cells pushes it along
        // with the text, so the writer has to take out as many cells before it, or put them back
        // when the text moves left.
        screen[static_cast<size_t>(5 * 80 + 79)] = ShownCell{U'║', 0x7E};
        row(screen, 5, c.before);
        VtModel vt(30, 100, false);
        Paint(vt, screen, looks, 2, 10);
        UpdateWriter writer(Xterm(false));
        writer.Drawn(30, 100, 2, 10, screen.data(), CellLook{});
        Screen next = screen;
        row(next, 5, c.after);
        int changed = 0;
        // The output must be shorter than the number of cells that changed, less than a byte for
        // each, which writing them again could not reach.
        for (size_t i = 0; i < next.size(); ++i)
            changed += next[i] == screen[i] ? 0 : 1;
        std::string out;
        writer.Update(next.data(), looks, out);
        vt.Feed(out);
        EXPECT_EQ(Difference(vt, next, looks, 2, 10), "");
        EXPECT_TRUE(vt.Faults.empty());
        // The texts hold no '@', so this is an insert sequence. It is expected for the move to the
        // left as well, where cells are deleted in front and the gap behind is opened again.
        EXPECT_NE(out.find("@"), std::string::npos) << out;
        EXPECT_LT(static_cast<int>(out.size()), changed) << out;
        // Right of the PC screen the terminal's line is as it was.
        for (int x = 90; x < 100; ++x)
            EXPECT_EQ(vt.At(7, x).Pen.Background, -1);
    }
}

}
}
