#pragma once
// Colour schemes and the shared text output: coloured text, frames, the main
// background, the error beep.

#include <cstdint>

namespace km3 {

extern uint8_t SchemeNo;

void ShowBackground();
void Beep();

}
