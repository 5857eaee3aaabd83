// The text screen as the BIOS and the program's text output see it. Screen memory
// is plain bytes that the program writes as it would at B800h; the console shows
// them whenever the program waits.

#include "platform/pc/video.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/pc/graphics.h"
#include "platform/pc/pcstate.h"

namespace km3 {

// Mono is kept apart from Mode, so a later SetVideoMode does not change what MonoDisplay answers.
void StartVideo(bool mono) {
    Pc().Mono = mono;
    ResetVideo(mono ? 7 : 3);
}

// The blank cells get attribute 07h whatever Attr holds, unlike ClearScreen. Attr and Border stay
// as they were, so text written after a mode change goes on in the earlier attribute.
void ResetVideo(int mode) {
    PcState& pc = Pc();
    pc.Mode = mode;
    for (size_t i = 0; i < ScreenBytes; i += 2) {
        pc.Text[i] = ' ';
        pc.Text[i + 1] = 0x07;
    }
    pc.Graphics.fill(0);
    pc.CursorCol = 1;
    pc.CursorRow = 1;
    pc.CursorShape = mode == 7 ? 0x0C0D : 0x0607;
    if (mode == 6)
        pc.GraphicsFg = 15;
}

bool MonoDisplay() { return Pc().Mono; }

uint8_t* ScreenMemory() { return Pc().Text.data(); }
uint8_t* GraphicsMemory() { return Pc().Graphics.data(); }
int GetVideoMode() { return Pc().Mode; }

// Mode 2 is kept as 2 and read back so by GetVideoMode; a request for 4 becomes 3. Setting mode 6
// while in mode 6 skips LeaveGraphicsMode but still clears the picture.
void SetVideoMode(int mode) {
    if (mode != 3 && mode != 6 && mode != 7 && mode != 2)
        mode = 3;
    // The picture of the two-colour mode is still in the buffer until the reset.
    if (Pc().Mode == 6 && mode != 6)
        LeaveGraphicsMode();
    ResetVideo(mode);
}

void SetCursorShape(uint16_t shape) { Pc().CursorShape = shape; }
uint16_t GetCursorShape() { return Pc().CursorShape; }

// The clamp keeps the cursor within what CellAt can index: 0, 30 lands on column 1, row 25.
void SetCursorPos(int col, int row) {
    PcState& pc = Pc();
    pc.CursorCol = std::clamp(col, 1, ScreenCols);
    pc.CursorRow = std::clamp(row, 1, ScreenRows);
}

int CursorCol() { return Pc().CursorCol; }
int CursorRow() { return Pc().CursorRow; }

namespace {

// Offset of a cell's character; its attribute is the next byte. Nothing is checked here: 80, 25
// gives 3998, the last pair of the 4000 bytes.
size_t CellAt(int col, int row) { return static_cast<size_t>(((row - 1) * ScreenCols + (col - 1)) * 2); }

void ScrollUp() {
    PcState& pc = Pc();
    // Rows 2 to 25 (3840 bytes) move onto rows 1 to 24. The ranges overlap, hence memmove.
    std::memmove(pc.Text.data(), pc.Text.data() + ScreenCols * 2, ScreenBytes - ScreenCols * 2);
    for (int col = 1; col <= ScreenCols; ++col) {
        pc.Text[CellAt(col, ScreenRows)] = ' ';
        pc.Text[CellAt(col, ScreenRows) + 1] = pc.Attr;
    }
}

}  // namespace

uint8_t ReadCharAtCursor() {
    PcState& pc = Pc();
    return pc.Text[CellAt(pc.CursorCol, pc.CursorRow)];
}

void WriteCharAttr(uint8_t ch, uint8_t attr) {
    PcState& pc = Pc();
    size_t cell = CellAt(pc.CursorCol, pc.CursorRow);
    pc.Text[cell] = ch;
    pc.Text[cell + 1] = attr;
}

void SetBorderColor(uint8_t colour) { Pc().Border = colour & 15; }
uint8_t BorderColor() { return Pc().Border; }
void SetGraphicsForeground(uint8_t colour) { Pc().GraphicsFg = colour & 15; }
uint8_t GraphicsForeground() { return Pc().GraphicsFg; }

uint8_t TextAttr() { return Pc().Attr; }
void SetTextAttr(uint8_t attr) { Pc().Attr = attr; }
// The blink bit is set afresh by each call: with attribute 17h, colour 20 gives 94h, and colour 7
// after it gives 17h again.
void SetTextColor(uint8_t fg) {
    PcState& pc = Pc();
    pc.Attr = static_cast<uint8_t>((pc.Attr & 0x70) | (fg & 0x0F) | (fg >= 16 ? 0x80 : 0));
}
void SetTextBackground(uint8_t bg) {
    PcState& pc = Pc();
    pc.Attr = static_cast<uint8_t>((pc.Attr & 0x0F) | ((bg & 0x07) << 4));
}

void NewLine() {
    PcState& pc = Pc();
    pc.CursorCol = 1;
    if (pc.CursorRow == ScreenRows)
        ScrollUp();
    else
        ++pc.CursorRow;
}

// Writing column 80 of row 25 scrolls at once; WriteCharAttr fills that cell without scrolling.
void PutChar(uint8_t ch) {
    PcState& pc = Pc();
    WriteCharAttr(ch, pc.Attr);
    if (pc.CursorCol < ScreenCols)
        ++pc.CursorCol;
    else
        NewLine();
}

void PutText(std::string_view text) {
    for (char c : text)
        PutChar(static_cast<uint8_t>(c));
}

// A text that ends in column 80 has already wrapped, so NewLine then leaves an empty row below it.
void WriteLine(std::string_view text) {
    PutText(text);
    NewLine();
}

void ClearScreen() {
    PcState& pc = Pc();
    for (size_t i = 0; i < ScreenBytes; i += 2) {
        pc.Text[i] = ' ';
        pc.Text[i + 1] = pc.Attr;
    }
    pc.CursorCol = 1;
    pc.CursorRow = 1;
}

void ClearToEndOfLine() {
    PcState& pc = Pc();
    for (int col = pc.CursorCol; col <= ScreenCols; ++col) {
        pc.Text[CellAt(col, pc.CursorRow)] = ' ';
        pc.Text[CellAt(col, pc.CursorRow) + 1] = pc.Attr;
    }
}

// Needs the console in place: Screen is empty before StartPlatform.
void NameCatalogue(std::string_view title) { Pc().Screen->ShowTitle(std::string(title)); }

}  // namespace km3
