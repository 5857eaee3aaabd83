#include "printing/printer.h"

namespace km3 {

void PrintScreen() {}

}  // namespace km3
