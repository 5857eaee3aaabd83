#include "screen/colors.h"

#include "catalog/ids.h"
#include "platform/machine.h"
#include "screen/crtstate.h"
#include "texts/texts.h"

namespace km3 {

uint8_t SchemeNo = DefaultScheme;
std::array<uint8_t, 7> SlotMap = {0, 1, 2, 3, 4, 5, 6};

namespace {

// A short pause after each frame of the animations lets the eye see the box grow as
// it did on the PC's slower screen.
constexpr int FrameMs = 8;

void Frame(int x1, int x2, int y1, int y2, const uint8_t (&ch)[6]) {
    // ch: top left, horizontal, top right, vertical, bottom left, bottom right
    std::string line;
    auto row = [&line, x1, x2](uint8_t left, uint8_t inside, uint8_t right) -> std::string_view {
        line.assign(1, static_cast<char>(left));
        line.append(static_cast<size_t>(std::max(x2 - x1 + 1, 0)), static_cast<char>(inside));
        line += static_cast<char>(right);
        return line;
    };
    PutAt(x1, y1, row(ch[0], ch[1], ch[2]));
    for (int y = y1 + 1; y <= y2 - 1; ++y)
        PutAt(x1, y, row(ch[3], ' ', ch[3]));
    PutAt(x1, y2, row(ch[4], ch[1], ch[5]));
}

void BlankCell(int col, int row) { PutAt(col, row, " "); }

}  // namespace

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
        if (at < 1)
            continue;
        if (at > ScreenCols)
            break;
        cells[2 * (at - 1)] = static_cast<uint8_t>(text[i]);
        cells[2 * (at - 1) + 1] = attr;
        written = at;
    }
    int end = col + static_cast<int>(text.size());
    if (end >= 1 && end <= ScreenCols)
        SetCursorPos(end, row);
    else if (written > 0)
        SetCursorPos(written, row);
}

uint8_t SchemeColor(int slot) {
    // A scheme number from outside 1 to 10 reads as scheme 1, so that every look-up
    // stays inside the table.
    int scheme = (SchemeNo >= 1 && SchemeNo <= SchemeCount) ? SchemeNo : 1;
    if (slot < 1 || slot > Slot::Count)
        slot = 1;
    return ColorTable[static_cast<size_t>(scheme - 1)][static_cast<size_t>(slot - 1)];
}

void SetColors(int fgSlot, int bgSlot) {
    SetTextColor(SchemeColor(fgSlot));
    SetTextBackground(SchemeColor(bgSlot) & 0x07);
}

bool ApplyColorByte(uint8_t c) {
    switch (c) {
    case ColorCode::Highlight: SetColors(Slot::HighlightFg, Slot::HighlightBg); return true;
    case ColorCode::Text: SetColors(Slot::Emphasis, Slot::Background); return true;
    case ColorCode::Plain: SetColors(Slot::Plain, Slot::Background); return true;
    case ColorCode::Marker: SetColors(Slot::Marker, Slot::Background); return true;
    default: return false;
    }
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
    SetColors(SlotMap[SlotEntry::Text], SlotMap[SlotEntry::Background]);
    PutAt(CursorCol(), row, " " + std::string(text) + " ");
}

void SingleFrame(int x1, int x2, int y1, int y2) {
    static const uint8_t Single[6] = {218, 196, 191, 179, 192, 217};
    SetColors(Slot::PopupFrame, Slot::PopupBackground);
    Frame(x1, x2, y1, y2, Single);
}

void DoubleFrame(int x1, int x2, int y1, int y2) {
    static const uint8_t Double[6] = {201, 205, 187, 186, 200, 188};
    SetColors(Slot::Plain, Slot::Background);
    ClearWorkArea();
    Frame(x1, x2, y1, y2, Double);
}

void ZoomFrame(int x1, int x2, int y1, int y2) {
    int left = x1, right = x2, top = y1, bottom = y2;
    int w = right - left, h = bottom - top;
    // A box flatter than two rows has no centre to grow from: it is drawn at once.
    if (h >= 1 && w >= 0) {
        x1 = left + w / 2;
        x2 = right - w / 2;
        y1 = top + h / 2;
        y2 = bottom - h / 2;
        int step = w / h;
        do {
            SingleFrame(x1, x2, y1, y2);
            PresentFrame(FrameMs);
            x1 -= step;
            x2 += step;
            --y1;
            ++y2;
        } while (x1 >= left && y2 <= bottom);
    }
    SingleFrame(left, right, top, bottom);
}

void ShrinkFrame(int x1, int x2, int y1, int y2) {
    if (y2 <= y1) {
        SetColors(Slot::Emphasis, Slot::Background);
        for (int col = x1; col <= x2; ++col)
            for (int row = y2; row <= y1; ++row)
                BlankCell(col, row);
        return;
    }
    int ratio = (x2 - x1) / (y2 - y1);
    int reps = ratio > 1 ? 5 : 1;
    while (x2 > x1 && y2 > y1) {
        SetColors(Slot::Emphasis, Slot::Background);
        for (int col = x1; col <= x2; ++col) {
            BlankCell(col, y1);
            BlankCell(col, y2);
        }
        for (int k = 0; k < reps; ++k) {
            for (int row = y1; row <= y2; ++row) {
                BlankCell(x1, row);
                BlankCell(x2, row);
            }
            ++x1;
            --x2;
        }
        ++y1;
        --y2;
        PresentFrame(FrameMs);
    }
}

void ShowBackground() {
    SetBorder(SchemeColor(Slot::Background));
    SetColors(Slot::Plain, Slot::Background);
    ClearScreen();
    PutAt(1, 1, std::string(1, '\xC9') + std::string(78, '\xCD') + '\xBB');
    PutAt(1, 2, std::string(1, '\xBA') + std::string(78, ' ') + '\xBA');
    PutAt(1, 3, std::string(1, '\xBA') + std::string(78, ' ') + '\xBA');
    PutAt(1, 4, std::string(1, '\xC8') + std::string(78, '\xCD') + '\xBC');
    SetTextColor(SchemeColor(Slot::Header));
    SetCursorPos(3, 2);
    PutText(Message(Msg::HeaderLine1));
    SetCursorPos(3, 3);
    PutText(Message(Msg::HeaderLine2));
}

// Entries 1 to 5 of SlotMap name slots 7 to 11 in a pop-up, slots 1 to 5 elsewhere;
// entry 6 is always slot 6.
void PopupPalette() {
    for (int i = SlotEntry::Plain; i <= SlotEntry::Background; ++i)
        SlotMap[static_cast<size_t>(i)] = static_cast<uint8_t>(i + Slot::PopupFrame - Slot::Plain);
}

void NormalPalette() {
    for (int i = SlotEntry::Plain; i <= SlotEntry::Background; ++i)
        SlotMap[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

void Beep() {
    Sound(1200);
    WaitMs(100);
    NoSound();
}

}  // namespace km3
