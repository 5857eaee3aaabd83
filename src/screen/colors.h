#pragma once
// Colour schemes and the shared text output: coloured text with in-line colour
// switches, centred text, the rows and the status box at the bottom, frames and
// their animations, the main background and the error beep. Colours are always
// asked for by slot of the current scheme. None of these operations fails; every
// write stays on the screen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/schemes.h"

namespace km3 {

// Shared state
extern uint8_t SchemeNo;                 // 1 to 10
extern std::array<uint8_t, 7> SlotMap;   // entries 1 to 6; entry 0 unused

// Operations
uint8_t SchemeColor(int slot);           // the current scheme's value of a slot, 1 to 11
void SetColors(int fgSlot, int bgSlot);
void WriteColored(std::string_view text);
// Acts on a colour control byte of coloured text (2, 4, 5, 8); false for any other.
bool ApplyColorByte(uint8_t c);
void WriteCentered(std::string_view text, int row);
void WriteRow(std::string_view text, int row);
void StatusLine(int msgNo, int& row);
void StatusBox(int msg1, int msg2, int msg3);
void ClearWorkArea();
void DrawTitle(std::string_view text, int row);
void SingleFrame(int x1, int x2, int y1, int y2);
void DoubleFrame(int x1, int x2, int y1, int y2);
void ZoomFrame(int x1, int x2, int y1, int y2);
void ShrinkFrame(int x1, int x2, int y1, int y2);
void ShowBackground();
void PopupPalette();
void NormalPalette();
void Beep();

// Writes text from (col, row) within that row only, in the current colours: what
// would fall beyond column 80 is not written.
void PutAt(int col, int row, std::string_view text);

}
