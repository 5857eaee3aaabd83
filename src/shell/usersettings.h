#pragma once
// The user's settings, kept in the three-byte file beside the archive, and the
// exit screen.

#include <cstdint>

namespace km3 {

extern uint8_t PrinterOptionA;
extern uint8_t PrinterOptionB;

void ReadSettings();

}
