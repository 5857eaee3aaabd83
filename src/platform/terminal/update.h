#pragma once
// Everything the terminal console sends to draw: the whole terminal blanked in the
// border colour when it is drawn anew (cleared, where the terminal can clear in that
// colour; otherwise written over with blanks), a message in place of the PC screen,
// the cursor's visibility, the bell, and the updates that bring the terminal from
// what it shows to what the PC screen holds: only the cells that changed; each run of
// them reached by the shortest cursor movement the terminal's description offers
// (absolute, relative, a carriage return, a line feed); a gap of a few unchanged
// cells written again where that is shorter than jumping it; one combined colour
// sequence where the look changes, none for a blank whose background is already
// right; a run of one character repeated or erased where the terminal can do that;
// text that moved along its row shifted there (cells taken out and put in) where
// that is shorter.
//
// It needs no terminal: the console gives it the strings of the terminal's
// description and sends what it appends. It keeps its own record of what the
// terminal shows, where its cursor stands, whether it is shown and which attributes
// are set.

#include "platform/terminal/looks.h"
#include "platform/terminal/terminfo.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace km3 {

// One cell as the terminal shows it: its glyph, and the PC attribute whose look it
// was drawn in.
struct ShownCell {
    char32_t Glyph = U' ';
    uint8_t Attr = 0;
    bool operator==(const ShownCell&) const = default;
};

class UpdateWriter {
public:
    // The writer starts with the terminal as the console's set-up leaves it: its
    // cursor hidden, nothing else known. utf8: glyphs go out in UTF-8; otherwise
    // each glyph is one byte of the locale's character set.
    explicit UpdateWriter(TerminalAbilities abilities, bool utf8 = true);

    // ---- The whole terminal ----

    // Appends what blanks the whole terminal, lines x cols, in the background of
    // `surround` (the PC's border), whatever it showed, for the 80 x 25 cells to stand
    // with their top left corner at (top, left), 0-based: the next update writes
    // every one of them that lies on the terminal. A top of -1 leaves the first row
    // above a terminal of 24 lines; a top of 0 there the last row below it.
    void Repaint(int lines, int cols, int top, int left, const CellLook& surround, std::string& out);
    // Appends what blanks the whole terminal in the background of `look`, for text
    // that stands instead of the PC screen (WriteText); no update before the next
    // Repaint.
    void Blank(int lines, int cols, const CellLook& look, std::string& out);
    // Appends `text` (ASCII, within the terminal's width) in `look` at (y, x).
    void WriteText(int y, int x, std::string_view text, const CellLook& look, std::string& out);
    // The terminal was drawn by someone else: it is lines x cols, shows the 80 x 25
    // cells (row by row) with their top left corner at (top, left), 0-based; where
    // its cursor stands is not known; its attributes are `look` (nullopt: unknown).
    void Drawn(int lines, int cols, int top, int left, const ShownCell* cells, std::optional<CellLook> look);
    // Nothing about the terminal is known any more, its cursor's visibility included:
    // the next update must not be made before Repaint or Drawn.
    void Forget();

    // ---- Updates ----

    // Appends what makes the terminal show `cells` (80 x 25, row by row) drawn in
    // `looks`. The cursor is left where the last change was written. Only the rows
    // of `rows` (bit r for row r) can hold changes since the last update.
    void Update(const ShownCell* cells, const LookTable& looks, std::string& out, uint32_t rows = AllRows);
    static constexpr uint32_t AllRows = (1u << 25) - 1;
    // Appends the shortest movement of the cursor to (y, x) of the terminal.
    void MoveCursor(int y, int x, std::string& out);
    // Appends what shows or hides the cursor, unless it is so already.
    void ShowCursor(bool shown, std::string& out);
    // Appends what turns the terminal's attributes off, where they are known to be on.
    void EndLook(std::string& out);
    // Appends the terminal's bell.
    void Ring(std::string& out) const;

private:
    static constexpr char32_t NoGlyph = 0xFFFFFFFF;   // in the record of a cell whose look is not known
    static constexpr int MinShiftGain = 16;           // cells a shift must set right before it is tried

    // The row's cells written (update.cpp), its text shifted first (rowshift.cpp).
    void WriteRow(int row, const ShownCell* wanted, ShownCell* shown, const LookTable& looks, std::string& out);
    void ShiftRow(int row, const ShownCell* wanted, ShownCell* shown, const LookTable& looks, std::string& out);
    void ShiftCells(ShownCell* shown, int first, int last, int shift) const;
    void AppendShift(int row, int first, int last, int shift, std::string& out);
    static uint32_t CellKey(const ShownCell& cell);
    void SetSize(int lines, int cols);
    void BlankTerminal(const CellLook& look, bool leaveScreen, std::string& out);
    void WriteBlanks(int y, int x, int count, const CellLook& look, std::string& out);
    void WriteRun(const ShownCell& cell, const CellLook& look, int x, int run, bool endsRow, std::string& out);
    void WriteSpan(const ShownCell* cells, const CellLook& look, int x, int count, std::string& out);
    void WriteCell(const ShownCell& cell, const CellLook& look, int x, std::string& out);
    void AppendLook(const CellLook& look, bool blank, std::string& out);
    void AppendSgr(std::string_view sequence, std::string& out);
    const std::string& ColourSequence(const std::string& format, std::deque<std::pair<int, std::string>>& cache,
                                      int colour);
    void AppendGlyph(char32_t glyph, std::string& out) const;
    size_t GlyphBytes(char32_t glyph) const;
    size_t RunCost(const ShownCell* cells, int from, int to, const LookTable& looks);
    // The cursor's movements and the formatted capabilities (cursormoves.cpp).
    struct Movement;
    const std::string& BestMove(int y, int x);
    bool PlanHorizontal(int from, int to, Movement& move) const;
    size_t CupCost(int y, int x);
    void AppendCup(int y, int x, std::string& out);
    size_t MoveCost(const std::string& move) const;
    const std::string& Memo(const std::string& format, int a, int b);
    const std::string& Counted(const std::string& format, std::vector<std::string>& cache, int n) const;

    TerminalAbilities Abilities;
    bool Utf8;                              // glyphs in UTF-8, else one byte each
    bool CupIsAnsi;                         // cup is ESC [ row ; column H, counted from 1
    bool Down1Returns;                      // cud1 is a line feed that also returns
    int Lines = 0;
    int Cols = 0;
    int Top = 0;
    int Left = 0;
    bool Known = false;                     // the record below is the terminal's
    uint32_t RowsToLookAt = AllRows;        // rows whose record changed outside an update
    std::array<ShownCell, 80 * 25> Shown{};
    std::optional<CellLook> TerminalLook;
    int CursorY = -1;                       // -1: not known
    int CursorX = -1;
    std::optional<bool> CursorShown = false;
    size_t SgrEnd = std::string::npos;      // the output's size when it ended in a plain colour sequence

    // Formatted capabilities by their count (0 to the terminal's larger size), made
    // as they are needed; sized with the terminal, so that movements can point into them.
    mutable std::vector<std::string> UpBy, DownBy, RightBy, LeftBy, ColumnAt, RowAt, EraseBy, DeleteBy, InsertBy;
    std::deque<std::pair<int, std::string>> ForegroundCache, BackgroundCache;
    std::unordered_map<uint64_t, std::string> Memos;   // of cup and rep
    std::string MoveBuffer;                 // the last move worked out, from and to these places
    int MoveForY = -1, MoveForX = -1, MoveFromY = -2, MoveFromX = -2;
    std::string Scratch;                    // scratch while runs are costed
    std::string RowScratch;                 // scratch while a row's shifts are costed
};

}
