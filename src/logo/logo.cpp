#include "logo/logo.h"

namespace km3 {

void StartGraphics() {}
void ShowLogo() {}
void CloseGraphics() {}

}  // namespace km3
