#pragma once
// Text placed on the screen: at a cell within one row, coloured text with in-line
// colour switches, centred text, the rows and the status box at the bottom, the work
// area, box titles and the main background with its header box. None of these
// operations fails; every write stays on the screen.

#include <string_view>

namespace km3 {

// Writes text from (col, row) within that row only, in the current colours: what
// would fall beyond column 80 is not written.
void PutAt(int col, int row, std::string_view text);
void WriteColored(std::string_view text);
void WriteCentered(std::string_view text, int row);
void WriteRow(std::string_view text, int row);
void StatusLine(int msgNo, int& row);
void StatusBox(int msg1, int msg2, int msg3);
void ClearWorkArea();
void DrawTitle(std::string_view text, int row);
void ShowBackground();

}  // namespace km3
