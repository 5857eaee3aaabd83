/*
 * Sounds the error tone and holds the caller until it ends.
 */
#include "screen/beep.h"

#include "platform/machine.h"

namespace km3 {

void Beep() {
    Sound(1200);
    WaitMs(100);
    NoSound();
}

}  // namespace km3
