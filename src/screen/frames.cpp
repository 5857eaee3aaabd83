#include "screen/frames.h"

#include <algorithm>
#include <string>

#include "catalog/ids.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/textout.h"

namespace km3 {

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

}  // namespace km3
