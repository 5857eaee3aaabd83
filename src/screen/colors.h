#pragma once
// The colour scheme in use: its number, the slots that menus and pop-ups take their
// colours through, and the colours of the text that follows a colour switch.
// Colours are always asked for by slot of the current scheme. Nothing here fails: a
// scheme or slot out of range reads as the first.

#include <array>
#include <cstdint>

#include "catalog/schemes.h"

namespace km3 {

// Shared state
// The scheme is the whole program's, as the PC's screen has one look at a time: the
// colour menu and the settings file set it, every screen draws by it.
extern uint8_t SchemeNo;                 // 1 to 10
// The slots that entries 1 to 6 name (entry 0 unused): the pop-up palette or the
// normal one, whichever box is being drawn.
extern std::array<uint8_t, 7> SlotMap;

// Operations
uint8_t SchemeColor(int slot);           // the current scheme's value of a slot, 1 to 11
void SetColors(int fgSlot, int bgSlot);
// Acts on a colour control byte of coloured text (2, 4, 5, 8); false for any other.
bool ApplyColorByte(uint8_t c);
// Entries 1 to 5 of SlotMap name slots 7 to 11 in a pop-up, slots 1 to 5 elsewhere;
// entry 6 is always slot 6.
void PopupPalette();
void NormalPalette();

}  // namespace km3
