// The terminal's updates, worked out cell by cell.
//
// Only rows whose screen memory changed are looked at. A row whose text moved along
// it may first be shifted on the terminal (see "Shifted rows"). Then it is gone
// through from its first changed cell to its last. A changed cell is written where
// the cursor stands, or after the shortest movement there; changed cells in one
// attribute go out after one colour change; a run of one character in one look is
// written once and repeated where the terminal repeats characters (rep) and that is
// shorter, or erased (ech) when it is a run of blanks that ends the row's changes.
// Between two changed cells the unchanged ones are written again when that costs
// fewer bytes than moving over them.
//
// The cursor's movement is the cheapest of: the absolute one (cup); a vertical part
// (one step repeated, by n, to a row, or a line feed) followed by a horizontal one
// (one step repeated, by n, to a column, or a carriage return and then forwards).
// After a cell in the terminal's last column the cursor's place is the terminal's
// own affair, so the next movement is an absolute one.

#include "platform/terminal/update.h"

#include "platform/cp437.h"
#include "platform/machine.h"

#include <algorithm>
#include <utility>

namespace km3 {

namespace {

constexpr int MostSteps = 4;   // one-cell movements repeated at most this often
constexpr char32_t NoGlyph = 0xFFFFFFFF;   // in the record of a cell whose look is not known
constexpr int MinShiftGain = 16;  // cells a shift must set right before it is tried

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

// ---- Shifted rows ----
//
// Text that moved along its row by a few cells (the words of a new page against
// the old one, a dot leader one cell on) is moved on the terminal too: k cells
// taken out (dch) where the moved part begins and k blanks put in (ich) where it
// ends, or the other way round, leave everything after it in place. The row is
// then written as usual. A shift is made only when it costs fewer bytes.

namespace {

// The stretch [first, last] of the row where the cells moved by `shift` match the
// wanted ones best, against leaving them; its gain in cells.
struct Stretch {
    int First = 0;
    int Last = -1;
    int Gain = 0;
};

// A cell as one number; a cell not known never equals another.
uint32_t CellKey(const ShownCell& cell) {
    return cell.Glyph == NoGlyph ? 0xFFFFFFFDu : (static_cast<uint32_t>(cell.Glyph) << 8 | cell.Attr);
}

Stretch BestStretch(const ShownCell* wanted, const ShownCell* shown, const std::array<bool, ScreenCols>& same,
                    int first, int last, int shift) {
    Stretch best, now;
    for (int col = first; col <= last; ++col) {
        int from = col - shift;
        bool moved = from >= 0 && from < ScreenCols && wanted[col] == shown[from];
        int gain = (moved ? 1 : 0) - (same[static_cast<size_t>(col)] ? 1 : 0);
        if (now.Gain <= 0) {
            now.First = col;
            now.Gain = 0;
        }
        now.Gain += gain;
        if (now.Gain > best.Gain) {
            best.First = now.First;
            best.Last = col;
            best.Gain = now.Gain;
        }
    }
    return best;
}

}   // namespace

// Moves the cells [first, last] of `shown` by `shift`, as the terminal does.
void UpdateWriter::ShiftCells(ShownCell* shown, int first, int last, int shift) const {
    std::array<ShownCell, ScreenCols> before;
    std::copy(shown, shown + ScreenCols, before.begin());
    int k = shift < 0 ? -shift : shift;
    for (int col = first; col <= last; ++col) {
        int from = col - shift;
        shown[col] = from >= 0 && from < ScreenCols ? before[static_cast<size_t>(from)] : ShownCell{NoGlyph, 0};
    }
    // The blanks put in take the background in force: not known here.
    int blanks = shift < 0 ? last + 1 : first - k;
    for (int col = blanks; col < blanks + k; ++col)
        shown[col] = ShownCell{NoGlyph, 0};
}

// Appends the taking out and putting in that move [first, last] by `shift`.
void UpdateWriter::AppendShift(int row, int first, int last, int shift, std::string& out) {
    int k = shift < 0 ? -shift : shift;
    auto many = [&](const std::string& format, std::vector<std::string>& cache, const std::string& one) {
        const std::string& text = Counted(format, cache, k);
        if (!text.empty() && (one.empty() || text.size() <= one.size() * static_cast<size_t>(k))) {
            out += text;
        } else {
            for (int n = 0; n < k; ++n)
                out += one;
        }
    };
    int y = Top + row;
    // Taking out first: what it pulls in at the end of the terminal's line is
    // pushed out again by the putting in.
    MoveCursor(y, Left + (shift < 0 ? first : last + 1 - k), out);
    many(Abilities.DeleteChars, DeleteBy, Abilities.DeleteChar1);
    MoveCursor(y, Left + (shift < 0 ? last + 1 : first - k), out);
    many(Abilities.InsertChars, InsertBy, Abilities.InsertChar1);
    SgrEnd = std::string::npos;
}

void UpdateWriter::ShiftRow(int row, const ShownCell* wanted, ShownCell* shown, const LookTable& looks,
                            std::string& out) {
    bool canDelete = !Abilities.DeleteChars.empty() || !Abilities.DeleteChar1.empty();
    bool canInsert = !Abilities.InsertChars.empty() || !Abilities.InsertChar1.empty();
    if (!canDelete || !canInsert)
        return;
    auto look = TerminalLook;
    int cursorY = CursorY;
    int cursorX = CursorX;
    size_t sgrEnd = SgrEnd;
    auto restore = [&] {
        TerminalLook = look;
        CursorY = cursorY;
        CursorX = cursorX;
        SgrEnd = sgrEnd;
    };
    // The stretches worth trying: those that set enough cells right. Outside the
    // changed part of the row a shift can only lose.
    std::array<bool, ScreenCols> same;
    int first = ScreenCols;
    int last = -1;
    for (int col = 0; col < ScreenCols; ++col) {
        same[static_cast<size_t>(col)] = wanted[col] == shown[col];
        if (!same[static_cast<size_t>(col)]) {
            first = std::min(first, col);
            last = col;
        }
    }
    // A first count of the changed cells each shift would set right, on one number
    // a cell.
    std::array<uint32_t, ScreenCols + 6> wantedKeys, shownKeys;
    wantedKeys.fill(0xFFFFFFFEu);
    shownKeys.fill(0xFFFFFFFFu);
    for (int col = first; col <= last; ++col)
        if (!same[static_cast<size_t>(col)])
            wantedKeys[static_cast<size_t>(col + 3)] = CellKey(wanted[col]);
    for (int col = std::max(first - 3, 0); col <= std::min(last + 3, ScreenCols - 1); ++col)
        shownKeys[static_cast<size_t>(col + 3)] = CellKey(shown[col]);
    std::array<std::pair<Stretch, int>, 6> candidates;
    size_t count = 0;
    for (int shift : {1, -1, 2, -2, 3, -3}) {
        int matches = 0;
        for (size_t i = static_cast<size_t>(first + 3); i <= static_cast<size_t>(last + 3); ++i)
            matches += wantedKeys[i] == shownKeys[i - static_cast<size_t>(shift)] ? 1 : 0;
        if (matches < MinShiftGain)
            continue;
        Stretch stretch = BestStretch(wanted, shown, same, first, last, shift);
        int k = shift < 0 ? -shift : shift;
        // The blanks put in must land on the PC screen, where they are written over.
        if (shift > 0)
            stretch.First = std::max(stretch.First, k);
        else
            stretch.Last = std::min(stretch.Last, ScreenCols - 1 - k);
        if (stretch.Gain >= MinShiftGain && stretch.Last - stretch.First >= MinShiftGain)
            candidates[count++] = {stretch, shift};
    }
    if (count == 0)
        return;
    std::array<ShownCell, ScreenCols> copy;
    // What the row costs as it is.
    std::copy(shown, shown + ScreenCols, copy.begin());
    RowScratch.clear();
    SgrEnd = std::string::npos;
    WriteRow(row, wanted, copy.data(), looks, RowScratch);
    size_t best = MoveCost(RowScratch);
    restore();
    Stretch chosen;
    int chosenShift = 0;
    for (size_t c = 0; c < count; ++c) {
        auto [stretch, shift] = candidates[c];
        std::copy(shown, shown + ScreenCols, copy.begin());
        RowScratch.clear();
        SgrEnd = std::string::npos;
        AppendShift(row, stretch.First, stretch.Last, shift, RowScratch);
        ShiftCells(copy.data(), stretch.First, stretch.Last, shift);
        WriteRow(row, wanted, copy.data(), looks, RowScratch);
        size_t cost = MoveCost(RowScratch);
        restore();
        if (cost < best) {
            best = cost;
            chosen = stretch;
            chosenShift = shift;
        }
    }
    if (chosenShift == 0)
        return;
    AppendShift(row, chosen.First, chosen.Last, chosenShift, out);
    ShiftCells(shown, chosen.First, chosen.Last, chosenShift);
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

size_t UpdateWriter::MoveCost(const std::string& move) const {
    size_t cost = move.size();
    if (Abilities.NewlineReturns)
        cost += static_cast<size_t>(std::count(move.begin(), move.end(), '\n'));
    return cost;
}

void UpdateWriter::MoveCursor(int y, int x, std::string& out) {
    if (y == CursorY && x == CursorX)
        return;
    out += BestMove(y, x);
    SgrEnd = std::string::npos;
    CursorY = y;
    CursorX = x;
}

// A capability of two numbers, formatted once for each pair.
const std::string& UpdateWriter::Memo(const std::string& format, int a, int b) {
    uint64_t key = (static_cast<uint64_t>(&format == &Abilities.MoveTo) << 63) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 24) | static_cast<uint32_t>(b & 0xFFFFFF);
    auto [place, made] = Memos.try_emplace(key);
    if (made)
        place->second = FormatCapability(format, a, b);
    return place->second;
}

// The caches are sized when the terminal's size is known and never grow after that,
// so that movements can point into them.
const std::string& UpdateWriter::Counted(const std::string& format, std::vector<std::string>& cache, int n) const {
    static const std::string None;
    if (format.empty() || n < 0 || static_cast<size_t>(n) >= cache.size())
        return None;
    std::string& text = cache[static_cast<size_t>(n)];
    if (text.empty())
        text = FormatCapability(format, n);
    return text;
}

// A movement: a vertical part (one step repeated, or one string), then a
// horizontal one (a carriage return first, perhaps, then one step repeated or one
// string); the strings are the formatted capabilities, kept by the writer.
struct UpdateWriter::Movement {
    const std::string* Vertical = nullptr;
    int VerticalTimes = 0;
    bool Return = false;
    const std::string* Horizontal = nullptr;
    int HorizontalTimes = 0;
    size_t Cost = 0;
};

// The shortest horizontal movement from column `from` to `to` on the cursor's row,
// added to `move`; false when the terminal has none.
bool UpdateWriter::PlanHorizontal(int from, int to, Movement& move) const {
    if (from == to)
        return true;
    size_t best = SIZE_MAX;
    auto consider = [&](bool ret, const std::string* text, int times) {
        if (text != nullptr && text->empty())
            return;
        size_t cost = (ret ? MoveCost(Abilities.Return) : 0) + (text != nullptr ? MoveCost(*text) * static_cast<size_t>(times) : 0);
        if (cost < best) {
            best = cost;
            move.Return = ret;
            move.Horizontal = text;
            move.HorizontalTimes = times;
        }
    };
    int n = to > from ? to - from : from - to;
    if (n <= MostSteps)
        consider(false, to > from ? &Abilities.Right1 : &Abilities.Left1, n);
    consider(false, to > from ? &Counted(Abilities.Right, RightBy, n) : &Counted(Abilities.Left, LeftBy, n), 1);
    consider(false, &Counted(Abilities.ToColumn, ColumnAt, to), 1);
    if (!Abilities.Return.empty()) {
        if (to == 0) {
            consider(true, nullptr, 0);
        } else {
            if (to <= MostSteps)
                consider(true, &Abilities.Right1, to);
            consider(true, &Counted(Abilities.Right, RightBy, to), 1);
        }
    }
    if (best == SIZE_MAX)
        return false;
    move.Cost += best;
    return true;
}

const std::string& UpdateWriter::BestMove(int y, int x) {
    if (MoveFromY == CursorY && MoveFromX == CursorX && MoveForY == y && MoveForX == x)
        return MoveBuffer;
    size_t cupCost = CupCost(y, x);
    Movement best;
    best.Cost = SIZE_MAX;
    if (CursorY >= 0 && CursorX >= 0) {
        auto consider = [&](const std::string* vertical, int times, int column) {
            if (vertical != nullptr && vertical->empty())
                return;
            Movement move;
            move.Vertical = vertical;
            move.VerticalTimes = times;
            move.Cost = vertical != nullptr ? MoveCost(*vertical) * static_cast<size_t>(times) : 0;
            if (PlanHorizontal(column, x, move) && move.Cost < best.Cost)
                best = move;
        };
        int dy = y - CursorY;
        int n = dy < 0 ? -dy : dy;
        if (dy == 0) {
            consider(nullptr, 0, CursorX);
        } else {
            const std::string& step = dy < 0 ? Abilities.Up1 : Abilities.Down1;
            if (n <= MostSteps) {
                bool returns = dy > 0 && Down1Returns;
                consider(&step, n, returns ? 0 : CursorX);
            }
            consider(dy < 0 ? &Counted(Abilities.Up, UpBy, n) : &Counted(Abilities.Down, DownBy, n), 1, CursorX);
            consider(&Counted(Abilities.ToRow, RowAt, y), 1, CursorX);
        }
    }
    MoveBuffer.clear();
    if (best.Cost < cupCost) {
        for (int k = 0; k < best.VerticalTimes; ++k)
            MoveBuffer += *best.Vertical;
        if (best.Return)
            MoveBuffer += Abilities.Return;
        for (int k = 0; k < best.HorizontalTimes; ++k)
            MoveBuffer += *best.Horizontal;
    } else {
        AppendCup(y, x, MoveBuffer);
    }
    MoveFromY = CursorY;
    MoveFromX = CursorX;
    MoveForY = y;
    MoveForX = x;
    return MoveBuffer;
}

// cup in its usual form, ESC [ row ; column H counted from 1, is made by hand.
size_t UpdateWriter::CupCost(int y, int x) {
    auto digits = [](int n) { return n < 10 ? 1u : n < 100 ? 2u : n < 1000 ? 3u : 6u; };
    if (CupIsAnsi)
        return 4 + digits(y + 1) + digits(x + 1);
    return MoveCost(Memo(Abilities.MoveTo, y, x));
}

void UpdateWriter::AppendCup(int y, int x, std::string& out) {
    if (!CupIsAnsi) {
        out += Memo(Abilities.MoveTo, y, x);
        return;
    }
    out += "\x1b[";
    out += std::to_string(y + 1);
    out += ';';
    out += std::to_string(x + 1);
    out += 'H';
}

}
