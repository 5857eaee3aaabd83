/*
 * Keeps a list of lines in a TextPage and draws one page of them at a time in a framed box.
 * CreatePage counts the memory and picks the colours, AddLine stores the lines, and the caller
 * sets LineCount. ShowPage then sizes the box, and the four moves only change TopLine and redraw
 * through DrawPage. They rely on TopLine being FirstLine plus a whole number of page heights.
 */
#include "viewer/textpage.h"

#include <algorithm>

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/memory.h"
#include "catalog/pagetext.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

namespace {

// PageLine returns a reference, so its empty answer needs a string that outlives the call.
const std::string NoLine;

// Writes one cell at the cursor's column of a row and moves on, never past the
// column limit, never wrapping or scrolling.
void PutCell(int& col, int row, int limit, uint8_t ch) {
    if (col >= 1 && col <= limit && col <= ScreenCols && row >= 1 && row <= ScreenRows) {
        SetCursorPos(col, row);
        WriteCharAttr(ch, TextAttr());
    }
    ++col;
}

void ClearPageBox(const TextPage& page) {
    SetTextColor(page.NormalFg);
    SetTextBackground(page.NormalBg);
    for (int row = page.BoxTop; row <= page.BoxBottom; ++row)
        PutAt(page.BoxLeft, row, std::string(static_cast<size_t>(page.BoxRight - page.BoxLeft + 1), ' '));
}

void DrawPageFrame(const TextPage& page) {
    std::string rule(static_cast<size_t>(std::max(page.BoxRight - page.BoxLeft - 1, 0)), '\xCD');
    PutAt(page.BoxLeft, page.BoxTop, "\xC9" + rule + "\xBB");
    PutAt(page.BoxLeft, page.BoxBottom, "\xC8" + rule + "\xBC");
    for (int row = page.BoxTop + 1; row <= page.BoxBottom - 1; ++row) {
        PutAt(page.BoxLeft, row, "\xBA");
        PutAt(page.BoxRight, row, "\xBA");
    }
}

// Replaces a frame edge with dots between two arrows, which point up above row 14 and down from
// there on.
void DrawMoreMarker(int left, int right, int row) {
    char arrow = row < 14 ? '\x1E' : '\x1F';
    std::string dots(static_cast<size_t>(std::max(right - left - 1, 0)), '.');
    PutAt(left, row, arrow + dots + arrow);
}

void DrawPageTitle(const TextPage& page) {
    SetTextColor(page.NormalFg);
    SetTextBackground(page.NormalBg);
    // Centred on column 40: a title of 10 characters has its leading blank at column 35.
    PutAt(40 - static_cast<int>(page.Title.size()) / 2, page.BoxTop, " " + page.Title + " ");
}

void DrawPageLines(const TextPage& page) {
    int row = page.BoxTop + 2;
    // Mended: a line wider than the box is cut at the box's inner edge.
    int limit = page.BoxRight - 2;
    for (uint32_t i = page.TopLine; i < static_cast<uint32_t>(page.TopLine) + page.PageHeight &&
                                    i <= static_cast<uint32_t>(page.LineCount) + page.FirstLine - 1;
         ++i, ++row) {
        int col = page.BoxLeft + 2;
        // Colour codes take up no column, and a colour lasts until the next code, even across the
        // end of a line.
        for (char c : PageLine(page, static_cast<uint16_t>(i))) {
            switch (PageCodeOf(c)) {
            case PageCode::Highlight:
                SetTextColor(page.HighFg);
                SetTextBackground(page.HighBg);
                break;
            case PageCode::Normal:
                SetTextColor(page.NormalFg);
                SetTextBackground(page.NormalBg);
                break;
            case PageCode::Mark:
                SetTextColor(page.MarkFg);
                SetTextBackground(page.NormalBg);
                break;
            case PageCode::Band:
                SetTextColor(page.HighFg);
                SetTextBackground(page.BandBg);
                break;
            case PageCode::Glyph:
                PutCell(col, row, limit, static_cast<uint8_t>(c));
                break;
            }
        }
    }
}

}  // namespace

const std::string& PageLine(const TextPage& page, uint16_t lineNo) {
    if (lineNo < 1 || lineNo > page.Lines.size())
        return NoLine;
    return page.Lines[lineNo - 1u];
}

TextPage CreatePage(std::string_view title) {
    TextPage page;
    page.RecordMemory = RequireCounted(MemoryRule::PageRecord);
    page.Title = std::string(title.substr(0, Limit::PageTitleLength));
    page.HighFg = SchemeColor(Slot::HighlightFg);
    page.HighBg = SchemeColor(Slot::HighlightBg);
    page.NormalFg = SchemeColor(Slot::Emphasis);
    page.NormalBg = SchemeColor(Slot::Background);
    page.BandBg = SchemeColor(Slot::Plain);
    page.MarkFg = SchemeColor(SlotMap[SlotEntry::Marker]);
    page.PageHeight = 13;
    page.LineCount = 0;
    page.ArrayMemory = RequireCounted(MemoryRule::PageLineArray);
    return page;
}

