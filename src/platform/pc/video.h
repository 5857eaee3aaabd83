#pragma once
// The PC's display as the video BIOS and the program's text output see it: the
// 4000 bytes of text screen memory, which the program writes as it would at B800h,
// the 16 KB picture buffer of the two-colour mode, the video mode, the cursor, the
// border and the current attribute. The console shows them whenever the program
// waits. Nothing here fails: a position off the screen is brought onto it, a mode
// the PC has no use for is taken as colour text.
//
// Positions given to and returned by these calls count from 1 (column 1 to 80,
// row 1 to 25), as the program's own texts count them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace km3 {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;
constexpr size_t ScreenBytes = 4000;          // character, attribute, row by row
constexpr size_t GraphicsBytes = 16384;       // the 640 x 200 mode's interlaced buffer

// ---- Text screen and video BIOS ----

uint8_t* ScreenMemory();                      // the 4000 bytes of the text screen
uint8_t* GraphicsMemory();                    // the 16 KB picture buffer of mode 6

int GetVideoMode();                           // 3 colour text, 6 two-colour graphics, 7 mono
void SetVideoMode(int mode);                  // clears the screen, cursor to 1,1
void SetCursorShape(uint16_t shape);          // start line in the high byte, end in the low
uint16_t GetCursorShape();
void SetCursorPos(int col, int row);
int CursorCol();
int CursorRow();
uint8_t ReadCharAtCursor();                   // the character of the cell under the cursor
void WriteCharAttr(uint8_t ch, uint8_t attr); // at the cursor, the cursor does not move
void SetBorderColor(uint8_t colour);
uint8_t BorderColor();
void SetGraphicsForeground(uint8_t colour);   // colour of lit pixels in mode 6
uint8_t GraphicsForeground();
// The display is a monochrome adapter (--mono): its text mode is 7, and the
// graphics services find no adapter beside it.
bool MonoDisplay();

// ---- Text output at the cursor, in the current attribute ----

uint8_t TextAttr();
void SetTextAttr(uint8_t attr);
void SetTextColor(uint8_t fg);                // 0 to 15; 16 or more blinks with fg mod 16
void SetTextBackground(uint8_t bg);           // only the three low bits are kept
// Writes the characters as glyphs (control bytes included), advancing the cursor,
// wrapping after column 80 and scrolling after the last cell.
void PutText(std::string_view text);
void PutChar(uint8_t ch);
void NewLine();                               // column 1 of the next row; scrolls on row 25
void WriteLine(std::string_view text);        // PutText, then NewLine
void ClearScreen();                           // in the current attribute, cursor to 1,1
void ClearToEndOfLine();

// ---- The catalogue's name ----

// The catalogue's title (code page 437), which a window shows in its title bar.
void NameCatalogue(std::string_view title);

// ---- The platform's side ----

// The display at the start: monochrome (mode 7) or colour (mode 3), its screen blank.
void StartVideo(bool mono);
// The mode set and its screen blank, the cursor at 1,1 in the mode's shape.
void ResetVideo(int mode);

}
