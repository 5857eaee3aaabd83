#pragma once
// The video state: monochrome or colour, the cursor shape, the border, and the
// state found at start-up, which every end of the program puts back.

#include <cstdint>

namespace km3 {

struct CrtState {
    uint8_t Attribute = 0x07;
    uint16_t CursorShape = 0x0607;
    uint16_t VideoMode = 3;
    uint16_t DisplayPage = 0;   // page number in the high byte
    bool Mono = false;
    bool Saved = false;
};

bool IsMono();
void HideCursor();
void ShowCursor();
void SetBorder(uint8_t colour);
void SaveCrtState();
void RestoreCrtState();
const CrtState& StartCrtState();

}
