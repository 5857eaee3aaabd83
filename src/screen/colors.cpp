/*
 * Turns slot numbers of the current scheme into text colours. SetColors looks both its slots up
 * through SchemeColor, and ApplyColorByte goes through SetColors. The two palette functions change
 * only SlotMap, so they matter just to callers that take their slots from it.
 */
#include "screen/colors.h"

#include "catalog/ids.h"
#include "platform/machine.h"

namespace km3 {

uint8_t SchemeNo = DefaultScheme;
std::array<uint8_t, 7> SlotMap = {0, 1, 2, 3, 4, 5, 6};

uint8_t SchemeColor(int slot) {
    // A scheme number from outside 1 to 10 reads as scheme 1, so that every look-up
    // stays inside the table.
    int scheme = (SchemeNo >= 1 && SchemeNo <= SchemeCount) ? SchemeNo : 1;
    if (slot < 1 || slot > Slot::Count)
        slot = 1;
    // Schemes and slots count from 1, the table from 0: scheme 3, slot 2 is ColorTable[2][1].
    return ColorTable[static_cast<size_t>(scheme - 1)][static_cast<size_t>(slot - 1)];
}

void SetColors(int fgSlot, int bgSlot) {
    SetTextColor(SchemeColor(fgSlot));
    // A text attribute keeps three bits for the background colour, so 9 becomes 1 here.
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

void PopupPalette() {
    for (int i = SlotEntry::Plain; i <= SlotEntry::Background; ++i)
        SlotMap[static_cast<size_t>(i)] = static_cast<uint8_t>(i + Slot::PopupFrame - Slot::Plain);
}

void NormalPalette() {
    for (int i = SlotEntry::Plain; i <= SlotEntry::Background; ++i)
        SlotMap[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

}  // namespace km3
