// Shifted rows.
//
// Text that moved along its row by a few cells (the words of a new page against
// the old one, a dot leader one cell on) is moved on the terminal too: k cells
// taken out (dch) where the moved part begins and k blanks put in (ich) where it
// ends, or the other way round, leave everything after it in place. The row is
// then written as usual. A shift is made only when it costs fewer bytes.

#include "platform/terminal/update.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/pc/video.h"

namespace km3 {

namespace {

// The stretch [first, last] of the row where the cells moved by `shift` match the
// wanted ones best, against leaving them; its gain in cells.
struct Stretch {
    int First = 0;
    int Last = -1;
    int Gain = 0;
};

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

// A cell as one number; a cell not known never equals another.
uint32_t UpdateWriter::CellKey(const ShownCell& cell) {
    return cell.Glyph == NoGlyph ? 0xFFFFFFFDu : (static_cast<uint32_t>(cell.Glyph) << 8 | cell.Attr);
}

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

}  // namespace km3
