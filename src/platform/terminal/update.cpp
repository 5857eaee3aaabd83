// The terminal's updates, worked out cell by cell.
//
// Only rows whose screen memory changed are looked at. A row whose text moved along
// it may first be shifted on the terminal (see rowshift.cpp). Then it is gone
// through from its first changed cell to its last. A changed cell is written where
// the cursor stands, or after the shortest movement there; changed cells in one
// attribute go out after one colour change; a run of one character in one look is
// written once and repeated where the terminal repeats characters (rep) and that is
// shorter, or erased (ech) when it is a run of blanks that ends the row's changes.
// Between two changed cells the unchanged ones are written again when that costs
// fewer bytes than moving over them.
//
// The shifts of a row are worked out in rowshift.cpp, the cursor's movements in
// cursormoves.cpp.

#include "platform/terminal/update.h"

#include "platform/cp437.h"
#include "platform/pc/video.h"

#include <algorithm>
#include <utility>

namespace km3 {

namespace {

bool IsBlank(const ShownCell& cell, const CellLook& look) {
    return cell.Glyph == U' ' || look.Invisible;
}

// A blank in this look shows nothing but its background.
bool OnlyBackgroundShows(const CellLook& look) {
    return !look.Reverse && !look.Underline;
}

// Two cells that look the same on the terminal, so that one can be repeated for both.
bool LookAlike(const ShownCell& a, const CellLook& lookA, const ShownCell& b, const CellLook& lookB) {
    if (a == b)
        return true;
    bool blankA = IsBlank(a, lookA);
    bool blankB = IsBlank(b, lookB);
    if (blankA && blankB && OnlyBackgroundShows(lookA) && OnlyBackgroundShows(lookB))
        return lookA.Background == lookB.Background;
    if (blankA != blankB)
        return false;
    CellLook plainA = lookA;
    CellLook plainB = lookB;
    plainA.Invisible = plainB.Invisible = false;
    return (blankA || a.Glyph == b.Glyph) && plainA == plainB;
}

// ESC [ digits and semicolons m: a colour sequence that can take more parameters.
bool IsPlainSgr(std::string_view text) {
    if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[' || text.back() != 'm')
        return false;
    for (size_t i = 2; i + 1 < text.size(); ++i)
        if ((text[i] < '0' || text[i] > '9') && text[i] != ';')
            return false;
    return true;
}

}   // namespace

UpdateWriter::UpdateWriter(TerminalAbilities abilities, bool utf8)
    : Abilities(std::move(abilities)), Utf8(utf8), CupIsAnsi(Abilities.MoveTo == "\x1b[%i%p1%d;%p2%dH"),
      Down1Returns(Abilities.NewlineReturns && Abilities.Down1.find('\n') != std::string::npos) {
    for (std::string* text : {&Abilities.Up1, &Abilities.Down1, &Abilities.Right1, &Abilities.Left1,
                              &Abilities.Return, &Abilities.InsertChar1, &Abilities.DeleteChar1, &Abilities.Normal, &Abilities.Bold, &Abilities.Blink,
                              &Abilities.Reverse, &Abilities.Underline, &Abilities.ClearScreen,
                              &Abilities.CursorNormal, &Abilities.CursorInvisible, &Abilities.Bell}) {
        std::string plain;
        AppendWithoutPadding(*text, plain);
        *text = std::move(plain);
    }
}

void UpdateWriter::SetSize(int lines, int cols) {
    if (lines != Lines || cols != Cols) {
        size_t counts = static_cast<size_t>(std::max(std::max(lines, cols), 0)) + 1;
        for (auto* cache : {&UpBy, &DownBy, &RightBy, &LeftBy, &ColumnAt, &RowAt, &EraseBy, &DeleteBy, &InsertBy})
            cache->assign(counts, std::string());
    }
    Lines = lines;
    Cols = cols;
}

void UpdateWriter::Drawn(int lines, int cols, int top, int left, const ShownCell* cells,
                         std::optional<CellLook> look) {
    SetSize(lines, cols);
    Top = top;
    Left = left;
    std::copy(cells, cells + Shown.size(), Shown.begin());
    Known = true;
    RowsToLookAt = AllRows;
    if (look)
        look->Invisible = false;
    TerminalLook = look;
    CursorY = CursorX = -1;
}

void UpdateWriter::Forget() {
    Known = false;
    TerminalLook.reset();
    CursorY = CursorX = -1;
    CursorShown.reset();
}

void UpdateWriter::Repaint(int lines, int cols, int top, int left, const CellLook& surround, std::string& out) {
    SetSize(lines, cols);
    Top = top;
    Left = left;
    BlankTerminal(surround, true, out);
    Known = true;
}

void UpdateWriter::Blank(int lines, int cols, const CellLook& look, std::string& out) {
    SetSize(lines, cols);
    BlankTerminal(look, false, out);
    Known = false;
}

// The terminal is cleared in the background of `look` where it can be. Where it
// cannot (no bce, or no clear at all) it is cleared as far as it can be and the rest
// is written over with blanks in that look, row by row; the PC screen's cells are
// left to the update that follows when leaveScreen.
void UpdateWriter::BlankTerminal(const CellLook& look, bool leaveScreen, std::string& out) {
    // No cell of the screen can be taken for what the terminal shows now.
    Shown.fill(ShownCell{NoGlyph, 0});
    RowsToLookAt = AllRows;
    CursorY = CursorX = -1;
    // Mended: the scroll region is set for the size in force at every repaint. Set
    // once for the size at the start, it stayed where an emulator keeps it across a
    // resize, and the line feeds that move the cursor down scrolled the screen.
    // Setting it may move the cursor home; the clear or the first move follows.
    if (!Abilities.ScrollRegion.empty()) {
        out += FormatCapability(Abilities.ScrollRegion, 0, Lines - 1);
        SgrEnd = std::string::npos;
    }
    bool clears = !Abilities.ClearScreen.empty();
    bool clearsInLook = clears && (Abilities.BackColourErase || look.Background < 0);
    if (clears) {
        CellLook blank;
        blank.Background = clearsInLook ? look.Background : -1;
        AppendLook(blank, false, out);
        out += Abilities.ClearScreen;
        SgrEnd = std::string::npos;
        CursorY = CursorX = 0;
        if (clearsInLook)
            return;
    }
    for (int y = 0; y < Lines; ++y) {
        if (leaveScreen && y >= Top && y < Top + ScreenRows) {
            WriteBlanks(y, 0, Left, look, out);
            WriteBlanks(y, Left + ScreenCols, Cols - Left - ScreenCols, look, out);
        } else {
            WriteBlanks(y, 0, Cols, look, out);
        }
    }
}

void UpdateWriter::WriteBlanks(int y, int x, int count, const CellLook& look, std::string& out) {
    if (count <= 0)
        return;
    MoveCursor(y, x, out);
    WriteRun(ShownCell{}, look, x, count, true, out);
}

void UpdateWriter::WriteText(int y, int x, std::string_view text, const CellLook& look, std::string& out) {
    MoveCursor(y, x, out);
    AppendLook(look, false, out);
    out += text;
    SgrEnd = std::string::npos;
    CursorX = x + static_cast<int>(text.size());
    if (CursorX >= Cols)
        CursorY = CursorX = -1;
}

void UpdateWriter::ShowCursor(bool shown, std::string& out) {
    if (CursorShown == shown)
        return;
    out += shown ? Abilities.CursorNormal : Abilities.CursorInvisible;
    SgrEnd = std::string::npos;
    CursorShown = shown;
}

void UpdateWriter::EndLook(std::string& out) {
    if (!TerminalLook || *TerminalLook == CellLook{})
        return;
    out += Abilities.Normal;
    SgrEnd = std::string::npos;
    TerminalLook = CellLook{};
}

void UpdateWriter::Ring(std::string& out) const {
    out += Abilities.Bell;
}

void UpdateWriter::Update(const ShownCell* cells, const LookTable& looks, std::string& out, uint32_t rows) {
    if (!Known)
        return;
    SgrEnd = std::string::npos;
    rows |= RowsToLookAt;
    RowsToLookAt = 0;
    for (int row = 0; row < ScreenRows; ++row) {
        if ((rows >> row & 1u) == 0 || Top + row < 0 || Top + row >= Lines)
            continue;
        const ShownCell* wanted = cells + row * ScreenCols;
        ShownCell* shown = Shown.data() + row * ScreenCols;
        int changed = 0;
        for (int col = 0; col < ScreenCols; ++col)
            changed += wanted[col] == shown[col] ? 0 : 1;
        if (changed == 0)
            continue;
        if (changed >= MinShiftGain)
            ShiftRow(row, wanted, shown, looks, out);
        WriteRow(row, wanted, shown, looks, out);
    }
}

// The changes of one row, left to right; `shown` becomes `wanted`.
void UpdateWriter::WriteRow(int row, const ShownCell* wanted, ShownCell* shown, const LookTable& looks,
                            std::string& out) {
    int first = 0;
    while (first < ScreenCols && wanted[first] == shown[first])
        ++first;
    if (first == ScreenCols)
        return;
    int last = ScreenCols - 1;
    while (wanted[last] == shown[last])
        --last;
    int y = Top + row;
    int col = first;
    while (col <= last) {
        if (wanted[col] == shown[col]) {
            int next = col + 1;
            while (wanted[next] == shown[next])
                ++next;
            // Written again, the unchanged cells may cost less than the jump.
            if (CursorY == y && CursorX == Left + col) {
                size_t jump = MoveCost(BestMove(y, Left + next));
                if (static_cast<size_t>(next - col) < jump && RunCost(shown, col, next, looks) <= jump) {
                    for (; col < next; ++col)
                        WriteCell(shown[col], looks[shown[col].Attr], Left + col, out);
                    continue;
                }
            }
            MoveCursor(y, Left + next, out);
            col = next;
            continue;
        }
        MoveCursor(y, Left + col, out);
        const ShownCell& cell = wanted[col];
        const CellLook& look = looks[cell.Attr];
        int run = 1;
        while (col + run <= last && LookAlike(wanted[col + run], looks[wanted[col + run].Attr], cell, look))
            ++run;
        if (run == 1) {
            // Changed cells in one attribute, none repeating the one before: their
            // look once, then their glyphs.
            int span = 1;
            while (col + span <= last && wanted[col + span].Attr == cell.Attr &&
                   !(wanted[col + span] == shown[col + span]) &&
                   (col + span == last || !(wanted[col + span + 1].Glyph == wanted[col + span].Glyph)))
                ++span;
            WriteSpan(wanted + col, look, Left + col, span, out);
            std::copy(wanted + col, wanted + col + span, shown + col);
            col += span;
            continue;
        }
        WriteRun(cell, look, Left + col, run, run == last - col + 1, out);
        std::copy(wanted + col, wanted + col + run, shown + col);
        col += run;
    }
}

void UpdateWriter::WriteRun(const ShownCell& cell, const CellLook& look, int x, int run, bool endsRow,
                            std::string& out) {
    bool blank = IsBlank(cell, look);
    char32_t glyph = blank ? U' ' : cell.Glyph;
    size_t literal = static_cast<size_t>(run) * GlyphBytes(glyph);
    static const std::string None;
    // The repeated run stops short of the last column, after which the cursor's
    // place would not be known.
    const std::string& repeat = run > 1 && glyph >= 0x20 && glyph < 0x7F && x + run < Cols
                                    ? Memo(Abilities.Repeat, static_cast<int>(glyph), run)
                                    : None;
    const std::string* erase = &None;
    if (run > 1 && blank && endsRow && OnlyBackgroundShows(look) &&
        (Abilities.BackColourErase || look.Background < 0))
        erase = &Counted(Abilities.EraseChars, EraseBy, run);
    if (!erase->empty() && erase->size() < literal && (repeat.empty() || erase->size() < repeat.size())) {
        AppendLook(look, true, out);
        out += *erase;
        SgrEnd = std::string::npos;
        return;
    }
    if (!repeat.empty() && repeat.size() < literal) {
        AppendLook(look, blank, out);
        out += repeat;
        SgrEnd = std::string::npos;
        CursorX = x + run;
        return;
    }
    for (int k = 0; k < run; ++k)
        WriteCell(cell, look, x + k, out);
}

void UpdateWriter::WriteSpan(const ShownCell* cells, const CellLook& look, int x, int count, std::string& out) {
    AppendLook(look, count == 1 && IsBlank(cells[0], look), out);
    for (int k = 0; k < count; ++k)
        AppendGlyph(look.Invisible ? U' ' : cells[k].Glyph, out);
    SgrEnd = std::string::npos;
    CursorX = x + count;
    if (CursorX >= Cols)
        CursorY = CursorX = -1;
}

void UpdateWriter::WriteCell(const ShownCell& cell, const CellLook& look, int x, std::string& out) {
    bool blank = IsBlank(cell, look);
    AppendLook(look, blank, out);
    AppendGlyph(blank ? U' ' : cell.Glyph, out);
    SgrEnd = std::string::npos;
    CursorX = x + 1;
    if (CursorX >= Cols)
        CursorY = CursorX = -1;
}

void UpdateWriter::AppendGlyph(char32_t glyph, std::string& out) const {
    if (Utf8)
        AppendUtf8(out, glyph);
    else
        out += static_cast<char>(glyph);
}

size_t UpdateWriter::GlyphBytes(char32_t glyph) const {
    if (glyph < 0x80 || !Utf8)
        return 1;
    if (glyph < 0x800)
        return 2;
    return glyph < 0x10000 ? 3 : 4;
}

// What writing cells [from, to) of a row where the cursor stands would cost.
size_t UpdateWriter::RunCost(const ShownCell* cells, int from, int to, const LookTable& looks) {
    auto look = TerminalLook;
    int y = CursorY;
    int x = CursorX;
    size_t sgrEnd = SgrEnd;
    Scratch.clear();
    for (int col = from; col < to; ++col)
        WriteCell(cells[col], looks[cells[col].Attr], Left + col, Scratch);
    TerminalLook = look;
    CursorY = y;
    CursorX = x;
    SgrEnd = sgrEnd;
    return Scratch.size();
}

void UpdateWriter::AppendLook(const CellLook& look, bool blank, std::string& out) {
    CellLook target = look;
    target.Invisible = false;
    // A blank shows only its background: the rest of the look stays as it is.
    if (blank && TerminalLook && OnlyBackgroundShows(target) && OnlyBackgroundShows(*TerminalLook) &&
        (target.Background >= 0 || TerminalLook->Background < 0)) {
        int background = target.Background;
        target = *TerminalLook;
        target.Background = background;
    }
    if (TerminalLook && *TerminalLook == target)
        return;
    const CellLook* now = TerminalLook ? &*TerminalLook : nullptr;
    bool reset = now == nullptr || (now->Bold && !target.Bold) || (now->Blink && !target.Blink) ||
                 (now->Reverse && !target.Reverse) || (now->Underline && !target.Underline) ||
                 (now->Foreground >= 0 && target.Foreground < 0) ||
                 (now->Background >= 0 && target.Background < 0);
    CellLook from = reset ? CellLook{} : *now;
    if (reset)
        AppendSgr(Abilities.Normal, out);
    if (target.Bold && !from.Bold)
        AppendSgr(Abilities.Bold, out);
    if (target.Blink && !from.Blink)
        AppendSgr(Abilities.Blink, out);
    if (target.Reverse && !from.Reverse)
        AppendSgr(Abilities.Reverse, out);
    if (target.Underline && !from.Underline)
        AppendSgr(Abilities.Underline, out);
    if (target.Foreground >= 0 && target.Foreground != from.Foreground)
        AppendSgr(ColourSequence(Abilities.Foreground, ForegroundCache, target.Foreground), out);
    if (target.Background >= 0 && target.Background != from.Background)
        AppendSgr(ColourSequence(Abilities.Background, BackgroundCache, target.Background), out);
    TerminalLook = target;
}

// Appends one sequence of attributes; one that only sets attributes right after
// another such is merged into it: ESC [ a m and ESC [ b m become ESC [ a ; b m.
void UpdateWriter::AppendSgr(std::string_view sequence, std::string& out) {
    if (sequence.empty())
        return;
    if (IsPlainSgr(sequence) && SgrEnd == out.size() && SgrEnd != std::string::npos) {
        std::string_view more = sequence.substr(2, sequence.size() - 3);
        out.pop_back();
        if (out.back() == '[')
            out += '0';
        out += ';';
        out += more.empty() ? std::string_view("0") : more;
        out += 'm';
        SgrEnd = out.size();
        return;
    }
    out += sequence;
    // The sequence may end in a plain one (sgr0 is often "ESC ( B ESC [ m").
    size_t start = sequence.rfind('\x1b');
    SgrEnd = start != std::string_view::npos && IsPlainSgr(sequence.substr(start)) ? out.size() : std::string::npos;
}

const std::string& UpdateWriter::ColourSequence(const std::string& format,
                                                std::deque<std::pair<int, std::string>>& cache, int colour) {
    for (const auto& [value, text] : cache)
        if (value == colour)
            return text;
    cache.emplace_back(colour, FormatCapability(format, colour));
    return cache.back().second;
}

}  // namespace km3
