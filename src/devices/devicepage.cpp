#include "devices/devicepage.h"

namespace km3 {

void ResetDevicePage() {}

}  // namespace km3
