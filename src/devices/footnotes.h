#pragma once
// Footnote marks in device values ("~" and a letter): shown as a blank and the
// letter in marker colours wherever a value is drawn, collected, and listed with
// their texts in a "Footnotes:" block below the list or the box.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

constexpr size_t MaxFootnotes = 10;

// Shared state
extern std::vector<char> FootnoteMarkers;   // distinct letters, as met

// Operations
void ClearFootnoteMarkers();
void DrawMarker(std::string_view text, int column, int row);
bool MarkerKnown(char letter);
void SortMarkers();
void WriteFootnotes(uint8_t footnoteFile, int row, int lastRow);
void ShowFootnotes(uint8_t listFile, int firstRow, int lastRow);

// Writes text from (col, row) with the colour switches of the coloured output,
// within that row only.
void WriteColoredAt(int col, int row, std::string_view text);

}