// Text is cut to 255 characters, and skipped slots are filled with empty lines. nextSlot advances
// only when a line was stored, so on a full page it rests one past the limit and nextSlot - 1 is
// still the last slot in use.
void AddLine(TextPage& page, uint16_t& nextSlot, std::string_view text) {
    // Mended: the page holds 500 lines; further lines are not stored.
    if (nextSlot < 1 || nextSlot > Limit::PageLines)
        return;
    std::string line(text.substr(0, 255));
    page.LineMemory.push_back(RequireCounted(static_cast<int64_t>(line.size()) + 1));
    if (page.Lines.size() < nextSlot)
        page.Lines.resize(nextSlot);
    page.Lines[nextSlot - 1u] = std::move(line);
    ++nextSlot;
}

void ReleasePage(TextPage& page) {
    page.Lines.clear();
    page.LineMemory.clear();
    page.ArrayMemory.Release();
    page.RecordMemory.Release();
}

// Starts from the title with its two blanks and measures the lines of the whole document, not just
// the current page, so one box fits them all. The search stops early once the width limit is
// reached. Counting begins at TopLine, which must therefore stand on the first line.
int PageWidth(const TextPage& page) {
    int w = static_cast<int>(page.Title.size()) + 2;
    for (uint32_t i = page.TopLine; i <= static_cast<uint32_t>(page.TopLine) + page.LineCount - 1 && w < Limit::PageWidth;
         ++i)
        w = std::max(w, VisibleLength(PageLine(page, static_cast<uint16_t>(i))));
    return w;
}

void PlacePage(TextPage& page) {
    PageBox box = PlacePageBox(PageWidth(page), page.PageHeight, page.LineCount);
    page.BoxLeft = box.Left;
    page.BoxRight = box.Right;
    page.BoxTop = box.Top;
    page.BoxBottom = box.Bottom;
}

// Each step paints over the one before: the blanked box, the frame, the markers on its edges, then
// the title over the top edge. A marker at the top means earlier lines exist, one at the bottom
// that more follow.
void DrawPage(TextPage& page) {
    ClearPageBox(page);
    SetTextColor(SchemeColor(Slot::Plain));
    DrawPageFrame(page);
    if (page.TopLine > page.FirstLine)
        DrawMoreMarker(page.BoxLeft, page.BoxRight, page.BoxTop);
    if (static_cast<uint32_t>(page.TopLine) + page.PageHeight <= static_cast<uint32_t>(page.LineCount) + page.FirstLine - 1)
        DrawMoreMarker(page.BoxLeft, page.BoxRight, page.BoxBottom);
    if (!page.Title.empty())
        DrawPageTitle(page);
    DrawPageLines(page);
}

void ShowPage(TextPage& page) {
    // Reset before PlacePage, whose width is measured from TopLine.
    page.TopLine = 1;
    page.FirstLine = 1;
    PlacePage(page);
    DrawPage(page);
}

uint16_t LastTop(const TextPage& page) {
    // An empty page is one page: its last page is its first.
    if (page.LineCount == 0 || page.PageHeight == 0)
        return page.FirstLine;
    // With 13 lines a page, 30 lines give 2 full pages and a rest, so the last top is 1 + 26 = 27.
    // 26 lines divide evenly, so one page is taken off and the last top is 14.
    uint16_t pages = page.LineCount / page.PageHeight;
    if (page.LineCount % page.PageHeight == 0)
        --pages;
    return static_cast<uint16_t>(page.FirstLine + page.PageHeight * pages);
}

bool FirstPage(TextPage& page) {
    if (page.TopLine <= page.FirstLine) {
        Beep();
        return false;
    }
    page.TopLine = page.FirstLine;
    DrawPage(page);
    return true;
}

bool LastPage(TextPage& page) {
    // True only on the last page: with 30 lines, 27 + 13 exceeds 27 and is refused, while 14 + 13
    // equals 27 and still moves.
    if (page.TopLine + page.PageHeight > LastTop(page)) {
        Beep();
        return false;
    }
    page.TopLine = LastTop(page);
    DrawPage(page);
    return true;
}

bool PrevPage(TextPage& page) {
    if (page.TopLine <= page.FirstLine) {
        Beep();
        return false;
    }
    // Cannot fall below FirstLine, as TopLine is at least one whole page past it here.
    page.TopLine = static_cast<uint16_t>(page.TopLine - page.PageHeight);
    DrawPage(page);
    return true;
}

bool NextPage(TextPage& page) {
    if (page.TopLine >= LastTop(page)) {
        Beep();
        return false;
    }
    page.TopLine = static_cast<uint16_t>(page.TopLine + page.PageHeight);
    DrawPage(page);
    return true;
}

}  // namespace km3
