/*
 * Keeps the video state in one shared record, filled by the save and read back by the restore,
 * while the cursor and border calls ask for the current mode each time.
 */
#include "screen/crtstate.h"

#include "platform/machine.h"

namespace km3 {

namespace {

CrtState Found;

}  // namespace

bool IsMono() { return GetVideoMode() == 7; }

// Bit 0x2000 hides the cursor; the remaining bits match the shape ShowCursor sets.
void HideCursor() { SetCursorShape(IsMono() ? 0x2C0D : 0x2607); }

void ShowCursor() { SetCursorShape(IsMono() ? 0x0C0D : 0x0607); }

void SetBorder(uint8_t colour) {
    if (!IsMono())
        SetBorderColor(colour);
}

void SaveCrtState() {
    Found.VideoMode = static_cast<uint16_t>(GetVideoMode());
    Found.DisplayPage = 0;
    Found.Mono = Found.VideoMode == 7;
    Found.CursorShape = GetCursorShape();
    Found.Attribute = TextAttr();
    Found.Saved = true;
}

void RestoreCrtState() {
    // Before the state was saved there is nothing to put back but what is there.
    if (!Found.Saved)
        SaveCrtState();
    SetTextColor(Found.Attribute & 0x0F);
    // The mask drops bit 7: 0x9F gives background 1, text 15.
    SetTextBackground((Found.Attribute >> 4) & 0x07);
    SetVideoMode(Found.VideoMode);
    SetCursorShape(Found.CursorShape);
}

const CrtState& StartCrtState() { return Found; }

}  // namespace km3
