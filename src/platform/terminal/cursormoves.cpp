// The cursor's movements on the terminal.
//
// The cursor's movement is the cheapest of: the absolute one (cup); a vertical part
// (one step repeated, by n, to a row, or a line feed) followed by a horizontal one
// (one step repeated, by n, to a column, or a carriage return and then forwards).
// After a cell in the terminal's last column the cursor's place is the terminal's
// own affair, so the next movement is an absolute one.

#include "platform/terminal/update.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace km3 {

namespace {

constexpr int MostSteps = 4;   // one-cell movements repeated at most this often

}  // namespace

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

}  // namespace km3
