/*
 * Draws text by two paths: PutAt stores characters and attributes straight into screen memory,
 * while the other writers place the cursor and write from there. Colours are set before the
 * writing, and a colour byte met by WriteColored stays in force after it returns.
 */
#include "screen/textout.h"

#include "catalog/ids.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
#include "texts/texts.h"

namespace km3 {

void PutAt(int col, int row, std::string_view text) {
    if (row < 1 || row > ScreenRows)
        return;
    // Straight into screen memory: the frames of an animation are written by the
    // thousand characters.
    uint8_t* cells = ScreenMemory() + static_cast<size_t>(row - 1) * ScreenCols * 2;
    uint8_t attr = TextAttr();
    int written = 0;   // the last column written
    for (size_t i = 0; i < text.size(); ++i) {
        int at = col + static_cast<int>(i);
        // Cells left of the screen are skipped, not shifted: text at column -1 shows from its
        // third character, in column 1.
        if (at < 1)
            continue;
        if (at > ScreenCols)
            break;
        cells[2 * (at - 1)] = static_cast<uint8_t>(text[i]);
        cells[2 * (at - 1) + 1] = attr;
        written = at;
    }
    // Three characters at column 78 would end at 81, so the cursor stays on 80, the last one
    // written.
    int end = col + static_cast<int>(text.size());
    if (end >= 1 && end <= ScreenCols)
        SetCursorPos(end, row);
    else if (written > 0)
        SetCursorPos(written, row);
}

void WriteColored(std::string_view text) {
    for (char c : text)
        if (!ApplyColorByte(static_cast<uint8_t>(c)))
            PutChar(static_cast<uint8_t>(c));
}

void WriteCentered(std::string_view text, int row) {
    SetCursorPos(40 - static_cast<int>(text.size()) / 2, row);
    WriteColored(text);
}

void WriteRow(std::string_view text, int row) {
    SetColors(Slot::Plain, Slot::Background);
    SetCursorPos(1, row);
    PutText(text);
}

void StatusLine(int msgNo, int& row) {
    if (msgNo == 0)
        return;
    WriteRow(std::string(1, '\xBA') + std::string(78, ' ') + '\xBA', row);
    SetColors(Slot::Emphasis, Slot::Background);
    std::string text = Message(static_cast<uint16_t>(msgNo));
    // Attribute 15 is bright white on black; the message's switches to Plain then become switches
    // to Highlight.
    if (TextAttr() == 15)
        for (char& c : text)
            if (c == ColorCode::Plain)
                c = ColorCode::Highlight;
    SetCursorPos(3, row);
    WriteColored(text);
    --row;
}

void StatusBox(int msg1, int msg2, int msg3) {
    WriteRow(std::string(1, '\xC8') + std::string(78, '\xCD'), 25);
    SetCursorPos(80, 25);
    WriteCharAttr(0xBC, TextAttr());
    // The box is built upwards from row 24, and a message number of 0 takes no row: with one
    // message the top border lands on row 23, with three on row 21.
    int row = 24;
    StatusLine(msg3, row);
    StatusLine(msg2, row);
    StatusLine(msg1, row);
    WriteRow(std::string(1, '\xC9') + std::string(78, '\xCD') + '\xBB', row);
}

void ClearWorkArea() {
    for (int row = 5; row <= 22; ++row) {
        SetCursorPos(1, row);
        ClearToEndOfLine();
    }
}

void DrawTitle(std::string_view text, int row) {
    SetCursorPos(37 - static_cast<int>(text.size()) / 2, row);
    // The slots come through SlotMap, so the title follows whichever palette was set last. A title
    // of ten characters has its leading blank at column 32.
    SetColors(SlotMap[SlotEntry::Text], SlotMap[SlotEntry::Background]);
    PutAt(CursorCol(), row, " " + std::string(text) + " ");
}

void ShowBackground() {
    SetBorder(SchemeColor(Slot::Background));
    SetColors(Slot::Plain, Slot::Background);
    ClearScreen();
    PutAt(1, 1, std::string(1, '\xC9') + std::string(78, '\xCD') + '\xBB');
    PutAt(1, 2, std::string(1, '\xBA') + std::string(78, ' ') + '\xBA');
    PutAt(1, 3, std::string(1, '\xBA') + std::string(78, ' ') + '\xBA');
    PutAt(1, 4, std::string(1, '\xC8') + std::string(78, '\xCD') + '\xBC');
    // Only the text colour changes here; the background set above stays.
    SetTextColor(SchemeColor(Slot::Header));
    SetCursorPos(3, 2);
    PutText(Message(Msg::HeaderLine1));
    SetCursorPos(3, 3);
    PutText(Message(Msg::HeaderLine2));
}

}  // namespace km3
