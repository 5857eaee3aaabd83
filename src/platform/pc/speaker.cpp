#include "platform/pc/speaker.h"

#include "platform/pc/pcstate.h"

namespace km3 {

void Sound(int hertz) { Pc().Screen->Bell(hertz); }
// Every console's tone ends by itself, after the beep's length.
void NoSound() {}

}  // namespace km3
