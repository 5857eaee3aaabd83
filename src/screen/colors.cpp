#include "screen/colors.h"

#include "platform/machine.h"

namespace km3 {

uint8_t SchemeNo = 1;

void ShowBackground() {}

void Beep() {
    Sound(1200);
    WaitMs(100);
    NoSound();
}

}  // namespace km3
