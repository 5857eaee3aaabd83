#pragma once
// The actions of the menus that the main loop runs, one per menu.

#include <cstdint>

namespace km3 {

void RunMenuAction(uint8_t menu);
// The printer switches that the stored printer choice stands for.
void ApplyPrinterOptions();

}
