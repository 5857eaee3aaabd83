#include "shell/usersettings.h"

namespace km3 {

uint8_t PrinterOptionA = 0;
uint8_t PrinterOptionB = 0;

void ReadSettings() {}

}  // namespace km3
