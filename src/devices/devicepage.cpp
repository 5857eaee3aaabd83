#include "devices/devicepage.h"

namespace km3 {

void ResetDevicePage() {}
void PrintSpecifications() {}

}  // namespace km3
