#pragma once
// Footnote marks in device values ("~" and a letter): shown as a blank and the
// letter in marker colours wherever a value is drawn, collected into the letters of
// the list or the box being drawn, and listed with their texts in a "Footnotes:"
// block below it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Operations
// Each takes the letters of what is being drawn: distinct, as met, at most ten.
void DrawMarker(std::vector<char>& markers, std::string_view text, int column, int row);
bool MarkerKnown(const std::vector<char>& markers, char letter);
void SortMarkers(std::vector<char>& markers);
void WriteFootnotes(std::vector<char>& markers, uint8_t footnoteFile, int row, int lastRow);
void ShowFootnotes(std::vector<char>& markers, uint8_t listFile, int firstRow, int lastRow);

// Writes text from (col, row) with the colour switches of the coloured output,
// within that row only.
void WriteColoredAt(int col, int row, std::string_view text);

}
