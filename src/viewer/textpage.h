#pragma once
// The page engine: a titled list of lines read in a double-line box, one page of
// PageHeight lines at a time, moved by whole pages. Every block of a page counts
// against the memory budget; a shortage stops the program. Nothing is ever written
// outside the screen, and the screen never scrolls.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace km3 {

// Records
struct TextPage {
    uint16_t LineCount = 0;         // lines held: Lines slots 1 to LineCount
    uint8_t PageHeight = 13;        // lines shown per page
    std::string Title;              // at most 70 characters; empty: no title
    uint8_t HighFg = 0, HighBg = 0, NormalFg = 0, NormalBg = 0, BandBg = 0, MarkFg = 0;
    std::vector<std::string> Lines; // Lines[k - 1] is slot k
    uint16_t TopLine = 1;           // the line shown at the top of the current page
    uint16_t FirstLine = 1;
    int BoxLeft = 1, BoxRight = 80, BoxTop = 1, BoxBottom = 25;
    // What F2 prints: the documents appended to the page (file, first record), or,
    // for a page filled line by line, its own lines; then what the opener of the page
    // prints after them (a product overview's specifications), if anything.
    std::vector<std::pair<uint8_t, uint16_t>> Documents;
    bool PrintsLines = false;
    std::function<void()> PrintAfter;
    MemBlock RecordMemory, ArrayMemory;   // what the record and its line array take
    std::vector<MemBlock> LineMemory;     // one block per line, its length plus one
};

// Operations
TextPage CreatePage(std::string_view title);
void AddLine(TextPage& page, uint16_t& nextSlot, std::string_view text);
void ReleasePage(TextPage& page);
void ShowPage(TextPage& page);
void DrawPage(TextPage& page);
// The page moves: true when the page turned; a refused move beeps.
bool FirstPage(TextPage& page);
bool LastPage(TextPage& page);
bool PrevPage(TextPage& page);
bool NextPage(TextPage& page);

int VisibleLength(std::string_view text);
int PageWidth(const TextPage& page);
void PlacePage(TextPage& page);
uint16_t LastTop(const TextPage& page);
const std::string& PageLine(const TextPage& page, uint16_t lineNo);   // empty beyond the lines

}
