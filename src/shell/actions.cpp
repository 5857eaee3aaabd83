#include "shell/actions.h"

#include "screen/colors.h"

namespace km3 {

void RunMenuAction(uint8_t) { Beep(); }

}  // namespace km3
